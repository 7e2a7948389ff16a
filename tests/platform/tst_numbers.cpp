/*
 * Drives the number parsers of platform/numbers.h through data-driven Qt tests. strToInt must
 * accept only plain decimal text and throw AppError with a fixed message otherwise. tryStrToFloat
 * must report success and leave its target untouched on failure. roundHalfEven must round ties to
 * the even neighbour, and leadingInt must read a leading integer and ignore the rest. Each _data
 * slot builds rows that its paired slot fetches by column name, so the names and types in both
 * must stay the same.
 */
#include "platform/apperror.h"
#include "platform/numbers.h"

#include <QLocale>
#include <QtTest>
#include <cmath>
#include <limits>

class TestNumbers : public QObject
{
    Q_OBJECT
private slots:
    // Accepted rows pin what the parser allows: spaces before the number (a tab fails), one
    // optional sign, any count of leading zeros, and the full 32-bit range from -2147483648 to
    // 2147483647. Rejected rows carry a value of 0 that the test never reads.
    void strictIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "333" << true << 333;
        QTest::newRow("leading blanks") << "  12" << true << 12;
        QTest::newRow("signs") << "-40" << true << -40;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("minus zero") << "-0" << true << 0;
        QTest::newRow("dollar is no hex prefix") << "$1F" << false << 0;
        QTest::newRow("0x is no hex prefix") << "0x10" << false << 0;
        QTest::newRow("hex full pattern") << "$FFFFFFFF" << false << 0;
        QTest::newRow("two signs") << "+-5" << false << 0;
        QTest::newRow("blank after the sign") << "- 5" << false << 0;
        QTest::newRow("tab before") << "\t12" << false << 0;
        QTest::newRow("exponent") << "1e3" << false << 0;
        // A thousand zeros before 42 still give 42, while a thousand nines overflow, so range is
        // judged on the value and not on the count of digits.
        QTest::newRow("long run of leading zeros") << QString(1000, '0') + "42" << true << 42;
        QTest::newRow("long run of digits") << QString(1000, '9') << false << 0;
        QTest::newRow("lowest past 32 bits") << "-2147483649" << false << 0;
        QTest::newRow("past 32 bits by a digit") << "21474836470" << false << 0;
        // Cut to 8 bits, U+0132 would read as "2".
        QTest::newRow("non-ASCII after a digit") << QStringLiteral("1\u0132") << false << 0;
        // Only ASCII digits count: these are decimal digits in Unicode, and they must still be
        // refused.
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662") << false << 0;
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
    // On success only the value is compared. On failure the call must throw AppError whose message
    // quotes the text as given, e.g. '0x10' is not a valid integer value; a call that returns
    // instead reaches QFAIL.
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

    // Every row starts from a target of 99.0, and an expected 99.0 marks a row that must fail, so
    // no success row may expect 99.0. Spaces around the number pass, but tabs, line breaks, nan,
    // inf, hex and results that overflow or underflow to zero are refused.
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
        QTest::newRow("underflow to zero") << "1e-999" << 99.0;
        // The smallest subnormal is a nonzero result and passes, unlike 1e-999, which rounds to
        // zero.
        QTest::newRow("smallest subnormal") << "4.9e-324" << 4.9e-324;
        QTest::newRow("minus zero keeps its sign") << "-0" << -0.0;
        QTest::newRow("plus sign") << "+5" << 5.0;
        QTest::newRow("no integer part") << ".5" << 0.5;
        QTest::newRow("no fraction") << "5." << 5.0;
        QTest::newRow("sign and point only") << "-." << 99.0;
        QTest::newRow("point alone") << "." << 99.0;
        QTest::newRow("capital exponent with sign") << "1E+3" << 1000.0;
        QTest::newRow("negative exponent") << "-2.5e-2" << -0.025;
        QTest::newRow("exponent without digits") << "1e" << 99.0;
        QTest::newRow("exponent alone") << "e5" << 99.0;
        QTest::newRow("fraction in the exponent") << "1e5.5" << 99.0;
        QTest::newRow("two points") << "1.2.3" << 99.0;
        QTest::newRow("two signs") << "+-5" << 99.0;
        QTest::newRow("blank after the sign") << "- 5" << 99.0;
        QTest::newRow("blank inside") << "1 5" << 99.0;
        QTest::newRow("blanks only") << "   " << 99.0;
        QTest::newRow("tab before") << "\t3.5" << 99.0;
        QTest::newRow("0x is not hexadecimal") << "0x10" << 99.0;
        QTest::newRow("dollar") << "$1F" << 99.0;
        QTest::newRow("infinity spelt out") << "infinity" << 99.0;
        QTest::newRow("signed inf") << "-inf" << 99.0;
        QTest::newRow("signed nan") << "+nan" << 99.0;
        QTest::newRow("long run of leading zeros") << QString(1000, '0') + "2.5" << 2.5;
        QTest::newRow("long fraction past the stack buffer") << "0." + QString(60, '0') + "25" << 2.5e-61;
        QTest::newRow("long run of digits overflows") << "1" + QString(400, '0') << 99.0;
        QTest::newRow("non-ASCII after a digit") << QStringLiteral("1\u0132") << 99.0;
    }
    // A plain comparison does not tell -0.0 from 0.0, so signbit is checked apart to show that
    // "-0" keeps its sign. A German default locale, whose decimal separator is a comma, is set so
    // that a parser leaning on the default locale would fail the "12.5" row.
    void realsLeaveTargetOnFailure()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // The decimal point is "." whatever the desktop's locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        double target = 99.0;
        QCOMPARE(tryStrToFloat(text, target), expected != 99.0);
        QCOMPARE(target, expected);
        QCOMPARE(std::signbit(target), std::signbit(expected));
        QLocale::setDefault(QLocale::c());
    }

    // Ties go to the even neighbour: 0.5 → 0, 1.5 → 2, 2.5 → 2, -1.5 → -2, while non-ties round to
    // the nearest (21.4 → 21). NaN gives 0, and a value past qint64's range gives its maximum.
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

    // leadingInt reads spaces, a sign and digits from the start and ignores what follows: "120 ft"
    // gives 120. Text without a leading number gives 0, and out-of-range values clamp to int's
    // limits instead of failing.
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
