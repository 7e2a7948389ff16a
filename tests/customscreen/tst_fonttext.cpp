/*
 * Tests the text form of a font description. FontToStr writes the form "colour height name pitch
 * ppi size styles", and StrToFont decodes such a text into a font that already exists, keeping any
 * fields it does not reach. Other tests cover nextToken, heightAt and toQFont at a label's pixels
 * per inch, the fallback faces chosen by pitch, and fromQFont. The helpers build fonts from a
 * four-letter style string and render whole fonts as text for comparison. scratchAfter gives the
 * starting font each decoding row expects.
 */
#include "customscreen/fonttext.h"
#include "platform/apperror.h"
#include "platform/designfont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <limits>
#include <QtTest>

namespace {

FontDescription font(int colour, int height, const QString &name, int pitch, int ppi, const QString &styles)
{
    FontDescription f;
    f.colour = colour;
    f.height = height;
    f.name = name;
    f.pitch = pitch;
    f.pixelsPerInch = ppi;
    // The style string must have at least four characters, and only a lowercase 'y' sets a flag.
    f.bold = styles.at(0) == QLatin1Char('y');
    f.italic = styles.at(1) == QLatin1Char('y');
    f.underline = styles.at(2) == QLatin1Char('y');
    f.strikeOut = styles.at(3) == QLatin1Char('y');
    return f;
}

QString describe(const FontDescription &f)
{
    // Covers every field except the point size, so comparing two of these strings shows any field
    // that differs by name when a test fails.
    return QStringLiteral("colour %1, height %2, name \"%3\", pitch %4, ppi %5, styles %6%7%8%9")
        .arg(f.colour)
        .arg(f.height)
        .arg(f.name)
        .arg(f.pitch)
        .arg(f.pixelsPerInch)
        .arg(QLatin1Char(f.bold ? 'y' : 'n'))
        .arg(QLatin1Char(f.italic ? 'y' : 'n'))
        .arg(QLatin1Char(f.underline ? 'y' : 'n'))
        .arg(QLatin1Char(f.strikeOut ? 'y' : 'n'));
}

// A scratch font as a window's creation leaves it, after the given texts.
FontDescription scratchAfter(const QStringList &texts)
{
    // Decodes the texts in order, so a later text overwrites an earlier one; an AppError from any
    // text propagates to the caller.
    FontDescription scratch = FontDescription::windowFont();
    for (const QString &t : texts)
        StrToFont(t, scratch);
    return scratch;
}
} // namespace

// Needed so FontDescription can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(FontDescription)

class TestFontText : public QObject
{
    Q_OBJECT
private slots:
    void encode_data()
    {
        QTest::addColumn<FontDescription>("font");
        QTest::addColumn<QString>("text");
        // The size comes from the height: 11 × 72 / 96 = 8.25, written as 8.
        QTest::newRow("red bold Arial") << font(255, -11, "Arial", 0, 96, "ynnn") << "255 -11 Arial 0 96 8 ynnn";
        QTest::newRow("window font, system colour stays negative")
            << FontDescription::windowFont() << "-16777208 -11 MS Sans Serif 0 96 8 nnnn";
        // 16 × 72 / 96 = 12, and pitch 2 is written as given.
        QTest::newRow("all styles, fixed pitch") << font(65535, -16, "Courier New", 2, 96, "yyyy")
                                                 << "65535 -16 Courier New 2 96 12 yyyy";
        // At 120 ppi, 13 × 72 / 120 = 7.8 rounds to 8.
        QTest::newRow("italic and strike-out") << font(0, -13, "Tahoma", 1, 120, "nyny") << "0 -13 Tahoma 1 120 8 nyny";
        // 3 x 72 / 144 = 1.5 and 5 x 72 / 144 = 2.5: both to 2.
        QTest::newRow("size half rounds down to even") << font(0, -5, "A", 0, 144, "nnnn") << "0 -5 A 0 144 2 nnnn";
        QTest::newRow("size half rounds up to even") << font(0, -3, "A", 0, 144, "nnnn") << "0 -3 A 0 144 2 nnnn";
        // A positive height gives 12 × 72 / 96 = 9, written with its sign flipped as -9.
        QTest::newRow("cell height gives negative size") << font(0, 12, "A", 0, 96, "nnnn") << "0 12 A 0 96 -9 nnnn";
        // With zero pixels per inch the size is written as 0 and no division is done.
        QTest::newRow("no pixels per inch") << font(0, -11, "A", 0, 0, "nnnn") << "0 -11 A 0 0 0 nnnn";
    }
    void encode()
    {
        QFETCH(FontDescription, font);
        QFETCH(QString, text);
        QCOMPARE(FontToStr(font), text);
    }

    // Each row decodes `text` into a scratch font that went through `before`
    // first, and gives the whole scratch font afterwards.
    void decode_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<FontDescription>("expected");
        // An empty error means the decoding must raise nothing.
        QTest::addColumn<QString>("error");

        const QStringList none;
        // Every field of this text differs from the window font, so each row can show which fields
        // the decoding overwrote and which it kept.
        const QStringList old{QStringLiteral("65535 -20 Old Face 1 120 12 yyyy")};
        const FontDescription oldFont = scratchAfter(old);
        const FontDescription window = FontDescription::windowFont();

        QTest::newRow("red bold Arial") << none << "255 -11 Arial 0 96 8 ynnn" << font(255, -11, "Arial", 0, 96, "ynnn")
                                        << "";
        QTest::newRow("nyyn: italic and underline")
            << old << "0 -11 Arial 0 96 8 nyyn" << font(0, -11, "Arial", 0, 96, "nyyn") << "";
        QTest::newRow("nnnn clears every style") << old << "0 -11 Arial 0 96 8 nnnn"
                                                 << font(0, -11, "Arial", 0, 96, "nnnn") << "";
        QTest::newRow("yyyy") << none << "0 -11 Arial 0 96 8 yyyy" << font(0, -11, "Arial", 0, 96, "yyyy") << "";
        QTest::newRow("style letters short: the rest are n")
            << old << "0 -11 Arial 0 96 8 ny" << font(0, -11, "Arial", 0, 96, "nynn") << "";
        // A missing style part clears all four flags instead of keeping the old ones.
        QTest::newRow("no style part at all") << old << "0 -11 Arial 0 96 8" << font(0, -11, "Arial", 0, 96, "nnnn")
                                              << "";
        QTest::newRow("letters past the fourth ignored")
            << none << "0 -11 Arial 0 96 8 nnnnyyyy" << font(0, -11, "Arial", 0, 96, "nnnn") << "";
        // Each letter is compared with a lowercase 'y' only, so "YyYy" gives nnyn… read here as n,
        // y, n, y.
        QTest::newRow("only y counts, not Y") << none << "0 -11 Arial 0 96 8 YyYy" << font(0, -11, "Arial", 0, 96, "nyny")
                                              << "";
        // Every field of the old scratch font is replaced, giving exactly the window font.
        QTest::newRow("three-word name") << old << "-16777208 -11 MS Sans Serif 0 96 8 nnnn" << window << "";
        QTest::newRow("four-word name")
            << none << "0 -16 Bitstream Vera Sans Mono 2 96 12 nnnn"
            << font(0, -16, "Bitstream Vera Sans Mono", 2, 96, "nnnn") << "";
        // The height is recomputed from size and ppi: 8 × 120 / 72 = 13.33, so -13, and the -99 is
        // ignored.
        QTest::newRow("height follows the size, not field 2")
            << none << "0 -99 Arial 0 120 8 nnnn" << font(0, -13, "Arial", 0, 120, "nnnn") << "";
        // 3 × 108 / 72 = 4.5 rounds to the even 4, so the height is -4.
        QTest::newRow("size to height: half to even, down")
            << none << "0 0 Arial 0 108 3 nnnn" << font(0, -4, "Arial", 0, 108, "nnnn") << "";
        // 5 × 108 / 72 = 7.5 rounds to the even 8, so the height is -8.
        QTest::newRow("size to height: half to even, up")
            << none << "0 0 Arial 0 108 5 nnnn" << font(0, -8, "Arial", 0, 108, "nnnn") << "";
        // A negative size gives a positive cell height: 9 × 96 / 72 = 12.
        QTest::newRow("negative size gives a cell height")
            << none << "0 -11 Arial 0 96 -9 nnnn" << font(0, 12, "Arial", 0, 96, "nnnn") << "";

        // Full texts are read from the right: the name is whatever lies
        // between the height and the last four fields.
        QTest::newRow("digit word in the name")
            << old << "255 -16 Acme Sans 6 Mono 2 96 12 ynnn" << font(255, -16, "Acme Sans 6 Mono", 2, 96, "ynnn")
            << "";
        // Read from the right, the 7 is the last word before pitch 2, so it stays in the name.
        QTest::newRow("digit as last word of the name")
            << old << "0 -13 Wide Latin Extra 7 2 96 10 nnnn" << font(0, -13, "Wide Latin Extra 7", 2, 96, "nnnn") << "";
        QTest::newRow("five words")
            << old << "255 -20 One Two Three Four Five 0 96 15 nnnn"
            << font(255, -20, "One Two Three Four Five", 0, 96, "nnnn") << "";
        QTest::newRow("system colour stays negative")
            << none << "-16777201 -11 Arial 0 96 8 nnnn" << font(-16777201, -11, "Arial", 0, 96, "nnnn") << "";
        // A short text is read from the left: a digit word ends the name and
        // every later field is read one place early.
        QTest::newRow("short text: digit word taken as the pitch")
            << old << "0 -13 Wide 1 96 10" << font(0, -13, "Wide", 1, 96, "nnnn") << "";
        // Seven fields, but no pitch where it belongs: the text ends inside a
        // five-word name, which is read word by word and stops at four.
        FontDescription fourWords = oldFont;
        fourWords.colour = 255;
        fourWords.height = -20;
        fourWords.name = QStringLiteral("One Two Three Four");
        // Pitch, pixels per inch and styles keep the old scratch values 1, 120 and yyyy.
        QTest::newRow("ends inside a five-word name") << old << "255 -20 One Two Three Four Five" << fourWords << "";
        fourWords.name = QStringLiteral("A B C D");
        QTest::newRow("ends inside a five-word name, first decoding")
            << none << "255 -20 A B C D E" << [&] {
                   FontDescription f = window;
                   f.colour = 255;
                   f.height = -20;
                   f.name = QStringLiteral("A B C D");
                   return f;
               }() << "";
        // Nine fields are read from the right, so "12" stays part of the name.
        QTest::newRow("two-digit word is part of the name")
            << none << "0 -11 Font 12 0 96 8 nnnn" << font(0, -11, "Font 12", 0, 96, "nnnn") << "";

        FontDescription heightOnly = oldFont;
        heightOnly.colour = 255;
        heightOnly.height = -11;
        // Only colour and height change; the height is taken as written because no size follows
        // it.
        QTest::newRow("ends after the height") << old << "255 -11" << heightOnly << "";
        // The trailing blank yields an empty name word, which leaves the old name in place.
        QTest::newRow("ends in a blank after the height: name kept") << old << "255 -11 " << heightOnly << "";
        FontDescription nameOnly = heightOnly;
        nameOnly.name = QStringLiteral("Arial");
        QTest::newRow("ends after the name") << old << "255 -11 Arial" << nameOnly << "";
        nameOnly.name = QStringLiteral("Times New");
        QTest::newRow("ends inside the name, no trailing blank") << old << "255 -11 Times New" << nameOnly << "";
        QTest::newRow("empty text changes nothing") << old << "" << oldFont << "";

        const QString longName = QStringLiteral("Abcdefghijklmnopqrstuvwxyz0123456789");
        // The 36-character name keeps its first 31 characters.
        QTest::newRow("long name cut to 31")
            << none << "0 -11 " + longName + " 0 96 8 nnnn" << font(0, -11, longName.left(31), 0, 96, "nnnn") << "";
        // The joined name is 26 + 1 + 5 = 32 characters, so its last letter is dropped.
        QTest::newRow("joined name cut to 31")
            << none << "0 -11 Abcdefghijklmnopqrstuvwxyz Extra 0 96 8 nnnn"
            << font(0, -11, "Abcdefghijklmnopqrstuvwxyz Extr", 0, 96, "nnnn") << "";

        // A malformed number stops the decoding with the conversion error;
        // what was set before it stays set.
        QTest::newRow("bad colour") << old << "red -11 Arial 0 96 8 ynnn" << oldFont
                                    << "'red' is not a valid integer value";
        FontDescription colourOnly = oldFont;
        colourOnly.colour = 255;
        // After the colour the height token is empty, and converting it raises the error with
        // empty quotes.
        QTest::newRow("nothing after the colour") << old << "255" << colourOnly << "'' is not a valid integer value";
        QTest::newRow("bad height") << old << "255 11px Arial 0 96 8 ynnn" << colourOnly
                                    << "'11px' is not a valid integer value";
        FontDescription upToPitch = oldFont;
        upToPitch.colour = 255;
        upToPitch.height = -11;
        upToPitch.name = QStringLiteral("Arial");
        upToPitch.pitch = 0;
        // Name and pitch are stored before the pixels per inch are read, so they survive the
        // failure.
        QTest::newRow("bad pixels per inch") << old << "255 -11 Arial 0 9.6 8 ynnn" << upToPitch
                                             << "'9.6' is not a valid integer value";
        QTest::newRow("pixels per inch missing") << old << "255 -11 Arial 0" << upToPitch
                                                 << "'' is not a valid integer value";
        // A zero value passes integer conversion but is then rejected with its own message.
        QTest::newRow("no pixels per inch") << old << "255 -11 Arial 0 0 8 ynnn" << upToPitch
                                            << "'0' is not a valid pixels-per-inch value";
        QTest::newRow("negative pixels per inch") << old << "255 -11 Arial 0 -96 8 ynnn" << upToPitch
                                                  << "'-96' is not a valid pixels-per-inch value";
        QTest::newRow("short text, no pixels per inch") << old << "255 -11 Arial 0 0 8" << upToPitch
                                                        << "'0' is not a valid pixels-per-inch value";
        FontDescription upToPpi = upToPitch;
        upToPpi.pixelsPerInch = 96;
        // The pixels per inch are stored before the size is read; the height stays -11 because no
        // size was converted.
        QTest::newRow("bad size") << old << "255 -11 Arial 0 96 8pt ynnn" << upToPpi
                                  << "'8pt' is not a valid integer value";
        FontDescription largest = upToPpi;
        largest.height = std::numeric_limits<int>::min();
        largest.bold = true;
        largest.italic = largest.underline = largest.strikeOut = false;
        // The size fits in an int, but its derived height does not, so the height clamps to the
        // int minimum and the styles are still applied.
        QTest::newRow("largest size: the height saturates") << old << "255 -11 Arial 0 96 2147483647 ynnn" << largest
                                                            << "";
        // The size does not fit in 32 bits, so conversion fails before the height or styles
        // change.
        QTest::newRow("size too large for 32 bits") << old << "255 -11 Arial 0 96 99999999999 ynnn" << upToPpi
                                                    << "'99999999999' is not a valid integer value";
    }
    void decode()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, text);
        QFETCH(FontDescription, expected);
        QFETCH(QString, error);

        // Each row rebuilds its scratch font, so no row sees another row's result.
        FontDescription scratch = scratchAfter(before);
        QString raised;
        try {
            StrToFont(text, scratch);
        } catch (const AppError &e) {
            raised = e.message();
        }
        QCOMPARE(raised, error);
        // Comparing whole descriptions also checks that the fields kept after an error are exactly
        // the expected ones.
        QCOMPARE(describe(scratch), describe(expected));
    }

    void roundTrip_data()
    {
        QTest::addColumn<FontDescription>("font");
        QTest::newRow("window font") << FontDescription::windowFont();
        // The cast gives a negative colour, which must survive the round trip unchanged.
        QTest::newRow("system colour, all styles") << font(int(0x8000000Fu), -13, "Arial", 0, 96, "yyyy");
        QTest::newRow("four words, fixed pitch") << font(16777215, -16, "DejaVu Sans Mono Bold", 2, 96, "nyyn");
        QTest::newRow("digit word") << font(255, -16, "Acme Sans 6 Mono", 1, 96, "ynnn");
        QTest::newRow("five words") << font(0, -13, "One Two Three Four Five", 0, 120, "nnnn");
        QTest::newRow("120 ppi") << font(0, -15, "Verdana", 1, 120, "nnny");
        QTest::newRow("cell height") << font(0, 12, "Times New Roman", 0, 96, "ynnn");
        QTest::newRow("large") << font(65280, -96, "Arial Black", 0, 96, "nnnn");
    }
    void roundTrip()
    {
        QFETCH(FontDescription, font);
        // Whatever the scratch font held before does not show through.
        FontDescription scratch = scratchAfter({QStringLiteral("1 -40 Other Face Here 1 72 40 yyyy")});
        // Encoding and decoding again must restore every field, including the height recomputed
        // from the written size.
        StrToFont(FontToStr(font), scratch);
        QCOMPARE(describe(scratch), describe(font));
        // describe leaves out the size, so it is compared separately.
        QCOMPARE(scratch.size(), font.size());
    }

    void nextToken_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("rest");
        QTest::newRow("first of three") << "a b c" << "a" << "b c";
        QTest::newRow("no separator") << "abc" << "abc" << "";
        QTest::newRow("empty") << "" << "" << "";
        // A leading separator yields an empty token and consumes only that separator.
        QTest::newRow("leading separator") << " a" << "" << "a";
        QTest::newRow("trailing separator") << "a " << "a" << "";
        // Only the first separator is removed, so the rest keeps the second blank.
        QTest::newRow("double separator") << "a  b" << "a" << " b";
    }
    void nextToken()
    {
        QFETCH(QString, text);
        QFETCH(QString, token);
        QFETCH(QString, rest);
        // The separator is passed as a string; the token is returned, and the text is shortened in
        // place.
        QCOMPARE(::nextToken(QStringLiteral(" "), text), token);
        QCOMPARE(text, rest);
    }

    // A label keeps its own pixels per inch: the same height at the same
    // pixels per inch, the same point size at another.
    void labelHeight_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("labelPpi");
        QTest::addColumn<int>("height");
        QTest::newRow("same ppi") << "0 -11 Arial 0 96 8 nnnn" << 96 << -11;
        // -13 at 120 ppi is 8 points, and 8 points at 96 ppi is 8 × 96 / 72 = 10.67, so -11.
        QTest::newRow("written at 120, shown at 96: 8 points") << "0 -13 Arial 0 120 8 nnnn" << 96 << -11;
        QTest::newRow("written at 96, shown at 120: 8 points") << "0 -11 Arial 0 96 8 nnnn" << 120 << -13;
        // Size -9 at 120 ppi gives 9 × 120 / 72 = 15 as a positive cell height.
        QTest::newRow("cell height across ppi") << "0 12 Arial 0 96 -9 nnnn" << 120 << 15;
    }
    void labelHeight()
    {
        QFETCH(QString, text);
        QFETCH(int, labelPpi);
        QFETCH(int, height);
        FontDescription scratch = FontDescription::windowFont();
        StrToFont(text, scratch);
        QCOMPARE(scratch.heightAt(labelPpi), height);
        const QFont q = scratch.toQFont(labelPpi);
        // Only a negative height maps directly to a pixel size; a cell height is converted as
        // cellHeight checks.
        if (height < 0)
            QCOMPARE(q.pixelSize(), -height);
    }

    void toQFont()
    {
        // Pitch 0 must not mark the QFont as fixed pitch.
        const QFont q = font(255, -11, "DejaVu Sans", 0, 96, "nyyn").toQFont(96);
        QCOMPARE(q.family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(q.pixelSize(), 11);
        QVERIFY(!q.bold());
        QVERIFY(q.italic());
        QVERIFY(q.underline());
        QVERIFY(!q.strikeOut());
        QVERIFY(!q.fixedPitch());

        // Pitch 2 marks the QFont fixed even though the face is not installed.
        const QFont fixed = font(0, -14, "No Such Face Installed", 2, 96, "ynny").toQFont(96);
        QVERIFY(fixed.bold());
        QVERIFY(fixed.strikeOut());
        QVERIFY(fixed.fixedPitch());
        // An unknown fixed-pitch face is drawn with a monospace substitute.
        QVERIFY(QFontInfo(fixed).fixedPitch());

        // A stored height no screen can use is drawn at a bounded size.
        QVERIFY(font(0, -2000000000, "DejaVu Sans", 0, 96, "nnnn").toQFont(96).pixelSize() <= 2048);
    }

    // A face that is not installed keeps its pitch: a fixed one is drawn in
    // a monospace face (columns lined up with blanks stay lined up), any
    // other in the design's sans face, whatever else the desktop has.
    void missingFaceKeepsItsPitch_data()
    {
        QTest::addColumn<int>("pitch");
        QTest::newRow("fixed") << 2;
        QTest::newRow("variable") << 1;
        QTest::newRow("default") << 0;
    }
    void missingFaceKeepsItsPitch()
    {
        QFETCH(int, pitch);
        const QFontInfo drawn(font(0, -14, "No Such Face Installed", pitch, 96, "nnnn").toQFont(96));
        if (pitch == 2) {
            QVERIFY2(drawn.fixedPitch(), qPrintable(drawn.family()));
            // Every character as wide as the next, as the face claims.
            const QFontMetrics m(font(0, -14, "No Such Face Installed", 2, 96, "nnnn").toQFont(96));
            // Narrow and wide letters must advance equally in a monospace substitute.
            QCOMPARE(m.horizontalAdvance(QStringLiteral("iiiii")), m.horizontalAdvance(QStringLiteral("WWWWW")));
        } else {
            // Any pitch other than 2 falls back to the face designFont chooses for the design's
            // sans family.
            QCOMPARE(drawn.family(), QFontInfo(designFont(QStringLiteral("MS Sans Serif"))).family());
        }
    }

    // An installed face is drawn in itself, whatever pitch the text gives.
    void installedFaceStays_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("pitch");
        QTest::newRow("fixed face, fixed pitch") << true << 2;
        QTest::newRow("fixed face, default pitch") << true << 0;
        QTest::newRow("proportional face, default pitch") << false << 0;
    }
    void installedFaceStays()
    {
        QFETCH(bool, fixed);
        QFETCH(int, pitch);
        QString face;
        for (const QString &family : QFontDatabase::families())
            if (!QFontDatabase::isPrivateFamily(family) && QFontDatabase::isFixedPitch(family) == fixed
                && QFontDatabase::isSmoothlyScalable(family)) {
                face = family;
                break;
            }
        // If no family qualifies, the row is skipped rather than failed.
        if (face.isEmpty())
            QSKIP("no such face installed");
        // Pitch 0 or 2 must not replace a face that QFontInfo finds installed.
        QCOMPARE(QFontInfo(font(0, -14, face, pitch, 96, "nnnn").toQFont(96)).family(), face);
    }

    // A positive height is the cell height: the Qt font's ascent plus
    // descent must fit in it, and not by much less.
    void cellHeight_data()
    {
        QTest::addColumn<int>("cell");
        QTest::newRow("12") << 12;
        QTest::newRow("20") << 20;
        QTest::newRow("45") << 45;
    }
    void cellHeight()
    {
        QFETCH(int, cell);
        const QFont q = font(0, cell, "DejaVu Sans", 0, 96, "nnnn").toQFont(96);
        const int drawn = QFontMetrics(q).height();
        QVERIFY2(drawn <= cell, qPrintable(QString::number(drawn)));
        QVERIFY2(q.pixelSize() < cell, qPrintable(QString::number(q.pixelSize())));
        // For a cell of 20 the drawn height must lie between 15 and 20.
        QVERIFY2(drawn >= cell * 3 / 4, qPrintable(QString::number(drawn)));
    }

    void fromQFont_data()
    {
        QTest::addColumn<QFont>("qfont");
        QTest::addColumn<QString>("text");
        QFont pixels(QStringLiteral("DejaVu Sans"));
        pixels.setPixelSize(15);
        pixels.setBold(true);
        pixels.setStrikeOut(true);
        // 15 pixels at 96 ppi is 15 × 72 / 96 = 11.25 points, written as 11, with the colour 255
        // passed to fromQFont.
        QTest::newRow("pixel size") << pixels << "255 -15 DejaVu Sans 0 96 11 ynny";
        QFont points(QStringLiteral("DejaVu Sans Mono"));
        points.setPointSize(9);
        points.setFixedPitch(true);
        points.setItalic(true);
        // 9 points at 96 ppi is 12 pixels, so the height is -12, and a fixed-pitch QFont gives
        // pitch 2.
        QTest::newRow("point size, fixed pitch") << points << "255 -12 DejaVu Sans Mono 2 96 9 nynn";
        QFont half(QStringLiteral("DejaVu Serif"));
        half.setPointSizeF(7.875); // 10.5 pixels at 96 ppi
        half.setUnderline(true);
        // 10.5 pixels rounds to the even 10, and 10 × 72 / 96 = 7.5 rounds to the even 8.
        QTest::newRow("half pixel to even") << half << "255 -10 DejaVu Serif 0 96 8 nnyn";
    }
    void fromQFont()
    {
        QFETCH(QFont, qfont);
        QFETCH(QString, text);
        QCOMPARE(FontToStr(FontDescription::fromQFont(qfont, 255, 96)), text);
    }
};

// QTEST_MAIN creates the application object that QFontDatabase, QFontInfo and QFontMetrics need.
QTEST_MAIN(TestFontText)
#include "tst_fonttext.moc"
