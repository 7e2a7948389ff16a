#include "sidewindows/countfile.h"
#include "sidewindows/polarbackground.h"
#include "sidewindows/strikeplot.h"
#include "sidewindows/strikesplitter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <QtEndian>
#include <QtTest>
#include <ctime>

// The strike files, the plot arithmetic, the background bitmap and the
// count file: no window.
class TestStrikes : public QObject
{
    Q_OBJECT

    static QStringList split(const QStringList &lines)
    {
        QStringList out;
        StrikeSplitter s([&](const StrikeSplitter::Fields &f) {
            QStringList fields;
            for (QStringView x : f)
                fields << x.toString();
            out << fields.join('|');
        });
        for (const QString &l : lines)
            s.feed(l);
        s.finish();
        return out;
    }

private slots:
    // Each row: the file's lines and the records taken, fields joined by "|".
    void splitter_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("records");
        const QString a = "^12:00:01 01/02/2024 x 90.0 10.5 y z ";
        const QString b = "^12:00:02 01/02/2024 x 180.0 20.0 y z ";
        QTest::newRow("text before the first ^ is not used")
            << QStringList{"header text 1 2 3 4 5 6 7 " + a + b}
            << QStringList{"^12:00:01|01/02/2024|x|90.0|10.5|y|z", "^12:00:02|01/02/2024|x|180.0|20.0|y|z"};
        QTest::newRow("records over lines joined without separators")
            << QStringList{"^12:00:01 01/02/", "2024 x 90.0 10.5 y z ", b}
            << QStringList{"^12:00:01|01/02/2024|x|90.0|10.5|y|z", "^12:00:02|01/02/2024|x|180.0|20.0|y|z"};
        QTest::newRow("six fields are not drawn")
            << QStringList{"^12:00:01 d x 90.0 10.5 y ", "^12:00:03 d x 1 1 y z ", "^"}
            << QStringList{"^12:00:03|d|x|1|1|y|z"};
        QTest::newRow("eight fields: the eighth is not kept")
            << QStringList{"^12:00:01 d x 90.0 10.5 y z extra ^"} << QStringList{"^12:00:01|d|x|90.0|10.5|y|z"};
        QTest::newRow("double blanks give no empty fields")
            << QStringList{"^12:00:01  d x  90.0 10.5   y z ^"} << QStringList{"^12:00:01|d|x|90.0|10.5|y|z"};
        // The newest strike is the last record, with no "^" after it.
        QTest::newRow("last record with its trailing blank is taken")
            << QStringList{a, b} << QStringList{"^12:00:01|01/02/2024|x|90.0|10.5|y|z", "^12:00:02|01/02/2024|x|180.0|20.0|y|z"};
        QTest::newRow("last record without its trailing blank is not")
            << QStringList{a, b.chopped(1)} << QStringList{"^12:00:01|01/02/2024|x|90.0|10.5|y|z"};
        QTest::newRow("a last field without blank heads the next record")
            << QStringList{"^12:00:01 d x 1 1 y z^12:00:02 d x 2 2 y z ^"}
            << QStringList{"z^12:00:02|d|x|2|2|y|z"};
        QTest::newRow("no ^ at all") << QStringList{"12:00:01 d x 1 1 y z "} << QStringList{};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }
    void splitter()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, records);
        QCOMPARE(split(lines), records);
    }

    // The file is read from its end: the last lines are kept, any system's
    // line ends split them, and a line past the bound keeps its end (the
    // newest strikes) and is the oldest line kept. Bounds: 5 lines of at
    // most 10 bytes, 40 bytes in all.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines");
        QByteArray many;
        for (int i = 0; i < 9; ++i)
            many += QByteArray::number(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
        QTest::newRow("the last lines, LF, CR and CR LF") << many << QStringList{"4", "5", "6", "7", "8"};
        QTest::newRow("blank lines count; a last line end adds none")
            << QByteArray("a\n\n\rb\r\n") << QStringList{"a", "", "", "b"};
        QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("a file that starts with a line end") << QByteArray("\nx") << QStringList{"", "x"};
        QTest::newRow("an overlong last line keeps its end")
            << QByteArray("old\n0123456789ABCDEF") << QStringList{"6789ABCDEF"};
        QTest::newRow("an overlong line is the oldest kept")
            << QByteArray("old\n0123456789ABCDEF\r\nnew\nnewer") << QStringList{"6789ABCDEF", "new", "newer"};
        QTest::newRow("a line of exactly the bound is whole")
            << QByteArray("old\n0123456789\nnew") << QStringList{"old", "0123456789", "new"};
        QTest::newRow("the byte bound keeps the newest bytes")
            << QByteArray("aaaaaaaaa\r\nbbbbbbbbb\r\nccccccccc\r\nddddddddd")
            << QStringList{"aaaaaaa", "bbbbbbbbb", "ccccccccc", "ddddddddd"};
        QTest::newRow("Windows-1252") << QByteArray("\x80 \xb0") << QStringList{QString::fromUtf8("€ °")};
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }
    void reading()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath("nexstorm.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        QCOMPARE(readStrikeLines(path, 5, 10, 40), lines);
        QCOMPARE(readStrikeText(path, 5, 10, 40), lines.join(QString()));
    }

    void readingNothing()
    {
        QTemporaryDir dir;
        QCOMPARE(readStrikeLines(dir.filePath("missing.txt")), QStringList());
        QCOMPARE(readStrikeLines(dir.path()), QStringList());
        QCOMPARE(readStrikeText(dir.path()), QString());
    }

    // With the real bounds: many records on one line are all taken, and a
    // line far past the bound still gives its newest strikes, the last one
    // last.
    void longLines_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("taken");
        // With the record of the line before.
        QTest::newRow("100 records on a line") << 100 << 101;
        // 35 bytes a record: the last 65,536 bytes hold 1,872 whole ones.
        QTest::newRow("4,000 records on a line") << 4000 << 1872;
    }
    void longLines()
    {
        QFETCH(int, records);
        QFETCH(int, taken);
        QByteArray line = "header ";
        for (int i = 0; i < records; ++i)
            line += "^" + QTime(0, 0).addSecs(i).toString("HH:mm:ss").toLatin1() + " 12/12/26 x 90.0 10.5 y z ";
        QCOMPARE(line.size(), 7 + 35 * records);
        QTemporaryDir dir;
        const QString path = dir.filePath("nexstorm.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("^00:00:00 old x 1 1 y z \r\n" + line + "\r\n");
        f.close();
        QStringList times;
        StrikeSplitter s([&](const StrikeSplitter::Fields &fields) { times << fields[0].toString(); });
        s.feed(readStrikeText(path));
        s.finish();
        QCOMPARE(times.size(), taken);
        QCOMPARE(times.last(), "^" + QTime(0, 0).addSecs(records - 1).toString("HH:mm:ss"));
    }

    // A file of gigabytes (sparse here) is read from its end: its last
    // strikes come back at once, and nothing of its length is held.
    void hugeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("nexstorm.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (!f.resize(qint64(2) << 30))
            QSKIP("no room for a sparse file here");
        QVERIFY(f.seek(f.size()));
        f.write("\n^23:59:58 d x 90 10 y z \n^23:59:59 d x 90 10 y z \n");
        f.close();
        QElapsedTimer clock;
        clock.start();
        const QString text = readStrikeText(path);
        // Reading the whole file takes more than a second; its end, a
        // millisecond.
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(text.endsWith("^23:59:58 d x 90 10 y z ^23:59:59 d x 90 10 y z "));
        QCOMPARE(text.size(), maxStrikeLineLength + 2 * 24);
    }

    // Where and in which colour a strike lands: (bearing, distance, age in
    // seconds) to the plus sign's centre, or no mark.
    void plot_data()
    {
        QTest::addColumn<QString>("bearing");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<QPoint>("at"); // (-1, -1): not drawn
        QTest::addColumn<int>("cls");
        const QPoint none(-1, -1);
        QTest::newRow("bearing 0 straight up") << "0" << "10" << 0 << QPoint(196, 158) << 1;
        QTest::newRow("bearing 360 straight up too") << "360" << "10" << 0 << QPoint(196, 158) << 1;
        QTest::newRow("bearing 90 to the right") << "90" << "10" << 0 << QPoint(236, 198) << 1;
        QTest::newRow("bearing 180 down") << "180.0" << "10" << 0 << QPoint(196, 238) << 1;
        QTest::newRow("bearing 270 left") << "270" << "10" << 0 << QPoint(156, 198) << 1;
        QTest::newRow("bearing 45, halves to even") << "44.5" << "12.5" << 0 << QPoint(231, 162) << 1;
        QTest::newRow("distance 49 reaches the outer ring") << "0" << "49" << 0 << QPoint(196, 2) << 1;
        QTest::newRow("distance 49.5 lands on row 0: not drawn") << "0" << "49.5" << 0 << none << 1;
        QTest::newRow("distance 50 is off the top") << "0" << "50" << 0 << none << 1;
        QTest::newRow("far west: X at or below 0") << "270" << "50" << 0 << none << 1;
        QTest::newRow("far south: beyond the picture") << "180" << "60" << 0 << none << 1;
        QTest::newRow("a huge distance does not overflow") << "10" << "1e300" << 0 << none << 1;
        QTest::newRow("age 5 is class 1") << "0" << "1" << 5 * 24 << QPoint(196, 194) << 1;
        QTest::newRow("just past 5 is class 2") << "0" << "1" << 5 * 24 + 1 << QPoint(196, 194) << 2;
        QTest::newRow("age 70 is class 2") << "0" << "1" << 70 * 24 << QPoint(196, 194) << 2;
        QTest::newRow("just past 70 is class 3") << "0" << "1" << 70 * 24 + 1 << QPoint(196, 194) << 3;
        QTest::newRow("age 100 is class 3") << "0" << "1" << 100 * 24 << QPoint(196, 194) << 3;
        QTest::newRow("just past 100 is class 4") << "0" << "1" << 100 * 24 + 1 << QPoint(196, 194) << 4;
        QTest::newRow("age 130 is class 4") << "0" << "1" << 130 * 24 << QPoint(196, 194) << 4;
        QTest::newRow("just past 130 is class 5") << "0" << "1" << 130 * 24 + 1 << QPoint(196, 194) << 5;
        QTest::newRow("a strike after now is class 1") << "0" << "1" << -3600 << QPoint(196, 194) << 1;
    }
    void plot()
    {
        QFETCH(QString, bearing);
        QFETCH(QString, distance);
        QFETCH(int, ageSeconds);
        QFETCH(QPoint, at);
        QFETCH(int, cls);
        StrikePlot p;
        p.picture = QImage(396, 396, QImage::Format_RGB32);
        p.picture.fill(Qt::black);
        p.referenceSeconds = 12 * 3600;
        const int t = p.referenceSeconds - ageSeconds;
        const QString time = "^" + QTime(0, 0).addSecs(t).toString("HH:mm:ss");
        std::array<QStringView, 7> fields{time, u"d", u"", bearing, distance, u"", u""};
        const StrikePlot::Outcome outcome = p.draw(fields);
        QCOMPARE(fields[0].front() != '^', true);
        QCOMPARE(p.pen, p.colours[size_t(cls - 1)]);
        if (at == QPoint(-1, -1)) {
            QCOMPARE(outcome, StrikePlot::Outcome::Outside);
            QImage black(396, 396, QImage::Format_RGB32);
            black.fill(Qt::black);
            QCOMPARE(p.picture, black);
            return;
        }
        QCOMPARE(outcome, StrikePlot::Outcome::Drawn);
        // Exactly five pixels: the centre and one each way.
        int lit = 0;
        for (int y = 0; y < 396; ++y)
            for (int x = 0; x < 396; ++x)
                if (p.picture.pixel(x, y) != qRgb(0, 0, 0)) {
                    ++lit;
                    QVERIFY2(qAbs(x - at.x()) + qAbs(y - at.y()) <= 1, qPrintable(QString("%1,%2").arg(x).arg(y)));
                    QCOMPARE(QColor(p.picture.pixel(x, y)), p.colours[size_t(cls - 1)]);
                }
        QCOMPARE(lit, 5);
    }

    // Field 0: a time, something else (the pen keeps its colour), or a
    // time that is not one (the record is skipped).
    void firstField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("penKept");
        QTest::newRow("a time") << "11:59:00" << int(StrikePlot::Outcome::Drawn) << false;
        QTest::newRow("not meant as a time") << "z^11:59:00" << int(StrikePlot::Outcome::Drawn) << true;
        QTest::newRow("25:61:00") << "25:61:00" << int(StrikePlot::Outcome::BadTime) << true;
        QTest::newRow("trailing text") << "11:59:00x" << int(StrikePlot::Outcome::BadTime) << true;
        QTest::newRow("24:00:00") << "24:00:00" << int(StrikePlot::Outcome::BadTime) << true;
    }
    void firstField()
    {
        QFETCH(QString, field);
        QFETCH(int, outcome);
        QFETCH(bool, penKept);
        StrikePlot p;
        p.picture = QImage(396, 396, QImage::Format_RGB32);
        p.referenceSeconds = 12 * 3600;
        p.pen = Qt::cyan;
        std::array<QStringView, 7> fields{field, u"d", u"", u"10", u"10", u"", u""};
        QCOMPARE(int(p.draw(fields)), outcome);
        QCOMPARE(p.pen == QColor(Qt::cyan), penKept);
    }

    // Bearing or distance that is not a number: no mark.
    void notNumbers()
    {
        StrikePlot p;
        p.picture = QImage(396, 396, QImage::Format_RGB32);
        for (auto [b, d] : {std::pair{u"east", u"10"}, std::pair{u"10", u"inf"}, std::pair{u"10", u""}}) {
            std::array<QStringView, 7> fields{u"12:00:00", u"d", u"", b, d, u"", u""};
            QCOMPARE(p.draw(fields), StrikePlot::Outcome::NotNumbers);
        }
    }

    // The bitmap's header and size against a golden header, and the design
    // at the points the plot relies on: the black disc about the centre,
    // grey corners (the transparent colour), green rings.
    void backgroundBitmap()
    {
        const QByteArray bmp = windowsBitmap555(polarBackground());
        QCOMPARE(bmp.size(), 313686);
        QFile golden(SKYGLASS_FIXTURES "/tempdirplot-header.bin");
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(bmp.left(54).toHex(' '), golden.readAll().toHex(' '));

        // Pixel (x, y) of the bottom-up 5-5-5 rows.
        auto pixel = [&](int x, int y) {
            const quint16 v = qFromLittleEndian<quint16>(bmp.constData() + 54 + (395 - y) * 792 + 2 * x);
            return QColor((v >> 10 & 31) << 3, (v >> 5 & 31) << 3, (v & 31) << 3);
        };
        QCOMPARE(pixel(0, 395), QColor(192, 192, 192));
        QCOMPARE(pixel(395, 0), QColor(192, 192, 192));
        QCOMPARE(pixel(180, 215), QColor(0, 0, 0));
        QCOMPARE(pixel(197 + 196, 198), QColor(0, 128, 0)); // the outer ring, east
        QCOMPARE(pixel(197, 198 + 98), QColor(0, 128, 0));  // the middle ring on the south spoke
    }

    // The count file: a partial tail is left out, the newest records are
    // kept when there are too many, and every field is little-endian.
    void countFile()
    {
        QByteArray bytes;
        for (int i = 0; i < 5; ++i) {
            char rec[24];
            qToLittleEndian<double>(45000.5 + i / 1440.0, rec);
            for (int c = 0; c < 8; ++c)
                qToLittleEndian<quint16>(quint16(i * 100 + c), rec + 8 + 2 * c);
            bytes.append(rec, 24);
        }
        bytes.append(QByteArray(23, '\x7f')); // the station program is writing the next one
        QTemporaryDir dir;
        QFile f(dir.filePath("graphdata5.inf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        const QVector<CountRecord> all = readCountFile(f.fileName());
        QCOMPARE(all.size(), 5);
        QCOMPARE(all[4].raw[0], quint16(400));
        QCOMPARE(all[4].raw[7], quint16(407));
        QCOMPARE(countTimeText(all[2].time), QString("12:02:00"));
        QCOMPARE(readCountFile(f.fileName()).size(), 5); // a second reading gives the same records

        const QVector<CountRecord> tail = readCountFile(f.fileName(), 2);
        QCOMPARE(tail.size(), 2);
        QCOMPARE(tail[0].raw[0], quint16(300));
        QCOMPARE(parseCountRecords(bytes, 2)[1].raw[0], quint16(400));
        QCOMPARE(readCountFile(dir.filePath("none.inf")).size(), 0);

        // A file of many blocks: every record in its place.
        QByteArray many;
        for (int i = 0; i < 10000; ++i) {
            char rec[24] = {};
            qToLittleEndian<double>(45000 + i, rec);
            qToLittleEndian<quint16>(quint16(i), rec + 8);
            qToLittleEndian<quint16>(quint16(i ^ 0x5555), rec + 22);
            many.append(rec, 24);
        }
        QFile m(dir.filePath("many.inf"));
        QVERIFY(m.open(QIODevice::WriteOnly));
        m.write(many + "\x01");
        m.close();
        const QVector<CountRecord> kept = readCountFile(m.fileName(), 9000);
        QCOMPARE(kept.size(), 9000);
        for (int i = 0; i < 9000; ++i) {
            const CountRecord &r = kept[i];
            if (r.time != 46000 + i || r.raw[0] != 1000 + i || r.raw[7] != ((1000 + i) ^ 0x5555))
                QFAIL(qPrintable(QString("record %1").arg(i)));
        }
    }

    // Count stamps to chart times: the same instants as converting each
    // record's date and time of day in the local zone, records ten minutes
    // apart over two days, across clock changes of an hour and of half an
    // hour, and where the zone has none.
    void countTimes_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("first");
        QTest::newRow("clocks forward") << QByteArray("Europe/Berlin") << QDate(2024, 3, 30);
        QTest::newRow("clocks back") << QByteArray("Europe/Berlin") << QDate(2024, 10, 26);
        QTest::newRow("half an hour back") << QByteArray("Australia/Lord_Howe") << QDate(2024, 4, 6);
        QTest::newRow("no changes") << QByteArray("UTC") << QDate(2024, 3, 30);
    }
    void countTimes()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, first);
        const QByteArray saved = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
        CountTimes times;
        const qint64 firstDay = QDate(1899, 12, 30).daysTo(first);
        int differ = 0;
        for (int minute = 0; minute < 2 * 1440; minute += 10) {
            const double stamp = double(firstDay) + minute / 1440.0;
            const QDateTime local(first.addDays(minute / 1440), QTime(0, 0).addSecs(minute % 1440 * 60));
            if (times.msecs(stamp) != local.toMSecsSinceEpoch())
                ++differ;
        }
        if (saved.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved);
        tzset();
        QCOMPARE(differ, 0);
        QCOMPARE(times.msecs(qQNaN()), std::nullopt);
        QCOMPARE(times.msecs(1e300), std::nullopt);
    }

    // A count file whose stamps jump to another day at every record: each
    // record gets the stamp it gets in time order, and the whole costs about
    // what the ordered file costs (converting the day at every change took
    // 12 s for a million records).
    void countTimesInAnyOrder()
    {
        const QByteArray saved = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        const qint64 firstDay = QDate(1899, 12, 30).daysTo(QDate(2020, 1, 1));
        constexpr int days = 3000, perDay = 60;
        QVector<double> ordered, hopping;
        for (int d = 0; d < days; ++d)
            for (int r = 0; r < perDay; ++r)
                // From 4 o'clock on: a time that a clock change makes occur
                // twice is resolved by the zone's history, in any order.
                ordered << double(firstDay + d) + (240 + r * 19 + 0.5) / 1440.0;
        for (int r = 0; r < perDay; ++r)
            for (int d = 0; d < days; ++d)
                hopping << ordered[d * perDay + r];
        const auto convert = [](const QVector<double> &stamps, std::vector<qint64> &out) {
            out.resize(size_t(stamps.size()));
            CountTimes times;
            QElapsedTimer clock;
            clock.start();
            for (qsizetype i = 0; i < stamps.size(); ++i)
                out[size_t(i)] = times.msecs(stamps[i]).value_or(-1);
            return clock.nsecsElapsed() / 1e6;
        };
        std::vector<qint64> inOrder, jumping;
        const double orderedMs = convert(ordered, inOrder);
        const double hoppingMs = convert(hopping, jumping);
        if (saved.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved);
        tzset();
        for (int r = 0; r < perDay; ++r)
            for (int d = 0; d < days; ++d)
                QCOMPARE(jumping[size_t(r * days + d)], inOrder[size_t(d * perDay + r)]);
        QVERIFY2(hoppingMs < 3 * orderedMs + 20, qPrintable(QStringLiteral("%1 ms against %2 ms in order")
                                                                .arg(hoppingMs)
                                                                .arg(orderedMs)));
    }

    void countTime_data()
    {
        QTest::addColumn<double>("stamp");
        QTest::addColumn<QString>("text");
        QTest::newRow("noon") << 45000.5 << "12:00:00";
        QTest::newRow("before 1899 the fraction's size") << -1.25 << "06:00:00";
        QTest::newRow("nan") << qQNaN() << "";
        QTest::newRow("infinite") << qInf() << "";
        QTest::newRow("huge") << 1e300 << "00:00:00";
        // The stamp is rounded to the millisecond and the seconds shown as
        // they are: 23:59:59.6 is still the old day's last second, and only
        // what rounds to 24:00 is the next midnight, shown as such.
        const double day = 86400000.0;
        QTest::newRow("23:59:59.6") << 45000 + 86399600 / day << "23:59:59";
        QTest::newRow("23:59:59.9994, rounded down") << 45000 + 86399999.4 / day << "23:59:59";
        QTest::newRow("23:59:59.9996, rounded to midnight") << 45000 + 86399999.6 / day << "00:00:00";
    }
    void countTime()
    {
        QFETCH(double, stamp);
        QFETCH(QString, text);
        QCOMPARE(countTimeText(stamp), text);
    }
};

QTEST_MAIN(TestStrikes)
#include "tst_strikes.moc"
