#include "platform/apperror.h"
#include "platform/multicastreceiver.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

namespace {
// Joining a group sends membership reports out of every real interface, and
// the network here must never see them: the joining tests run only inside a
// private network namespace that has nothing but loopback.
bool onlyLoopback()
{
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
        if (!(i.flags() & QNetworkInterface::IsLoopBack))
            return false;
    return true;
}

// A second listener on the receiver's group and port. Loopback hands a
// datagram to every socket joined there at once, so once the witness has a
// datagram, any receiver that was open had it too, and one pass of the event
// loop lets it read it: a test that must show that a datagram was NOT read
// waits for the witness, not for a fixed time.
class Witness
{
public:
    explicit Witness(quint16 port)
    {
        QVERIFY(m_socket.bind(QHostAddress::AnyIPv4, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        QVERIFY(m_socket.joinMulticastGroup(QHostAddress(QStringLiteral("231.31.31.31"))));
    }
    // Waits (with a generous bound) until the witness has seen count
    // datagrams in all, then gives any other listener its pass.
    bool sawAll(int count)
    {
        const bool seen = QTest::qWaitFor(
            [&] {
                while (m_socket.hasPendingDatagrams()) {
                    m_socket.receiveDatagram();
                    ++m_seen;
                }
                return m_seen >= count;
            },
            10000);
        QCoreApplication::processEvents();
        return seen;
    }

private:
    QUdpSocket m_socket;
    int m_seen = 0;
};
} // namespace

class TestMulticast : public QObject
{
    Q_OBJECT
private slots:
    void datagramReachesDataIn()
    {
        if (!onlyLoopback())
            QSKIP("needs a private network namespace with only loopback (run the suite as .ci/run does)");
        RecordingErrorHandler rec;
        setErrorHandler(&rec);
        MulticastReceiver r;
        r.setMulticastGroup(QStringLiteral("231.31.31.31"));
        r.setLocalPort(45333);
        QVERIFY(r.setActive(true));
        QSignalSpy spy(&r, &MulticastReceiver::dataIn);
        Witness witness(45333);

        QUdpSocket sender;
        sender.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
        const QByteArray record = "12345 1.0 2.0 180 ";
        QCOMPARE(sender.writeDatagram(record, QHostAddress(QStringLiteral("231.31.31.31")), 45333),
                 qint64(record.size()));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toByteArray(), record);

        // Off means off: nothing more arrives, though the witness saw it come.
        r.setActive(false);
        sender.writeDatagram(record, QHostAddress(QStringLiteral("231.31.31.31")), 45333);
        QVERIFY(witness.sawAll(2));
        QCOMPARE(spy.count(), 1);
        setErrorHandler(nullptr);
        QVERIFY(rec.messages.isEmpty());
    }

    // Datagrams that wait together are all taken at one readiness, each
    // whole and once, in the order sent, from the empty one to the largest
    // UDP can carry, with the sender's port.
    void waitingDatagramsArriveWholeAndInOrder()
    {
        if (!onlyLoopback())
            QSKIP("needs a private network namespace with only loopback (run the suite as .ci/run does)");
        RecordingErrorHandler rec;
        setErrorHandler(&rec);
        MulticastReceiver r;
        r.setMulticastGroup(QStringLiteral("231.31.31.31"));
        r.setLocalPort(45334);
        QVERIFY(r.setActive(true));
        QSignalSpy spy(&r, &MulticastReceiver::dataIn);

        QUdpSocket sender;
        sender.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
        const QList<QByteArray> sent = {"12345 1.0 2.0 180 ", QByteArray(), "x", QByteArray(65507, 'a'),
                                        "12345 3.0\r\nsecond line", QByteArray(1500, ' ')};
        for (const QByteArray &d : sent)
            QCOMPARE(sender.writeDatagram(d, QHostAddress(QStringLiteral("231.31.31.31")), 45334), qint64(d.size()));
        QTRY_COMPARE(spy.count(), sent.size());
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(spy.at(i).at(0).toByteArray(), sent[i]);
            QCOMPARE(spy.at(i).at(2).value<quint16>(), sender.localPort());
        }
        // None is read twice: one sent after them all is the very next to come.
        const QByteArray last = "12345 last";
        sender.writeDatagram(last, QHostAddress(QStringLiteral("231.31.31.31")), 45334);
        QTRY_VERIFY(spy.count() > sent.size());
        QCOMPARE(spy.count(), sent.size() + 1);
        QCOMPARE(spy.last().at(0).toByteArray(), last);
        setErrorHandler(nullptr);
        QVERIFY(rec.messages.isEmpty());
    }

    // Deferred, datagrams wait unread; catching up reads what waits and
    // stays deferred; ending deferral reads the rest; afterwards they come
    // as sent again. Nothing is lost or read twice, and the order holds.
    void deferredDatagramsWaitAndArriveInOrder()
    {
        if (!onlyLoopback())
            QSKIP("needs a private network namespace with only loopback (run the suite as .ci/run does)");
        RecordingErrorHandler rec;
        setErrorHandler(&rec);
        MulticastReceiver r;
        r.setMulticastGroup(QStringLiteral("231.31.31.31"));
        r.setLocalPort(45335);
        QVERIFY(r.setActive(true));
        QSignalSpy spy(&r, &MulticastReceiver::dataIn);
        Witness witness(45335);
        QUdpSocket sender;
        sender.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
        int next = 0;
        auto send = [&](int count) {
            for (int i = 0; i < count; ++i, ++next) {
                const QByteArray d = "12345 " + QByteArray::number(next);
                QCOMPARE(sender.writeDatagram(d, QHostAddress(QStringLiteral("231.31.31.31")), 45335),
                         qint64(d.size()));
            }
        };
        // How many came, or -1 when one came out of order.
        auto received = [&] {
            for (int i = 0; i < spy.count(); ++i)
                if (spy.at(i).at(0).toByteArray() != "12345 " + QByteArray::number(i))
                    return -1;
            return int(spy.count());
        };

        r.setDeferred(true);
        r.catchUp(); // nothing waits: nothing happens
        send(3);
        QVERIFY(witness.sawAll(3));
        QCOMPARE(received(), 0);
        r.catchUp();
        QCOMPARE(received(), 3);
        QVERIFY(r.isDeferred());
        send(2);
        QVERIFY(witness.sawAll(5));
        QCOMPARE(received(), 3);
        r.setDeferred(false);
        QCOMPARE(received(), 5);
        send(2);
        QTRY_COMPARE(received(), 7);
        // None read twice: the next one sent is the next to come.
        send(1);
        QTRY_VERIFY(received() != 7);
        QCOMPARE(received(), 8);
        setErrorHandler(nullptr);
        QVERIFY(rec.messages.isEmpty());
    }

    void portInUseIsReportedAndTheProgramGoesOn()
    {
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0, QUdpSocket::DontShareAddress));
        const int port = holder.localPort();
        RecordingErrorHandler rec;
        setErrorHandler(&rec);
        MulticastReceiver r;
        r.setMulticastGroup(QStringLiteral("231.31.31.31"));
        r.setLocalPort(port);
        QVERIFY(!r.setActive(true));
        QVERIFY(!r.isActive());
        setErrorHandler(nullptr);
        QCOMPARE(rec.messages.size(), 1);
        QVERIFY(rec.messages.first().contains(QString::number(port)));
    }

    void messagesSayWhatToDo_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("hint");
        QTest::newRow("privileged port") << 333 << "setcap cap_net_bind_service=+ep";
        QTest::newRow("port in use") << 5000 << "Another program";
    }
    void messagesSayWhatToDo()
    {
        QFETCH(int, port);
        QFETCH(QString, hint);
        const QString text = MulticastReceiver::bindFailureMessage(port, QStringLiteral("denied"));
        QVERIFY(text.contains(QStringLiteral("UDP port %1").arg(port)));
        QVERIFY(text.contains(hint));
        // The settings window by the name its tool-bar button and the title give it.
        QVERIFY2(text.contains(QLatin1String("under Units/colour/setup, page Multicast")), qPrintable(text));
    }

    // The setcap command is copied into a shell as it stands, so the program's
    // path is one word of it whatever the folder's name holds.
    void setcapCommandTakesThePathAsOneWord_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("command");
        QTest::newRow("plain") << "/opt/sky-glass_2/skyglass" << "+ep /opt/sky-glass_2/skyglass";
        QTest::newRow("blanks") << "/home/me/weather station data/skyglass" << "+ep '/home/me/weather station data/skyglass'";
        QTest::newRow("quote and dollar") << "/home/o'neil/$HOME/skyglass" << "+ep '/home/o'\\''neil/$HOME/skyglass'";
    }
    void setcapCommandTakesThePathAsOneWord()
    {
        QFETCH(QString, program);
        QFETCH(QString, command);
        const QString text = MulticastReceiver::bindFailureMessage(333, QStringLiteral("denied"), program);
        QVERIFY2(text.endsWith(command), qPrintable(text));
    }

    void badGroupOrPortIsReportedNotUsed_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("port");
        QTest::newRow("not multicast") << "192.0.2.1" << 45000;
        QTest::newRow("not an address") << "weather" << 45000;
        QTest::newRow("port zero") << "231.31.31.31" << 0;
        QTest::newRow("port too large") << "231.31.31.31" << 70000;
    }
    void badGroupOrPortIsReportedNotUsed()
    {
        QFETCH(QString, group);
        QFETCH(int, port);
        RecordingErrorHandler rec;
        setErrorHandler(&rec);
        MulticastReceiver r;
        r.setMulticastGroup(group);
        r.setLocalPort(port);
        QVERIFY(!r.setActive(true));
        setErrorHandler(nullptr);
        QCOMPARE(rec.messages.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMulticast)
#include "tst_multicast.moc"
