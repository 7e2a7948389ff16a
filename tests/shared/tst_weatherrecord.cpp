/*
 * Tests the splitting of blank-separated weather records and the meteorological formulas built on
 * them. splitRecord turns text, or the Windows-1252 bytes read from the port, into a RecordFields
 * with at most 500 fields and 32767 characters, and decodes bytes only as far as it splits.
 * parseRecordValues and parseRecordExtras then copy fields into a LiveValues and a RecordOutcome,
 * and can stop part way with an AppError; the tests check what was stored before it. The rest
 * checks vapour pressure, dew point, windchill, heat index, cloud base and the HeatIndexMode state
 * kept between updates.
 */
#include "platform/apperror.h"
#include "platform/textcodec.h"
#include "shared/weatherrecord.h"

#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// Used as an expected value, NaN marks rows where only a finite result is required, and the test
// returns before comparing.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// Serves both as an input and as the tolerance of the NaN rows, so that any finite answer passes
// there.
constexpr double inf = std::numeric_limits<double>::infinity();

// A record of `count` fields: the header, "-" (which converts to nothing)
// everywhere except plausible humidities in the two strict fields and an
// empty month, then the given fields.
QString record(const QMap<int, QString> &set, int count = 120, const QString &header = QStringLiteral("12345"))
{
    // With the default of 120 fields, the highest index any row sets (114) is in range.
    QStringList f(count, QStringLiteral("-"));
    f[0] = header;
    // Fields 5 and 13 are read as strict integers, so they get values that convert; rows that
    // leave them alone expect 50 and 40 back.
    f[5] = QStringLiteral("50");
    f[13] = QStringLiteral("40");
    // An empty month is accepted without raising, as the "padding" row of extras shows.
    f[36] = QString();
    for (auto it = set.begin(); it != set.end(); ++it)
        f[it.key()] = it.value();
    // Joined with single blanks, so field i of the record is f[i] as long as no value holds a
    // blank.
    return f.join(QLatin1Char(' '));
}

// Every live value starts at 99, so a value the parser leaves alone still reads 99 in the
// comparisons. liveMaxTemp is not set here; extras sets it itself.
LiveValues sentinels()
{
    LiveValues live;
    live.liveAverageSpeed = live.liveGustSpeed = live.liveTemp = live.livePressure = live.liveRainDay
        = live.liveIndoorTemp = 99;
    live.liveDirection = live.liveHumidity = live.liveIndoorHumidity = 99;
    return live;
}

// Renders an update as "label | dial | range", with "-" for a missing label or range. For example,
// label "Heat index", showHeatIndex true and range 15 to 50 in °C give "Heat index | heat index |
// 15..50 °C".
QString describe(const HeatIndexMode::Update &u)
{
    QString range = QStringLiteral("-");
    if (u.range)
        range = QStringLiteral("%1..%2 %3").arg(u.range->minimum).arg(u.range->maximum).arg(u.range->unitText);
    return QStringLiteral("%1 | %2 | %3")
        .arg(u.labelText.value_or(QStringLiteral("-")), u.showHeatIndex ? QStringLiteral("heat index") : QStringLiteral("windchill"), range);
}

} // namespace

// Each *_data slot adds rows that the slot of the same name reads back with QFETCH, one run per
// row.
class TestWeatherRecord : public QObject
{
    Q_OBJECT
private slots:
    // The rows show that only a single blank separates fields: two blanks make an empty field, and
    // tabs and CR LF stay inside fields. Validity needs at least six fields, with field 0 exactly
    // "12345".
    void splitting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("valid");
        // Empty text still gives one empty field, not zero.
        QTest::newRow("empty text") << "" << QStringList{""} << false;
        QTest::newRow("header alone") << "12345" << QStringList{"12345"} << false;
        QTest::newRow("five fields") << "12345 1 2 3 4" << QStringList{"12345", "1", "2", "3", "4"} << false;
        QTest::newRow("six fields") << "12345 1 2 3 4 5" << QStringList{"12345", "1", "2", "3", "4", "5"} << true;
        // The leading blank makes field 0 empty, so the header check fails even though the header
        // follows.
        QTest::newRow("leading blank") << " 12345 1 2 3 4 5" << QStringList{"", "12345", "1", "2", "3", "4", "5"}
                                       << false;
        QTest::newRow("double blank empties field 1")
            << "12345  2 3 4 5" << QStringList{"12345", "", "2", "3", "4", "5"} << true;
        QTest::newRow("trailing blank adds an empty field")
            << "12345 1 2 3 4 " << QStringList{"12345", "1", "2", "3", "4", ""} << true;
        // The tab joins the header to "1", so field 0 is "12345\t1" and the record is invalid
        // despite having six fields.
        QTest::newRow("tab belongs to its field") << "12345\t1 2 3 4 5 6"
                                                  << QStringList{"12345\t1", "2", "3", "4", "5", "6"} << false;
        QTest::newRow("other header") << "12346 1 2 3 4 5" << QStringList{"12346", "1", "2", "3", "4", "5"} << false;
        QTest::newRow("two-line datagram is one record")
            << "12345 1 2\r\n12345 3 4 5" << QStringList{"12345", "1", "2\r\n12345", "3", "4", "5"} << true;
    }
    void splitting()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        QFETCH(bool, valid);
        // From the text, and from its bytes as they come off the port.
        for (const RecordFields &f : {splitRecord(text), splitRecord(toWindows1252(text))}) {
            QCOMPARE(f.count(), fields.size());
            for (int i = 0; i < fields.size(); ++i)
                QCOMPARE(f.field(i), fields[i]);
            // Indices past either end read as an empty string rather than failing.
            QCOMPARE(f.field(f.count()), QString());
            QCOMPARE(f.field(-1), QString());
            QCOMPARE(f.isValid(), valid);
        }
    }

    // The blanks are found 64 characters at a time; a blank on either side
    // of a boundary, or a text that ends there, must split as anywhere else.
    void splitsAtBlockBoundaries_data()
    {
        QTest::addColumn<int>("length");
        // The lengths sit on each side of 64 and 128, the ends of the 64-character blocks.
        for (int n : {1, 2, 63, 64, 65, 127, 128, 129, 200})
            QTest::newRow(qPrintable(QStringLiteral("%1 characters").arg(n))) << n;
    }
    void splitsAtBlockBoundaries()
    {
        QFETCH(int, length);
        // An all-blank text of n characters gives n + 1 empty fields.
        QList<QString> texts{QString(length, ' ')};
        // Blanks at p and at its mirror, then also at p + 1 (wrapping), place adjacent blanks
        // across every block edge. For example, length 65 with p = 63 puts blanks at 63 and 1,
        // then 64, so 63 and 64 straddle the boundary at 64.
        for (int p = 0; p < length; ++p) {
            QString t(length, 'x');
            t[p] = ' ';
            t[length - 1 - p] = ' ';
            texts << t;
            t[(p + 1) % length] = ' ';
            texts << t;
        }
        for (const QString &t : texts) {
            // QString::split keeps empty parts by default, so it is the reference for how adjacent
            // blanks split.
            const QStringList expected = t.split(' ');
            // The texts hold only 'x' and blanks, so their Latin-1 bytes match the bytes the byte
            // path reads.
            for (const RecordFields &f : {splitRecord(t), splitRecord(t.toLatin1())}) {
                QCOMPARE(f.count(), expected.size());
                for (int i = 0; i < expected.size(); ++i)
                    QCOMPARE(f.view(i), QStringView(expected[i]));
            }
        }
    }

    void tableLimits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("lastField");
        QStringList numbers;
        // Field i holds the number i, so the last field kept names how many fields survived: "499"
        // means 500.
        for (int i = 0; i < 700; ++i)
            numbers << QString::number(i);
        QTest::newRow("exactly 500 fields") << numbers.mid(0, 500).join(' ') << 500 << "499";
        QTest::newRow("700 fields keep the first 500") << numbers.join(' ') << 500 << "499";
        // The trailing blank would start a 501st, empty field, which the 500-field limit drops.
        QTest::newRow("500 fields and a trailing blank") << numbers.mid(0, 500).join(' ') + ' ' << 500 << "499";
        // The text stops at 32767 characters, so field 1 keeps 32767 - 6 = 32761 of the 40000
        // characters after "12345 ".
        QTest::newRow("longer than 32767 characters")
            << "12345 " + QString(40000, 'a') << 2 << QString(32767 - 6, 'a');
        // The a's fill indices 6 to 32766, so the blank is character 32768 and lies outside the
        // kept text. Only two fields remain.
        QTest::newRow("blank just past 32767 characters")
            << "12345 " + QString(32767 - 6, 'a') + " b" << 2 << QString(32767 - 6, 'a');
        // One a fewer puts the blank at index 32766, the 32767th character, so it still splits.
        // The third field is empty because "b" lies past the limit.
        QTest::newRow("blank as character 32767")
            << "12345 " + QString(32767 - 7, 'a') + " b" << 3 << QString();
    }
    void tableLimits()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, lastField);
        for (const RecordFields &f : {splitRecord(text), splitRecord(text.toLatin1())}) {
            QCOMPARE(f.count(), count);
            QCOMPARE(f.field(count - 1), lastField);
            QCOMPARE(f.field(count), QString());
        }
    }

    // The text is kept, and from bytes decoded from the code page, as far as
    // it is split and no further: a flood of datagrams of 65,507 bytes costs
    // what their first 500 fields cost. Two records that agree that far read
    // the same.
    void keepsAndDecodesOnlyWhatIsSplit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kept");
        // 16375 copies of " 1.5" fit after the 5-byte header (65505 bytes). Two '7's then pad the
        // last field to "1.577", making exactly 65507 bytes, the largest IPv4 UDP payload.
        QByteArray manyFields = "12345";
        while (manyFields.size() + 4 <= 65507)
            manyFields += " 1.5";
        manyFields += QByteArray(65507 - manyFields.size(), '7');
        // Field 499 ends at the 500th blank, the fifth character of each " 1.5" past the header.
        QTest::newRow("16,376 fields in 65,507 bytes") << manyFields << 5 + 499 * 4;
        // With no blank at all, the single field is cut at 32767 characters.
        QTest::newRow("one field of 65,507 bytes") << QByteArray(65507, 'x') << 32767;
        // Bytes above 0x7F check the code page's decoding. The row expects one character per byte,
        // so the kept size equals the byte count.
        const QByteArray codePage("12345 \x80 \xb0" "C \x9f \x81 \xff");
        QTest::newRow("the code page's own characters") << codePage << int(codePage.size());
        // Exactly 500 fields with nothing after them are kept whole.
        const QByteArray fiveHundred = manyFields.left(5 + 499 * 4);
        QTest::newRow("exactly 500 fields") << fiveHundred << int(fiveHundred.size());
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void keepsAndDecodesOnlyWhatIsSplit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kept);
        // Decoding the whole datagram gives the reference; both split results must be its prefix
        // of length kept, field by field.
        const QString decoded = fromWindows1252(bytes);
        const RecordFields fromText = splitRecord(decoded);
        const RecordFields fromBytes = splitRecord(bytes);
        QCOMPARE(fromBytes.text().size(), kept);
        QCOMPARE(fromBytes.text(), decoded.left(kept));
        QCOMPARE(fromText.text(), decoded.left(kept));
        QCOMPARE(fromBytes.count(), fromText.count());
        for (int i = 0; i < fromText.count(); ++i)
            QCOMPARE(fromBytes.view(i), fromText.view(i));
    }

    // What a valid record stores, and what stays stored when a strict field
    // raises. Every value starts at 99.
    void valuesAndErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("valid");
        // average, gust, direction, temperature, humidity, pressure, rain today, indoor temperature, indoor humidity
        QTest::addColumn<QList<double>>("values");
        // Keys are field indices; 113 and 114 feed the lightning caption and are not among the
        // nine values compared.
        const QMap<int, QString> full{{1, "4.5"}, {2, "9.1"}, {3, "225"}, {4, "12.5"}, {5, "81"}, {6, "1013.2"},
                                      {7, "0.4"}, {12, "21.5"}, {13, "45"}, {113, "5"}, {114, "/12"}};
        QTest::newRow("full record")
            << record(full) << "" << true << QList<double>{4.5, 9.1, 225, 12.5, 81, 1013.2, 0.4, 21.5, 45};
        // Fields 6 to 12 are missing and read as empty, so the reals keep 99 without raising. The
        // strict integer at field 13 then raises on '', leaving valid true but valuesDone false.
        QTest::newRow("six fields store then raise at field 13")
            << "12345 1 2 3 4 5" << "'' is not a valid integer value" << true
            << QList<double>{1, 2, 3, 4, 5, 99, 99, 99, 99};
        auto with = [&](int field, const QString &text) {
            QMap<int, QString> m = full;
            m[field] = text;
            return record(m);
        };
        // The strict humidity stops the parse at field 5: fields 1 to 4 are already stored and
        // nothing after is touched.
        QTest::newRow("humidity not an integer")
            << with(5, "81.0") << "'81.0' is not a valid integer value" << true
            << QList<double>{4.5, 9.1, 225, 12.5, 99, 99, 99, 99, 99};
        // 40000 is past the 16-bit signed maximum of 32767, so it raises rather than wrapping.
        QTest::newRow("humidity past 16 bits")
            << with(5, "40000") << "'40000' is not a valid integer value" << true
            << QList<double>{4.5, 9.1, 225, 12.5, 99, 99, 99, 99, 99};
        // -32768, the 16-bit minimum, is accepted and parsing goes on to the end.
        QTest::newRow("humidity at the 16-bit limit")
            << with(5, "-32768") << "" << true << QList<double>{4.5, 9.1, 225, 12.5, -32768, 1013.2, 0.4, 21.5, 45};
        QTest::newRow("humidity in hexadecimal with $")
            << with(5, "$1F") << "'$1F' is not a valid integer value" << true
            << QList<double>{4.5, 9.1, 225, 12.5, 99, 99, 99, 99, 99};
        // Field 13 is reached last, so everything but the indoor humidity is stored before it
        // raises.
        QTest::newRow("indoor humidity in hexadecimal with 0x")
            << with(13, "0x10") << "'0x10' is not a valid integer value" << true
            << QList<double>{4.5, 9.1, 225, 12.5, 81, 1013.2, 0.4, 21.5, 99};
        QTest::newRow("humidity with a tab")
            << with(5, "81\t") << "'81\t' is not a valid integer value" << true
            << QList<double>{4.5, 9.1, 225, 12.5, 99, 99, 99, 99, 99};
        // A leading '+' or '-' is accepted: "+81" stores 81 and "-0" stores 0; the other fields
        // are "-" and keep 99.
        QTest::newRow("signed humidities")
            << record({{5, "+81"}, {13, "-0"}}) << "" << true << QList<double>{99, 99, 99, 99, 81, 99, 99, 99, 0};
        // Leading zeros do not hide the overflow: the value is still 32768.
        QTest::newRow("humidity past 16 bits after leading zeros")
            << with(5, "000000000000032768") << "'000000000000032768' is not a valid integer value" << true
            << QList<double>{4.5, 9.1, 225, 12.5, 99, 99, 99, 99, 99};
        // Length alone is not rejected: 200 zeros before 81 still give 81.
        QTest::newRow("humidity of many leading zeros")
            << with(5, QString(200, '0') + "81") << "" << true
            << QList<double>{4.5, 9.1, 225, 12.5, 81, 1013.2, 0.4, 21.5, 45};
        QTest::newRow("indoor humidity past 16 bits")
            << with(13, "-32769") << "'-32769' is not a valid integer value" << true
            << QList<double>{4.5, 9.1, 225, 12.5, 81, 1013.2, 0.4, 21.5, 99};
        // Reals that fail to convert (empty, decimal comma, "nan", an overflowing exponent, "---")
        // leave the old value and raise nothing.
        QTest::newRow("reals that do not convert keep their values")
            << record({{1, ""}, {2, "12,5"}, {4, "nan"}, {6, "1e999"}, {12, "---"}}) << "" << true
            << QList<double>{99, 99, 99, 99, 50, 99, 99, 99, 40};
        // "215e-1" is 21.5, ".5" is 0.5 and "5." is 5; direction at field 3 stays "-" and so keeps
        // 99.
        QTest::newRow("reals in every form the conversion takes")
            << record({{1, ".5"}, {2, "5."}, {4, "-0"}, {6, "1.0132E+3"}, {7, "+2"}, {12, "215e-1"}}) << "" << true
            << QList<double>{0.5, 5, 99, 0, 50, 1013.2, 2, 21.5, 40};
        QTest::newRow("reals in hexadecimal or with a tab keep their values")
            << record({{1, "0x10"}, {2, "$1F"}, {4, "4\t"}, {6, "0x1p4"}, {12, "\t21"}}) << "" << true
            << QList<double>{99, 99, 99, 99, 50, 99, 99, 99, 40};
        // With an invalid header nothing is stored and nothing raises; only valid reads false.
        QTest::newRow("wrong header changes nothing")
            << record(full, 120, "12344") << "" << false << QList<double>{99, 99, 99, 99, 99, 99, 99, 99, 99};
        // The leading blank shifts every field one to the right and empties the header.
        QTest::newRow("leading blank changes nothing")
            << ' ' + record(full) << "" << false << QList<double>{99, 99, 99, 99, 99, 99, 99, 99, 99};
    }
    void valuesAndErrors()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(bool, valid);
        QFETCH(QList<double>, values);
        LiveValues live = sentinels();
        RecordOutcome out;
        QString raised;
        try {
            parseRecordValues(splitRecord(text), live, out);
        } catch (const AppError &e) {
            raised = e.message();
        }
        QCOMPARE(raised, error);
        QCOMPARE(out.valid, valid);
        // valuesDone holds only when the record is valid and parsing ran to the end without
        // raising.
        QCOMPARE(out.valuesDone, valid && error.isEmpty());
        // The integer members are widened to double so that all nine compare in one list.
        const QList<double> got{live.liveAverageSpeed, live.liveGustSpeed,    double(live.liveDirection),
                                live.liveTemp,         double(live.liveHumidity), live.livePressure,
                                live.liveRainDay,      live.liveIndoorTemp,   double(live.liveIndoorHumidity)};
        QCOMPARE(got, values);
    }

    // The captions are reached before field 5, so they survive its error.
    void lightningAndSolar_data()
    {
        QTest::addColumn<QString>("f113");
        QTest::addColumn<QString>("f114");
        QTest::addColumn<QString>("f34");
        QTest::addColumn<bool>("seen");
        QTest::addColumn<bool>("nonZero");
        QTest::addColumn<QString>("lightningText");
        QTest::addColumn<QString>("solarText");
        // The lightning caption is field 113 followed directly by field 114; the solar caption is
        // field 34 followed by " %".
        QTest::newRow("counts") << "17" << "/250" << "64" << true << true << "17/250" << "64 %";
        // A count of "0" still counts as seen and still sets the caption, but lightningNonZero
        // stays false.
        QTest::newRow("zero count updates the caption only") << "0" << "x" << "0" << true << false << "0x" << "0 %";
        // An empty field 113 leaves the caption empty even though field 114 holds "9".
        QTest::newRow("empty fields change nothing") << "" << "9" << "" << false << false << "" << "";
    }
    void lightningAndSolar()
    {
        QFETCH(QString, f113);
        QFETCH(QString, f114);
        QFETCH(QString, f34);
        QFETCH(bool, seen);
        QFETCH(bool, nonZero);
        QFETCH(QString, lightningText);
        QFETCH(QString, solarText);
        LiveValues live;
        RecordOutcome out;
        // Field 5 = "x" always raises, so each row also checks that the captions were set before
        // the error.
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 parseRecordValues(splitRecord(record({{5, "x"}, {34, f34}, {113, f113}, {114, f114}})),
                                                   live, out));
        QCOMPARE(out.lightningSeen, seen);
        QCOMPARE(out.lightningNonZero, nonZero);
        QCOMPARE(out.lightningText, lightningText);
        QCOMPARE(out.solarSeen, !f34.isEmpty());
        QCOMPARE(out.solarText, solarText);
    }

    void direction_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // The rows show directions wrapped by 360: positive multiples land on 360, and zero or
        // negative multiples land on 0.
        QTest::newRow("370") << "370" << 10;
        QTest::newRow("-10") << "-10" << 350;
        QTest::newRow("360 stays") << "360" << 360;
        QTest::newRow("361 becomes 1") << "361" << 1;
        QTest::newRow("0 stays") << "0" << 0;
        QTest::newRow("-1 becomes 359") << "-1" << 359;
        QTest::newRow("359.6 rounds up to 360") << "359.6" << 360;
        QTest::newRow("720") << "720" << 360;
        QTest::newRow("-360") << "-360" << 0;
        // Halves round to even: 0.5 gives 0, 1.5 and 2.5 give 2.
        QTest::newRow("0.5 to even") << "0.5" << 0;
        QTest::newRow("1.5 to even") << "1.5" << 2;
        QTest::newRow("2.5 to even") << "2.5" << 2;
        // -0.5 rounds to -0, which stays 0 instead of wrapping to 360.
        QTest::newRow("-0.5 is 0, not 360") << "-0.5" << 0;
        // A value outside 16 bits, or one that does not convert, leaves the earlier 90 in place.
        QTest::newRow("past 16 bits keeps the value") << "40000" << 90;
        QTest::newRow("far below keeps the value") << "-1e12" << 90;
        QTest::newRow("not a number keeps the value") << "N" << 90;
        QTest::newRow("empty keeps the value") << "" << 90;
    }
    void direction()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        LiveValues live;
        live.liveDirection = 90;
        RecordOutcome out;
        // Only field 3 varies; the helper's humidities convert, so the call is not expected to
        // raise.
        parseRecordValues(splitRecord(record({{3, text}})), live, out);
        QCOMPARE(int(live.liveDirection), expected);
    }

    // Fields 29 to 32, 35, 36, 46, 47 and 71 are read for every text.
    void extras_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("timeText");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("error");
        QTest::addColumn<double>("maxTemp");
        // Sets hour, minute and second at 29 to 31, the station at 32, day and month at 35 and 36,
        // and the maximum temperature at 46.
        auto at = [](const QString &h, const QString &m, const QString &s, const QString &day, const QString &month,
                     const QString &header = "12345") {
            return record({{29, h}, {30, m}, {31, s}, {32, "Hill-Top"}, {35, day}, {36, month}, {46, "27.5"}}, 120,
                          header);
        };
        // Single-character parts get a leading zero; "12:30:123" in the next row shows that longer
        // parts are used as they are.
        QTest::newRow("padding") << at("7", "5", "3", "", "") << "07:05:03" << "Hill-Top" << "" << 27.5;
        QTest::newRow("two and more characters as they are")
            << at("12", "30", "123", "", "") << "12:30:123" << "Hill-Top" << "" << 27.5;
        // An empty hour becomes "0" with no padding, while minute and second are still padded.
        QTest::newRow("empty hour") << at("", "5", "9", "", "") << "0:05:09" << "Hill-Top" << "" << 27.5;
        // A day and month append three blanks, the unpadded day, and the month's three-letter
        // English name.
        QTest::newRow("January, day not padded") << at("7", "5", "3", "4", "1") << "07:05:03   4 Jan" << "Hill-Top"
                                                 << "" << 27.5;
        QTest::newRow("December") << at("23", "59", "59", "31", "12") << "23:59:59   31 Dec" << "Hill-Top" << ""
                                  << 27.5;
        // Months outside 1 to 12 add only the day.
        QTest::newRow("month 13 has no name") << at("7", "5", "3", "4", "13") << "07:05:03   4" << "Hill-Top" << ""
                                              << 27.5;
        QTest::newRow("month 0 has no name") << at("7", "5", "3", "4", "0") << "07:05:03   4" << "Hill-Top" << ""
                                             << 27.5;
        // The month is a strict integer, and the time is already set when it raises, so timeText
        // holds the time alone.
        QTest::newRow("month in hexadecimal raises after the time")
            << at("7", "5", "3", "4", "0x6") << "07:05:03" << "Hill-Top" << "'0x6' is not a valid integer value"
            << 27.5;
        QTest::newRow("signed month") << at("7", "5", "3", "4", "+06") << "07:05:03   4 Jun" << "Hill-Top" << ""
                                      << 27.5;
        QTest::newRow("month not an integer raises after the time")
            << at("7", "5", "3", "4", "Jan") << "07:05:03" << "Hill-Top" << "'Jan' is not a valid integer value"
            << 27.5;
        // The header is not checked here, so an invalid record still yields its time and date.
        QTest::newRow("invalid record still processed")
            << at("7", "5", "3", "4", "6", "xxxxx") << "07:05:03   4 Jun" << "Hill-Top" << "" << 27.5;
        // With every field empty, each time part becomes "0", the station is empty and the maximum
        // temperature keeps its 99.
        QTest::newRow("empty text") << "" << "0:0:0" << "" << "" << 99.0;
    }
    void extras()
    {
        QFETCH(QString, text);
        QFETCH(QString, timeText);
        QFETCH(QString, station);
        QFETCH(QString, error);
        QFETCH(double, maxTemp);
        LiveValues live = sentinels();
        live.liveMaxTemp = 99;
        RecordOutcome out;
        QString raised;
        try {
            parseRecordExtras(splitRecord(text), live, out);
        } catch (const AppError &e) {
            raised = e.message();
        }
        QCOMPARE(raised, error);
        // timeDone and the time text are checked even for rows that raised, because the time is
        // written before the month is read.
        QVERIFY(out.timeDone);
        QCOMPARE(out.timeText, timeText);
        QCOMPARE(live.liveTimeText, timeText);
        QCOMPARE(out.stationName, station);
        QCOMPARE(live.liveMaxTemp, maxTemp);
    }

    void vapourPressure_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("hPa");
        // Reference values over water.
        QTest::newRow("-20") << -20.0 << 1.2540;
        QTest::newRow("0") << 0.0 << 6.1121;
        QTest::newRow("20") << 20.0 << 23.389;
        QTest::newRow("40") << 40.0 << 73.85;
    }
    void vapourPressure()
    {
        QFETCH(double, t);
        QFETCH(double, hPa);
        QVERIFY2(std::abs(satVapourPressure(t) - hPa) < hPa * 0.005, qPrintable(QString::number(satVapourPressure(t))));
        // A central difference with a step of 1e-4 degrees must match satVapourSlope to 1e-6,
        // which ties the slope to the pressure function.
        const double h = 1e-4;
        const double numeric = (satVapourPressure(t + h) - satVapourPressure(t - h)) / (2 * h);
        QVERIFY2(std::abs(satVapourSlope(t) - numeric) < 1e-6, qPrintable(QString::number(satVapourSlope(t))));
    }

    // Lowe's polynomials at the ends of their range, where the last digit of
    // every coefficient moves the value by more than 1e-9 (the smallest, of
    // the slope's t^5 term, by 8e-9 at 60 C).
    void lowePolynomials_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("hPa");
        QTest::addColumn<double>("slope");
        QTest::newRow("60") << 60.0 << 199.38804626176 << 9.244482308576;
        QTest::newRow("-60") << -60.0 << 0.00779694976 << 0.004390147424;
    }
    void lowePolynomials()
    {
        QFETCH(double, t);
        QFETCH(double, hPa);
        QFETCH(double, slope);
        // At the ends of the range the result must match to 1e-9, finer than the last digit of any
        // coefficient.
        QVERIFY2(std::abs(satVapourPressure(t) - hPa) < 1e-9, qPrintable(QString::number(satVapourPressure(t), 'g', 15)));
        QVERIFY2(std::abs(satVapourSlope(t) - slope) < 1e-9, qPrintable(QString::number(satVapourSlope(t), 'g', 15)));
    }

    // Where the iteration settles, the result is the formula's: the
    // saturation pressure at the dew point is the given share of the one at
    // the temperature, above 100 % too. Where it cannot settle (no root), only
    // a finite answer counts (expected NaN).
    void dewPoint_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("rh");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
        // At 100 % the dew point equals the temperature, below freezing as well.
        QTest::newRow("saturated air") << 20.0 << 100.0 << 20.0 << 1e-3;
        QTest::newRow("saturated frost") << -10.0 << 100.0 << -10.0 << 1e-3;
        QTest::newRow("half") << 20.0 << 50.0 << 9.27 << 0.05;
        // At 0 % the target pressure is zero, so the result is where the polynomial itself reaches
        // zero.
        QTest::newRow("dry air: the polynomial's root") << 20.0 << 0.0 << -61.8 << 0.05;
        QTest::newRow("supersaturated: above the temperature") << 20.0 << 150.0 << 26.72 << 0.05;
        QTest::newRow("just above saturation") << 30.0 << 101.0 << 30.17 << 0.02;
        QTest::newRow("far above saturation") << 20.0 << 1000.0 << 63.47 << 0.05;
        QTest::newRow("huge humidity") << 20.0 << 1e9 << notANumber << inf;
        QTest::newRow("below 0 %: no root") << 20.0 << -5.0 << notANumber << inf;
        // A NaN humidity returns the temperature unchanged, checked exactly.
        QTest::newRow("humidity not a number") << 20.0 << notANumber << 20.0 << 0.0;
        QTest::newRow("humidity infinite") << 20.0 << inf << notANumber << inf;
        QTest::newRow("humidity minus infinite") << 20.0 << -inf << notANumber << inf;
        // A NaN or infinite temperature returns exactly 0.
        QTest::newRow("temperature not a number") << notANumber << 50.0 << 0.0 << 0.0;
        QTest::newRow("temperature infinite") << inf << 50.0 << 0.0 << 0.0;
        // Outside the range of the polynomial: only a finite answer counts.
        QTest::newRow("-80") << -80.0 << 50.0 << notANumber << inf;
        QTest::newRow("80") << 80.0 << 50.0 << notANumber << inf;
        QTest::newRow("-80 dry") << -80.0 << 0.0 << notANumber << inf;
        QTest::newRow("1e6") << 1e6 << 30.0 << notANumber << inf;
        QTest::newRow("-1e300") << -1e300 << 30.0 << notANumber << inf;
        // The iteration as written, to its last step: from t - 3, stopping
        // after the first step below 0.005. Where it ends depends on both:
        // starting from t - 2 or t - 4, or stopping below 0.004 or 0.006,
        // moves one of these by more than 9e-7.
        QTest::newRow("-29.5 C, 31 %: the path") << -29.5 << 31.0 << -41.3192394432 << 1e-7;
        QTest::newRow("-34 C, 27 %: the path") << -34.0 << 27.0 << -46.6454208176 << 1e-7;
        QTest::newRow("-39.5 C, 76 %: the path") << -39.5 << 76.0 << -42.1476618209 << 1e-7;
    }
    void dewPoint()
    {
        QFETCH(double, t);
        QFETCH(double, rh);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        // The global qualifier is needed because this slot, also named dewPoint, hides the free
        // function inside the class.
        const double d = ::dewPoint(t, rh);
        // Every row, NaN and infinite inputs included, must give a finite dew point.
        QVERIFY(std::isfinite(d));
        if (std::isnan(expected))
            return;
        QVERIFY2(std::abs(d - expected) <= tolerance, qPrintable(QString::number(d)));
        // The residual check is skipped for NaN or infinite humidities and for rows with zero
        // tolerance, where no target pressure applies.
        if (std::isfinite(rh) && tolerance > 0) {
            const double target = satVapourPressure(t) * rh * 0.01;
            // The iteration stops once a step is below 0.005 degrees.
            QVERIFY2(std::abs(satVapourPressure(d) - target) <= satVapourSlope(d) * 0.01,
                     qPrintable(QString::number(satVapourPressure(d) - target)));
        }
    }

    void windchill_data()
    {
        QTest::addColumn<double>("tempC");
        QTest::addColumn<double>("knots");
        QTest::addColumn<double>("chillF");
        QTest::addColumn<double>("tolerance");
        // 30 °F in 10 mph of wind: the index's own table gives 21 °F.
        QTest::newRow("30 F in 10 mph") << (30 - 32) / 1.8 << 10 / 1.15 << 21.25 << 0.01;
        // With no wind the result is the air itself: 5 C is 41 F.
        QTest::newRow("no wind") << 5.0 << 0.0 << 41.0 << 0.01;
        QTest::newRow("negative speed as no wind") << 5.0 << -3.0 << 41.0 << 0.01;
        // Where the index would be warmer than the air, the air's temperature is returned.
        QTest::newRow("warm air is not chilled") << 20.0 << 10.0 << 68.0 << 0.01;
        // Even an enormous speed must not yield infinity or NaN.
        QTest::newRow("speed beyond any number") << 20.0 << 1.7e308 << 68.0 << 0.01;
        // -10 C in 40 kn: V = 46 mph, V^0.16 = 1.84519, TF = 14; WF = 35.74
        // + 8.701 - 65.96557 + 11.04347 = -10.48110 F. A change in the last
        // digit of any factor moves it by 0.0014 F or more.
        QTest::newRow("every factor to its last digit") << -10.0 << 40.0 << -10.4811007 << 1e-4;
        // At 10 C the index crosses the temperature between 2.3 and 2.4 kn:
        // 10.01077 C is above the air, so the air's 50 F; 9.94701 C is not.
        QTest::newRow("just above the air: the air") << 10.0 << 2.3 << 50.0 << 1e-9;
        QTest::newRow("just below the air") << 10.0 << 2.4 << 49.9046224 << 1e-6;
    }
    void windchill()
    {
        QFETCH(double, tempC);
        QFETCH(double, knots);
        QFETCH(double, chillF);
        QFETCH(double, tolerance);
        const double w = windchillC(tempC, knots);
        // windchillC returns Celsius, converted here to Fahrenheit for comparison.
        QVERIFY2(std::abs(w * 1.8 + 32 - chillF) < tolerance, qPrintable(QString::number(w * 1.8 + 32, 'f', 9)));
        const double depression = tempC - w;
        // The depression is air minus windchill in Celsius; with the flag set it is scaled by 1.8
        // into Fahrenheit degrees.
        QVERIFY(std::abs(windchillDepression(tempC, w, false) - depression) < 1e-9);
        QVERIFY(std::abs(windchillDepression(tempC, w, true) - depression * 1.8) < 1e-9);
    }

    void heatIndex_data()
    {
        QTest::addColumn<double>("tempC");
        QTest::addColumn<int>("humidity");
        QTest::addColumn<double>("indexF");
        QTest::addColumn<double>("tolerance");
        // The input is in Celsius, the result in Fahrenheit: 32.2 C at 50 % gives 94.6 F.
        QTest::newRow("90 F at 50 %") << (90 - 32) / 1.8 << 50 << 94.6 << 0.01;
        // In dry heat the index is held at the temperature, 30 C being 86 F.
        QTest::newRow("dry heat: never below the temperature") << 30.0 << 10 << 86.0 << 0.01;
        // 122 F at 100 %, where the last digit of every coefficient moves
        // the index by 1e-6 F or more.
        QTest::newRow("every coefficient to its last digit") << 50.0 << 100 << 403.07743734 << 1e-7;
    }
    void heatIndex()
    {
        QFETCH(double, tempC);
        QFETCH(int, humidity);
        QFETCH(double, indexF);
        QFETCH(double, tolerance);
        QVERIFY2(std::abs(heatIndexF(tempC, humidity) - indexF) < tolerance,
                 qPrintable(QString::number(heatIndexF(tempC, humidity), 'f', 9)));
    }

    void cloudBase_data()
    {
        QTest::addColumn<double>("tempC");
        QTest::addColumn<int>("humidity");
        QTest::addColumn<bool>("metres");
        QTest::addColumn<double>("height");
        // The station height of 350 is the base at 100 %; in metres the whole sum is divided by
        // 3.5, so 350 becomes 100.
        QTest::newRow("saturated: station height, feet") << 20.0 << 100 << false << 350.0;
        QTest::newRow("saturated: station height, metres by 3.5") << 20.0 << 100 << true << 100.0;
        // Humidity below 100 % adds height on top of the station's: 4419.6 ft at 50 %, 33703.5 ft
        // at 0 %.
        QTest::newRow("half, feet") << 20.0 << 50 << false << 350 + 4419.6;
        QTest::newRow("half, metres") << 20.0 << 50 << true << (350 + 4419.6) / 3.5;
        QTest::newRow("dry air") << 20.0 << 0 << false << 350 + 33703.5;
    }
    void cloudBase()
    {
        QFETCH(double, tempC);
        QFETCH(int, humidity);
        QFETCH(bool, metres);
        QFETCH(double, height);
        // The global qualifier reaches the free function that this slot's own name hides.
        const double h = ::cloudBase(tempC, humidity, 350, metres);
        QVERIFY2(std::abs(h - height) < 0.5, qPrintable(QString::number(h)));
    }

    // Steps are "temperature unit"; each gives "label | dial shows | range".
    void heatIndexMode_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // 17.0 in either unit selects the heat index and 16.9 the windchill; each unit has its own
        // range.
        QTest::newRow("17.0 C") << QStringList{"17.0 C"} << QStringList{"Heat index | heat index | 15..50 °C"};
        QTest::newRow("17.0 F") << QStringList{"17.0 F"} << QStringList{"Heat index | heat index | 60..120 °F"};
        QTest::newRow("16.9 C") << QStringList{"16.9 C"} << QStringList{"Windchill | windchill | -50..17 °C"};
        QTest::newRow("16.9 F") << QStringList{"16.9 F"} << QStringList{"Windchill | windchill | -50..70 °F"};
        // A range comes only with a change of mode. A repeated heat index also drops its label,
        // while a repeated windchill keeps "Windchill".
        QTest::newRow("each change of mode ranges once")
            << QStringList{"20 C", "25 C", "16.9 C", "5 C", "17 C", "30 C"}
            << QStringList{"Heat index | heat index | 15..50 °C", "- | heat index | -",
                           "Windchill | windchill | -50..17 °C",  "Windchill | windchill | -",
                           "Heat index | heat index | 15..50 °C", "- | heat index | -"};
        // 20 F is still above 17, so switching to Fahrenheit sends nothing; the Fahrenheit range
        // appears only when 10 F changes the mode.
        QTest::newRow("a unit change waits for the next change of mode")
            << QStringList{"20 C", "20 F", "10 F", "10 C", "18 C"}
            << QStringList{"Heat index | heat index | 15..50 °C", "- | heat index | -",
                           "Windchill | windchill | -50..70 °F", "Windchill | windchill | -",
                           "Heat index | heat index | 15..50 °C"};
    }
    void heatIndexMode()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        // A single HeatIndexMode is kept across all steps, because each update depends on the mode
        // left by the one before.
        HeatIndexMode mode;
        QStringList got;
        for (const QString &step : steps) {
            const QStringList parts = step.split(' ');
            // A step is "value unit"; the second argument is true for Celsius.
            got << describe(mode.update(parts[0].toDouble(), parts[1] == "C"));
        }
        QCOMPARE(got, expected);
    }
};

// Runs the tests with a QCoreApplication, no GUI; the .moc include supplies the meta-object code
// for the Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(TestWeatherRecord)
#include "tst_weatherrecord.moc"
