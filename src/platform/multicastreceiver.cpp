#include "platform/multicastreceiver.h"

#include "platform/apperror.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUdpSocket>

MulticastReceiver::MulticastReceiver(QObject *parent)
    : QObject(parent)
{
}

MulticastReceiver::~MulticastReceiver()
{
    setActive(false);
}

namespace {

// The program's path as one word of the shell, so that the command can be
// copied whole even from a folder whose name has blanks or quotes in it.
QString shellWord(const QString &path)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+@%:=,-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QString MulticastReceiver::bindFailureMessage(int port, const QString &reason, const QString &program)
{
    QString text = QStringLiteral("Weather data cannot be received on UDP port %1 (%2).").arg(port).arg(reason);
    if (port > 0 && port < 1024) {
        text += QStringLiteral(
                    "\n\nOn Linux, ports below 1024 need privilege. Either choose a port of 1024 or more "
                    "under Units/colour/setup, page Multicast (and the same port in the station program), or allow "
                    "this program to use low ports with:\n  sudo setcap cap_net_bind_service=+ep %1")
                    .arg(shellWord(program.isEmpty() ? QCoreApplication::applicationFilePath() : program));
    } else {
        text += QStringLiteral("\n\nAnother program may be using the port; choose another under Units/colour/setup, "
                               "page Multicast, and the same port in the station program.");
    }
    return text;
}

bool MulticastReceiver::setActive(bool on)
{
    m_failure = Failure::None;
    if (!on) {
        if (m_socket) {
            m_socket->close();
            m_socket->deleteLater();
            m_socket = nullptr;
        }
        return false;
    }
    if (m_socket)
        return true;

    const QHostAddress group(m_group.trimmed());
    if (group.isNull() || !group.isMulticast() || group.protocol() != QAbstractSocket::IPv4Protocol) {
        m_failure = Failure::Group;
        reportError(QStringLiteral("'%1' is not an IPv4 multicast group address (224.0.0.0 to 239.255.255.255); "
                                   "weather data is not received by multicast.")
                        .arg(m_group));
        return false;
    }
    if (m_localPort < 1 || m_localPort > 65535) {
        m_failure = Failure::Port;
        reportError(bindFailureMessage(m_localPort, QStringLiteral("not a port number from 1 to 65535")));
        return false;
    }

    auto *socket = new QUdpSocket(this);
    if (!socket->bind(QHostAddress::AnyIPv4, quint16(m_localPort),
                      QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        const QString reason = socket->errorString();
        delete socket;
        m_failure = Failure::Port;
        reportError(bindFailureMessage(m_localPort, reason));
        return false;
    }
    if (!socket->joinMulticastGroup(group)) {
        const QString reason = socket->errorString();
        delete socket;
        m_failure = Failure::Join;
        reportError(QStringLiteral("Cannot join the multicast group %1 (%2); weather data is not received by "
                                   "multicast.")
                        .arg(m_group, reason));
        return false;
    }
    connect(socket, &QUdpSocket::readyRead, this, &MulticastReceiver::readPending);
    m_socket = socket;
    return true;
}

void MulticastReceiver::setDeferred(bool on)
{
    if (m_deferred == on)
        return;
    m_deferred = on;
    if (!on)
        readDatagrams();
}

void MulticastReceiver::catchUp()
{
    if (m_deferred)
        readDatagrams();
}

void MulticastReceiver::readPending()
{
    // Left unread, the datagram keeps the socket from signalling again
    // until the next read.
    if (!m_deferred)
        readDatagrams();
}

void MulticastReceiver::readDatagrams()
{
    // Hold a pointer: a handler may switch the receiver off (a bookmark's port change).
    QUdpSocket *socket = m_socket;
    // Each datagram is read with one call into one buffer that takes the
    // largest a UDP datagram can be, and reading goes on until a read finds
    // nothing, which fails harmlessly (a temporary error no one listens
    // for). Asking for the size first, as receiveDatagram does, and whether
    // another waits after each read would cost two more calls into the
    // system per record, which a flood of records makes count.
    if (m_buffer.size() < maxDatagramSize)
        m_buffer.resize(maxDatagramSize);
    while (socket && socket == m_socket) {
        QHostAddress sender;
        quint16 senderPort = 0;
        const qint64 n = socket->readDatagram(m_buffer.data(), m_buffer.size(), &sender, &senderPort);
        if (n < 0)
            break;
        emit dataIn(QByteArray(m_buffer.constData(), n), sender, senderPort);
    }
}
