#include "platform/apperror.h"
#include "platform/numbers.h"

#include <QLocale>
#include <QtTest>
#include <limits>

class TestNumbers : public QObject
{
    Q_OBJECT
private slots:
    void strictIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "333" << true << 333;
        QTest::newRow("leading blanks") << "  12" << true << 12;
        QTest::newRow("signs") << "-40" << true << -40;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("dollar hex") << "$FF" << true << 255;
        QTest::newRow("0x hex") << "0x10" << true << 16;
        QTest::newRow("hex full pattern") << "$FFFFFFFF" << true << -1;
        QTest::newRow("lowest") << "-2147483648" << true << std::numeric_limits<int>::min();
        QTest::newRow("highest") << "2147483647" << true << std::numeric_limits<int>::max();
        QTest::newRow("past highest") << "2147483648" << false << 0;
        QTest::newRow("trailing blank") << "12 " << false << 0;
        QTest::newRow("real") << "1.5" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("0x alone") << "0x" << false << 0;
    }
    void strictIntegers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        if (ok) {
            QCOMPARE(strToInt(text), value);
            return;
        }
        try {
            strToInt(text);
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }

    void realsLeaveTargetOnFailure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("decimal point") << "12.5" << 12.5;
        QTest::newRow("negative") << "-0.25" << -0.25;
        QTest::newRow("blanks around") << " 3.5 " << 3.5;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("line break belongs to the field") << "3.5\r\n12345" << 99.0;
        QTest::newRow("tab") << "3.5\t" << 99.0;
        QTest::newRow("comma is not a decimal point") << "12,5" << 99.0;
        QTest::newRow("empty") << "" << 99.0;
        QTest::newRow("dashes of a missing value") << "---" << 99.0;
        QTest::newRow("nan") << "nan" << 99.0;
        QTest::newRow("inf") << "inf" << 99.0;
        QTest::newRow("overflow") << "1e999" << 99.0;
    }
    void realsLeaveTargetOnFailure()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // The decimal point is "." whatever the desktop's locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        double target = 99.0;
        QCOMPARE(tryStrToFloat(text, target), expected != 99.0);
        QCOMPARE(target, expected);
        QLocale::setDefault(QLocale::c());
    }

    void roundsHalfToEven_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("0.5") << 0.5 << qint64(0);
        QTest::newRow("1.5") << 1.5 << qint64(2);
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("21.5") << 21.5 << qint64(22);
        QTest::newRow("22.5") << 22.5 << qint64(22);
        QTest::newRow("-0.5") << -0.5 << qint64(0);
        QTest::newRow("-1.5") << -1.5 << qint64(-2);
        QTest::newRow("21.4") << 21.4 << qint64(21);
        QTest::newRow("-0.4") << -0.4 << qint64(0);
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
        QTest::newRow("huge") << 1e300 << std::numeric_limits<qint64>::max();
    }
    void roundsHalfToEven()
    {
        QFETCH(double, v);
        QFETCH(qint64, expected);
        QCOMPARE(roundHalfEven(v), expected);
    }

    void leadingIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("digits then words") << "120 ft" << 120;
        QTest::newRow("blanks and sign") << "  -35m" << -35;
        QTest::newRow("no digits") << "ft" << 0;
        QTest::newRow("blank") << " " << 0;
        QTest::newRow("saturates") << "99999999999" << std::numeric_limits<int>::max();
        QTest::newRow("saturates negative") << "-99999999999" << std::numeric_limits<int>::min();
    }
    void leadingIntegers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(leadingInt(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
