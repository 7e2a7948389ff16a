/*
 * Checks the tag list compiled into the program and the two helpers that read it. listAsCarried
 * walks tagListLines() once, counting sections, headings and tag lines and collecting tag names in
 * first-seen order. It then pins the whole list with those counts and an MD5 digest of the names,
 * so adding, dropping, renaming or reordering any tag fails it. tagFromLine and lineForTypedText
 * are checked against row tables, each data function feeding the slot of the same name through
 * QFETCH.
 */
#include "customscreen/taglist.h"

#include <QCryptographicHash>
#include <QSet>
#include <QtTest>

class TestTagList : public QObject
{
    Q_OBJECT
private slots:
    // The list as compiled in: its opening lines, its sections and headings,
    // and the names it offers, in order, against their digest.
    void listAsCarried()
    {
        const QStringList &lines = tagListLines();
        QVERIFY(!lines.isEmpty());
        const QStringList opening{
            "General OR Non Weather Specific/SUN/MOON",
            "(note, to turn off having units included, go to control panel, webfiles/web page setup, custom web page setup)",
            QString(40, QLatin1Char('=')),
            "%customscreenownlabelusethistag%  Use this tag for a title/description label on the custom screen",
            "%loadfile%..................Loads a text file into this location, e.g %loadfile%c:\\crvhome\\webfiles\\test.txt#  "
            "the # is needed at the end of the full path and file name",
            "%loadfile1% ................uses only the 1st line in the file",
            "%loadfilenocrlf%............does not add any CR or LF",
            "%time% .....................current time",
            "%date% .....................current date",
        };
        // The first nine lines must match exactly, including the 40-sign underline at index 2.
        QCOMPARE(lines.mid(0, opening.size()), opening);

        QStringList distinct;
        QSet<QString> seen;
        int tagLines = 0;
        int headings = 0;
        // Counting starts at 1 because the first section has no blank line before it; every empty
        // line adds one, so 33 sections means 32 empty lines.
        int sections = 1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &line = lines[i];
            // No line may keep a carriage return; the offending line becomes the failure message.
            QVERIFY2(!line.contains(QLatin1Char('\r')), qPrintable(line));
            if (line.isEmpty()) {
                ++sections;
                continue;
            }
            const QString tag = ::tagFromLine(line);
            if (line.startsWith(QLatin1Char('%'))) {
                // A tag line must yield more than its two per-cent signs, so a bare "%%" line,
                // which tagFromLine accepts, fails here.
                QVERIFY2(tag.size() > 2, qPrintable(line));
                ++tagLines;
                // The set answers the duplicate check while the list keeps first-seen order, which
                // the digest depends on.
                if (!seen.contains(tag)) {
                    seen.insert(tag);
                    distinct.append(tag);
                }
            } else if (i >= 3 || i == 0) {
                ++headings;
            }
        }
        QCOMPARE(sections, 33);
        QCOMPARE(headings, 37);
        // 2209 tag lines against 2208 distinct names means one extra occurrence of a single name;
        // the metar checks below find it.
        QCOMPARE(tagLines, 2209);
        QCOMPARE(distinct.size(), 2208);
        // Each name goes in as Latin-1 with its own newline, so the digest changes with any name's
        // spelling or place in the order.
        QByteArray names;
        for (const QString &t : distinct)
            names += t.toLatin1() + '\n';
        QCOMPARE(QCryptographicHash::hash(names, QCryptographicHash::Md5).toHex(),
                 QByteArray("3c7fc9acff08a7866f07355a96d38854"));

        // The one repeated line stands at the head of its section, whose
        // heading keeps its two trailing blanks.
        const qsizetype metars = lines.indexOf(QStringLiteral("Download metars  "));
        // A result above zero rules out both a missing heading (-1) and index 0, so lines[metars -
        // 1] is in range.
        QVERIFY(metars > 0);
        QCOMPARE(lines[metars - 1], QString());
        QCOMPARE(::tagFromLine(lines[metars + 1]), QStringLiteral("%metar/report=%"));
        QCOMPARE(lines.count(QStringLiteral("%metar/report=%NZAA.MET     Insert downloaded METARS or weather reports/warnings.")), 2);
        QVERIFY(lines.contains("%monthtodateavtempcelsius%31Average temperature so far for the last 31 days, celsius always"));
        QVERIFY(lines.contains("%uncodedmetar/report=%NZAA.MET     Un decoded (raw) only"));
    }

    void tagFromLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("tag");
        QTest::newRow("bare tag") << "%sunrise%" << "%sunrise%";
        QTest::newRow("dots and help") << "%time% .....................current time" << "%time%";
        // Digits right after the closing sign belong to the help text, not to the tag.
        QTest::newRow("help right after the tag") << "%monthtodateavtempcelsius%31Average" << "%monthtodateavtempcelsius%";
        QTest::newRow("argument after the tag") << "%metar/report=%NZAA.MET     Insert" << "%metar/report=%";
        QTest::newRow("heading") << "Temperature/Humidity" << "";
        QTest::newRow("underline") << QString(40, QLatin1Char('=')) << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one blank") << " " << "";
        // With no closing sign there is no tag, yet two signs with nothing between them still make
        // one.
        QTest::newRow("a lone per-cent sign") << "%" << "";
        QTest::newRow("two per-cent signs") << "%%" << "%%";
        // The first character is not looked at: a help line holding an
        // example gives the text up to the example's sign.
        QTest::newRow("example inside help") << "e.g %loadfile%c:\\x.txt#" << "e.g %";
        QTest::newRow("first character skipped") << "x%y%" << "x%";
    }
    void tagFromLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, tag);
        QCOMPARE(::tagFromLine(line), tag);
    }

    // Typed text jumps to a tag: the per-cent sign needs no typing, letters
    // match in either case, the search goes on from the current line and
    // wraps, and a heading is found when no tag begins so.
    void typedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("line");
        // The rows search a six-line list: 0 "General", 1 time, 2 sunrise, 3 sunset, 4 the
        // temperature heading, 5 temp; "sun" from 0 stops at sunrise, the first tag that begins
        // so.
        QTest::newRow("first letters") << "sun" << 0 << 2;
        QTest::newRow("longer") << "suns" << 0 << 3;
        QTest::newRow("with the sign") << "%time" << 0 << 1;
        QTest::newRow("capitals") << "SUNSET" << 0 << 3;
        // The search includes its starting line, so sunset at 3 is found before any wrap back to
        // sunrise.
        QTest::newRow("from the current line on") << "sun" << 3 << 3;
        // From 4, neither the heading nor "%temp%" begins with "time", so the search wraps to 0
        // and stops at 1.
        QTest::newRow("wrapping round") << "time" << 4 << 1;
        // "%temp%" does not begin with "temperature", so the heading at 4 is the match; -1 in the
        // rows below means no line matched.
        QTest::newRow("heading") << "temperature" << 0 << 4;
        QTest::newRow("help text is not searched") << "current" << 0 << -1;
        QTest::newRow("nothing") << "zzz" << 0 << -1;
        QTest::newRow("empty") << "" << 0 << -1;
    }
    void typedText()
    {
        QFETCH(QString, typed);
        QFETCH(int, from);
        QFETCH(int, line);
        const QStringList lines{"General", "%time% .....current time", "%sunrise%", "%sunset%",
                                "Temperature/Humidity", "%temp%"};
        QCOMPARE(lineForTypedText(lines, typed, from), line);
    }
};

QTEST_MAIN(TestTagList)
#include "tst_taglist.moc"
