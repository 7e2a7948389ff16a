/*
 * Tests PictureLoader::load, its size and memory bounds and its file-dialog filter against
 * fixtures built in memory at run time. Qt's image writer, libjpeg's encoder and giflib's encoder
 * make valid pictures, and byte-level helpers damage them or make their headers claim other sizes.
 * Each fixture is written under a QTemporaryDir by write() and loaded by path, so extensions and
 * folder names are part of what is tested. Loads are checked by size and by colour probes with a
 * tolerance. Refusals must throw AppError whose text names the cause and, except for unknown
 * extensions, the path.
 */
#include "platform/apperror.h"
#include "platform/pictureloader.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <gif_lib.h>
#include <jpeglib.h>

namespace {
// Encodes image in the named format into a byte array; a fixture that cannot be made ends the run
// with qFatal, so no test ever runs on empty bytes.
QByteArray encodeWithQt(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        qFatal("cannot write %s fixture: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

// Left half red, right half blue, so a decoder that swaps channels or
// mirrors the picture shows it.
QImage twoColours(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(Qt::red);
    // Columns from width / 2 on are blue: for width 4, columns 2 and 3 are blue and 0 and 1 red;
    // for width 5 the middle column 2 is blue.
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            image.setPixelColor(x, y, Qt::blue);
    return image;
}

QByteArray bmp() { return encodeWithQt(twoColours(4, 3), "bmp"); }
QByteArray jpeg(int width = 32, int height = 16) { return encodeWithQt(twoColours(width, height), "jpeg"); }
// Mostly scan data, so a cut lands inside the pixels rather than the tables.
QByteArray noisyJpeg(int side = 64)
{
    QImage image(side, side, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // A fixed linear congruential step from a fixed seed makes the same noise, and so the
            // same fixture, on every run; seed >> 8 keeps the higher 24 bits as the RGB value.
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, seed >> 8);
        }
    return encodeWithQt(image, "jpeg");
}
QByteArray png() { return encodeWithQt(twoColours(4, 3), "png"); }

// JPEG kinds Qt's writer does not make, through libjpeg's own encoder.
enum class JpegKind { Restarts, Arithmetic, Progressive };
QByteArray libjpeg(const QImage &source, JpegKind kind)
{
    // RGB888 rows are packed R, G, B bytes, which is what three input components in JCS_RGB ask
    // libjpeg to read from each scanline.
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // jpeg_mem_dest allocates the output buffer and fills out and size as compression runs; the
    // bytes are copied into a QByteArray before the buffer is released with free.
    unsigned char *out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(image.width());
    c.image_height = JDIMENSION(image.height());
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    // One restart interval per row of MCUs puts restart markers in the scan, which
    // withWrongRestart needs to find one.
    if (kind == JpegKind::Restarts)
        c.restart_in_rows = 1;
    else if (kind == JpegKind::Arithmetic)
        c.arith_code = TRUE;
    else
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<uchar *>(image.constScanLine(int(c.next_scanline)));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    const QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(size));
    free(out);
    jpeg_destroy_compress(&c);
    return bytes;
}

// Where the entropy-coded data of the first scan begins.
qsizetype scanData(const QByteArray &jpeg)
{
    // The two bytes after the scan marker are a big-endian length that counts itself, so the data
    // begins that many bytes past them. A length of 12 read at sos + 2 puts the data at sos + 14.
    const qsizetype sos = jpeg.indexOf("\xFF\xDA");
    if (sos < 0)
        qFatal("no scan in the JPEG fixture");
    return sos + 2 + (uchar(jpeg[sos + 2]) << 8 | uchar(jpeg[sos + 3]));
}

// Scan data overwritten from offset with ones (0xFF, stuffed with 0x00 as
// the format wants): no Huffman table has a code of sixteen ones, and an
// arithmetic decoder fed them overflows.
QByteArray withOnes(QByteArray jpeg, qsizetype offset, int bytes)
{
    // Bytes are written in pairs of 0xFF and 0x00, so bytes should be even and offset + bytes must
    // stay inside the array. Sixteen bytes give eight stuffed 0xFF bytes, 64 one-bits of coded
    // data.
    for (int i = 0; i < bytes; i += 2) {
        jpeg[offset + i] = char(0xFF);
        jpeg[offset + i + 1] = 0;
    }
    return jpeg;
}

// A restart marker of the wrong number: the data between lost.
QByteArray withWrongRestart(QByteArray jpeg)
{
    // The search starts at the scan data, so no byte pair in the headers can match. The first
    // restart marker is renumbered from 0xD0 to 0xD3, the marker named in the refusal this fixture
    // feeds.
    const qsizetype rst = jpeg.indexOf("\xFF\xD0", scanData(jpeg));
    if (rst < 0)
        qFatal("no restart marker in the JPEG fixture");
    jpeg[rst + 1] = char(0xD3);
    return jpeg;
}

// A progressive JPEG without its first scan (the DC of every component),
// which the later scans refine.
QByteArray withoutFirstScan(const QByteArray &jpeg)
{
    const qsizetype sos = jpeg.indexOf("\xFF\xDA");
    qsizetype next = scanData(jpeg);
    // Walks from the first scan's data to the next real marker. A 0xFF followed by 0x00 is a
    // stuffed byte, and one followed by 0xD0 to 0xD7 (top five bits 11010) is a restart marker
    // inside the scan; neither ends it. Everything from the first scan's marker up to that point
    // is then cut out.
    while (next + 1 < jpeg.size()
           && !(uchar(jpeg[next]) == 0xFF && uchar(jpeg[next + 1]) != 0 && (uchar(jpeg[next + 1]) & 0xF8) != 0xD0))
        ++next;
    return jpeg.left(sos) + jpeg.mid(next);
}

// Stray bytes before the second marker, as some cameras write them.
QByteArray withStrayBytes(QByteArray jpeg)
{
    // Searching from byte 2 skips the 0xFF of the opening marker, so the junk goes just before the
    // second marker.
    const qsizetype second = jpeg.indexOf('\xFF', 2);
    return jpeg.insert(second, "junk");
}

QByteArray ico()
{
    QImage image = twoColours(16, 16, QImage::Format_ARGB32);
    // The bottom-left pixel is made fully transparent for the probes that show the ICO decoder
    // keeps alpha.
    image.setPixelColor(0, 15, Qt::transparent);
    return encodeWithQt(image, "ico");
}

QByteArray greyJpeg()
{
    QImage grey(8, 8, QImage::Format_Grayscale8);
    // One grey level, 200, so the centre probe checks that a one-component JPEG comes out with
    // equal red, green and blue.
    grey.fill(200);
    return encodeWithQt(grey, "jpeg");
}

// GIF fixtures through giflib's encoder. Palette: 0 red, 1 blue, 2 green, 3 white.
struct GifFrame
{
    int left = 0, top = 0, width = 4, height = 4;
    bool interlace = false;
    int transparent = -1;
    // Pixel (x, y) gets the palette index pixel(x, y).
    std::function<int(int, int)> pixel = [](int x, int) { return x < 2 ? 0 : 1; };
};

int writeToArray(GifFileType *gif, const GifByteType *data, int length)
{
    // UserData is the QByteArray that gif() hands to EGifOpen. Returning length tells giflib the
    // whole block was taken.
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

QByteArray gif(int screenWidth, int screenHeight, const QList<GifFrame> &frames)
{
    QByteArray bytes;
    int error = 0;
    GifFileType *g = EGifOpen(&bytes, writeToArray, &error);
    // Indices 0 to 3 are red, blue, green and white in that order; the GifFrame pixel functions
    // and every GIF probe rely on it.
    const GifColorType colours[4] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}};
    ColorMapObject *map = GifMakeMapObject(4, colours);
    // Asks giflib for GIF89 output, the version that has the graphics control extension used for
    // transparency.
    EGifSetGifVersion(g, true);
    // A colour resolution of 2 bits and background index 0 go with the four-colour global map.
    EGifPutScreenDesc(g, screenWidth, screenHeight, 2, 0, map);
    for (const GifFrame &f : frames) {
        if (f.transparent >= 0) {
            // Only frames with a transparent index get a graphics control block; without one,
            // every pixel of the frame is opaque.
            GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, f.transparent};
            GifByteType ext[4];
            const size_t n = EGifGCBToExtension(&gcb, ext);
            EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, int(n), ext);
        }
        EGifPutImageDesc(g, f.left, f.top, f.width, f.height, f.interlace, nullptr);
        QList<int> rows;
        if (f.interlace) {
            // Interlaced rows are written in the format's four-pass order, not top to bottom: for
            // 11 rows, 0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9. A loader that puts them back in place
            // shows row y as colour y % 4 in the interlace test.
            for (const auto &[start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int y = start; y < f.height; y += step)
                    rows.append(y);
        } else {
            for (int y = 0; y < f.height; ++y)
                rows.append(y);
        }
        for (int y : rows) {
            std::vector<GifPixelType> line(size_t(f.width));
            for (int x = 0; x < f.width; ++x)
                line[size_t(x)] = GifPixelType(f.pixel(x, y));
            EGifPutLine(g, line.data(), f.width);
        }
    }
    EGifCloseFile(g, &error);
    GifFreeMapObject(map);
    return bytes;
}

QByteArray plainGif() { return gif(4, 4, {GifFrame{}}); }

// A JPEG whose frame header claims another size.
QByteArray jpegClaiming(int width, int height)
{
    QByteArray bytes = jpeg();
    const qsizetype sof = bytes.indexOf("\xFF\xC0");
    if (sof < 0)
        qFatal("no baseline frame header in the JPEG fixture");
    // After the frame marker, bytes 5 and 6 hold the big-endian height and bytes 7 and 8 the
    // width. Only these change, so the scan data still describes the 32 x 16 picture.
    bytes[sof + 5] = char(height >> 8);
    bytes[sof + 6] = char(height);
    bytes[sof + 7] = char(width >> 8);
    bytes[sof + 8] = char(width);
    return bytes;
}

// A GIF of 35 bytes whose screen and frame claim width x height: a colour
// table of two, then the start of the frame's data and nothing more.
QByteArray tinyGifClaiming(int width, int height)
{
    QByteArray b("GIF89a");
    const auto le16 = [&b](int v) { b += char(v & 0xFF); b += char(v >> 8); };
    le16(width);
    le16(height);
    b += QByteArray("\x80\x00\x00" "\x00\x00\x00" "\xFF\xFF\xFF", 9);
    b += '\x2C';
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    b += QByteArray("\x00" "\x02" "\x03\x44\x01\x00" "\x00", 7);
    // Guards the hand-laid bytes above, on which the 35-byte claim of the test's comment rests.
    if (b.size() != 35)
        qFatal("the tiny GIF fixture is %d bytes", int(b.size()));
    return b;
}

// The largest resident size of this process since the last reset, in KiB;
// -1 where the system keeps no such figure.
long peakResidentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The line reads like "VmHWM:     5120 kB": the text after the tag is trimmed, and its first
    // word, 5120, is returned.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

bool resetPeakResident()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    // Writing to clear_refs resets the peak that VmHWM reports. When the file cannot be opened or
    // written this returns false, and the callers skip the memory check.
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

QByteArray bmpClaiming(int width, int height)
{
    QByteArray bytes = bmp();
    // The BMP info header holds the width at byte 18 and the height at byte 22, as little-endian
    // 32-bit values. The pixel data stays that of the 4 x 3 picture.
    qToLittleEndian<qint32>(width, bytes.data() + 18);
    qToLittleEndian<qint32>(height, bytes.data() + 22);
    return bytes;
}

// A pixel position and the colour expected there; Q_DECLARE_METATYPE below lets lists of probes
// travel as test data.
struct Probe
{
    QPoint at;
    QColor colour;
};
} // namespace

Q_DECLARE_METATYPE(Probe)

class TestPictureLoader : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    // Creates parent folders first, so names such as pics.jpg.d/photo or folder.jpg/inner.bmp
    // work; a failed or short write ends the run.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void loads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<Probe>>("probes");

        // Probe points sit away from the border between the halves, where JPEG blurs red into
        // blue.
        const QColor red(Qt::red), blue(Qt::blue), green(Qt::green), clear(Qt::transparent);
        const QList<Probe> halves4x3{{{0, 0}, red}, {{3, 2}, blue}};
        const QList<Probe> halves32{{{2, 2}, red}, {{29, 13}, blue}};
        const QList<Probe> halves4x4{{{1, 3}, red}, {{2, 0}, blue}};

        QTest::newRow("bmp") << "a.bmp" << bmp() << QSize(4, 3) << halves4x3;
        QTest::newRow("BMP in capitals") << "A.BMP" << bmp() << QSize(4, 3) << halves4x3;
        QTest::newRow("ico keeps its transparency")
            << "a.ico" << ico() << QSize(16, 16) << QList<Probe>{{{1, 1}, red}, {{14, 1}, blue}, {{0, 15}, clear}};
        QTest::newRow("jpg") << "a.jpg" << jpeg() << QSize(32, 16) << halves32;
        QTest::newRow("jpeg") << "a.jpeg" << jpeg() << QSize(32, 16) << halves32;
        QTest::newRow("JPG in capitals") << "PHOTO.JPG" << jpeg() << QSize(32, 16) << halves32;
        QTest::newRow("JpEg mixed case") << "photo.JpEg" << jpeg() << QSize(32, 16) << halves32;
        QTest::newRow("grey jpeg comes out grey")
            << "grey.jpg" << greyJpeg() << QSize(8, 8) << QList<Probe>{{{4, 4}, QColor(200, 200, 200)}};
        // A JPEG exactly maxSide wide must load; the probe three pixels from the right edge lands
        // in the blue half.
        QTest::newRow("jpeg at the size bound") << "wide.jpg" << jpeg(PictureLoader::maxSide, 8)
                                                << QSize(PictureLoader::maxSide, 8)
                                                << QList<Probe>{{{PictureLoader::maxSide - 3, 4}, blue}};
        // Kinds a camera or an editor writes, which libjpeg reads whole.
        const QList<Probe> halves32x32{{{2, 2}, red}, {{29, 29}, blue}};
        QTest::newRow("jpeg with restart markers")
            << "restarts.jpg" << libjpeg(twoColours(32, 32), JpegKind::Restarts) << QSize(32, 32) << halves32x32;
        QTest::newRow("arithmetic-coded jpeg")
            << "arithmetic.jpg" << libjpeg(twoColours(32, 32), JpegKind::Arithmetic) << QSize(32, 32) << halves32x32;
        QTest::newRow("progressive jpeg")
            << "progressive.jpg" << libjpeg(twoColours(32, 32), JpegKind::Progressive) << QSize(32, 32) << halves32x32;
        // libjpeg warns of them, but nothing of the picture is missing.
        QTest::newRow("jpeg with stray bytes before a marker")
            << "stray.jpg" << withStrayBytes(jpeg()) << QSize(32, 16) << halves32;
        QTest::newRow("jpeg without extension, by content") << "photo" << jpeg() << QSize(32, 16) << halves32;
        QTest::newRow("dot in the folder, none in the name")
            << "pics.jpg.d/photo" << jpeg() << QSize(32, 16) << halves32;
        QTest::newRow("name ending in a dot, by content") << "photo." << bmp() << QSize(4, 3) << halves4x3;
        QTest::newRow("bmp without extension") << "bitmap" << bmp() << QSize(4, 3) << halves4x3;
        QTest::newRow("gif without extension") << "anim" << plainGif() << QSize(4, 4) << halves4x4;
        QTest::newRow("ico without extension") << "icon" << ico() << QSize(16, 16)
                                               << QList<Probe>{{{0, 15}, clear}};

        QTest::newRow("gif") << "a.gif" << plainGif() << QSize(4, 4) << halves4x4;
        QTest::newRow("GIF in capitals") << "A.GIF" << plainGif() << QSize(4, 4) << halves4x4;
        GifFrame holes;
        holes.transparent = 3;
        // Even x + y gives green and odd gives the transparent index 3, a checkerboard: (0, 0) is
        // green and (1, 0) clear.
        holes.pixel = [](int x, int y) { return (x + y) % 2 ? 3 : 2; };
        QTest::newRow("gif transparency")
            << "holes.gif" << gif(4, 4, {holes}) << QSize(4, 4)
            << QList<Probe>{{{0, 0}, green}, {{1, 0}, clear}, {{3, 3}, green}, {{2, 3}, clear}};
        GifFrame rows;
        rows.width = 3;
        rows.height = 11;
        rows.interlace = true;
        rows.pixel = [](int, int y) { return y % 4; };
        QTest::newRow("interlaced gif: rows in place")
            << "rows.gif" << gif(3, 11, {rows}) << QSize(3, 11)
            << QList<Probe>{{{0, 0}, red}, {{0, 1}, blue}, {{1, 2}, green}, {{2, 3}, Qt::white},
                            {{0, 4}, red}, {{0, 9}, blue}, {{0, 10}, green}};
        // A 2 x 2 green frame at (2, 1) on a 6 x 5 screen. The screen is small, so it is kept, and
        // everything outside the frame must come out transparent.
        GifFrame inset;
        inset.left = 2;
        inset.top = 1;
        inset.width = 2;
        inset.height = 2;
        inset.pixel = [](int, int) { return 2; };
        QTest::newRow("gif frame inside a larger screen")
            << "inset.gif" << gif(6, 5, {inset}) << QSize(6, 5)
            << QList<Probe>{{{0, 0}, clear}, {{2, 1}, green}, {{3, 2}, green}, {{4, 2}, clear}, {{5, 4}, clear}};
        GifFrame second;
        second.pixel = [](int, int) { return 2; };
        // The second frame's green must not show, so the first frame's red and blue halves hold.
        QTest::newRow("animated gif: the first frame")
            << "anim.gif" << gif(4, 4, {GifFrame{}, second}) << QSize(4, 4) << halves4x4;
        // With a screen of 0 x 0 the test expects the frame's own 4 x 4 size.
        QTest::newRow("gif frame beyond a zero screen")
            << "noscreen.gif" << gif(0, 0, {GifFrame{}}) << QSize(4, 4) << halves4x4;
        // A screen of 9 megapixels declared around a frame of 16 pixels: the
        // picture is the frame, not a canvas of 36 MB that it hardly marks.
        GifFrame speck;
        speck.left = 1000;
        speck.top = 2000;
        QTest::newRow("gif screen far larger than its frame: the frame alone")
            << "speck.gif" << gif(3000, 3000, {speck}) << QSize(4, 4) << halves4x4;
        // 2000 x 2500 is 5 megapixels, and the 1000 x 1000 frame fills 1 of them, more than a
        // sixteenth, so the screen is kept. (1001, 1) is the frame's red column 1, (1999, 999) its
        // blue column 999, and (1500, 1500) lies below the frame, clear.
        GifFrame half;
        half.left = 1000;
        half.width = 1000;
        half.height = 1000;
        QTest::newRow("gif frame filling a fair part of a large screen keeps the screen")
            << "half.gif" << gif(2000, 2500, {half}) << QSize(2000, 2500)
            << QList<Probe>{{{0, 0}, clear}, {{1001, 1}, red}, {{1999, 999}, blue}, {{1500, 1500}, clear}};
    }

    // Every extension the pickers' filter offers loads a picture of its
    // kind, and nothing the loader refuses is offered.
    void dialogFilterOffersWhatLoads()
    {
        // Each *.ext pattern in the filter is collected in lower case and must equal extensions()
        // as a set, with none extra and none missing. png, which load refuses, must not appear at
        // all.
        const QString filter = PictureLoader::dialogFilter();
        static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
        QSet<QString> offered;
        for (auto it = pattern.globalMatch(filter); it.hasNext();)
            offered.insert(it.next().captured(1).toLower());
        QCOMPARE(offered, QSet<QString>(PictureLoader::extensions().begin(), PictureLoader::extensions().end()));
        QVERIFY(!filter.contains(QLatin1String("png"), Qt::CaseInsensitive));
        const QMap<QString, QByteArray> samples{{"jpg", jpeg()}, {"jpeg", jpeg()}, {"gif", plainGif()},
                                                {"bmp", bmp()},  {"ico", ico()}};
        // Each offered extension is loaded from a sample; one without a sample in the map fails
        // the test, so a new extension needs one here.
        for (const QString &extension : offered) {
            QVERIFY2(samples.contains(extension), qPrintable(extension));
            try {
                QVERIFY(!PictureLoader::load(write("offered." + extension, samples[extension])).isNull());
            } catch (const AppError &e) {
                QFAIL(qPrintable(e.message()));
            }
        }
    }
    void loads()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(QList<Probe>, probes);

        QImage image;
        try {
            image = PictureLoader::load(write(name, bytes));
        } catch (const AppError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(image.size(), size);
        for (const Probe &p : probes) {
            const QColor got = image.pixelColor(p.at);
            // A tolerance of 12 per channel, alpha included, absorbs JPEG's lossy colours.
            const auto near = [](int a, int b) { return qAbs(a - b) <= 12; };
            QVERIFY2(near(got.red(), p.colour.red()) && near(got.green(), p.colour.green())
                         && near(got.blue(), p.colour.blue()) && near(got.alpha(), p.colour.alpha()),
                     qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                    .arg(p.at.x())
                                    .arg(p.at.y())
                                    .arg(got.name(QColor::HexArgb), p.colour.name(QColor::HexArgb))));
        }
    }

    // Every failure is one AppError with a text that names the cause; none
    // crashes or ends the program.
    void refuses_data()
    {
        // message is compared whole when exact is true, and as a substring otherwise.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("exact");

        QTest::newRow("png renamed .png") << "a.png" << png() << "Unknown picture file extension (.png): pictures load from .jpg, .jpeg, .gif, .bmp and .ico files" << true;
        QTest::newRow("extension as written") << "A.PnG" << png() << "Unknown picture file extension (.PnG): pictures load from .jpg, .jpeg, .gif, .bmp and .ico files" << true;
        QTest::newRow("jpeg named .txt") << "a.txt" << jpeg() << "Unknown picture file extension (.txt): pictures load from .jpg, .jpeg, .gif, .bmp and .ico files" << true;
        QTest::newRow("last extension counts") << "a.jpg.gz" << jpeg() << "Unknown picture file extension (.gz): pictures load from .jpg, .jpeg, .gif, .bmp and .ico files"
                                               << true;
        // An empty name means no file is written. refuses() picks gone.tiff because this message
        // mentions .tiff, so the unknown extension is reported even though the file is absent.
        QTest::newRow("missing unknown extension is still unknown")
            << "" << QByteArray() << "Unknown picture file extension (.tiff): pictures load from .jpg, .jpeg, .gif, .bmp and .ico files" << true;
        QTest::newRow("wmf") << "chart.wmf" << QByteArray("\xD7\xCD\xC6\x9A", 4) << "Windows metafiles (.wmf)" << false;
        QTest::newRow("EMF") << "chart.EMF" << QByteArray(64, '\0') << "Windows metafiles (.EMF)" << false;

        QTest::newRow("missing jpg") << "" << QByteArray() << "Cannot open picture file" << false;
        // refuses() writes folder.jpg/inner.bmp and then loads the folder folder.jpg itself.
        QTest::newRow("folder named like a picture") << "folder.jpg/inner.bmp" << bmp() << "it is a folder" << false;
        QTest::newRow("empty jpg") << "empty.jpg" << QByteArray() << "Cannot read picture file" << false;
        QTest::newRow("empty gif") << "empty.gif" << QByteArray() << "Cannot read picture file" << false;
        QTest::newRow("empty bmp") << "empty.bmp" << QByteArray() << "Cannot read picture file" << false;
        // Without an extension the content decides, and a PNG, a kind load refuses, is reported as
        // having no extension.
        QTest::newRow("empty, no extension") << "nothing" << QByteArray() << "has no extension" << false;
        QTest::newRow("png without extension") << "picture" << png() << "has no extension" << false;

        // Both calls give the same bytes, since the noise seed is fixed. Three quarters keep the
        // tables whole and end inside the pixel data.
        QTest::newRow("jpeg cut inside its pixels")
            << "cut.jpg" << noisyJpeg().left(noisyJpeg().size() * 3 / 4) << "Cannot read" << false;
        QTest::newRow("jpeg cut after the header") << "cut2.jpg" << jpeg().left(200) << "Cannot read" << false;
        QTest::newRow("jpeg signature only") << "sig.jpg" << QByteArray("\xFF\xD8\xFF\xE0", 4) << "Cannot read"
                                             << false;
        QTest::newRow("not a jpeg at all") << "text.jpg" << QByteArray("hello, world") << "Cannot read" << false;
        // Every warning of data missing refuses the picture, which would
        // otherwise show grey or garbage blocks where the data went.
        QTest::newRow("jpeg with a restart marker of the wrong number")
            << "resync.jpg" << withWrongRestart(libjpeg(twoColours(32, 32), JpegKind::Restarts))
            << "found marker 0xd3 instead of RST0" << false;
        // Kilobytes of data after the damage, where libjpeg-turbo's fast
        // decoder takes over unless the loader keeps it from it.
        const QByteArray noisy = noisyJpeg(128);
        // At least 8 KiB of scan data means that damage 64 bytes in still leaves kilobytes after
        // it.
        if (noisy.size() - scanData(noisy) < 8192)
            qFatal("the noisy JPEG fixture holds only %d bytes of data", int(noisy.size() - scanData(noisy)));
        QTest::newRow("jpeg with a bad Huffman code, kilobytes before its end")
            << "huffman.jpg" << withOnes(noisy, scanData(noisy) + 64, 16) << "bad Huffman code" << false;
        const QByteArray arithmetic = libjpeg(twoColours(32, 32), JpegKind::Arithmetic);
        // Ones from the very start of an arithmetic-coded scan.
        QTest::newRow("arithmetic-coded jpeg with a bad code")
            << "arithmetic.jpg" << withOnes(arithmetic, scanData(arithmetic), 16) << "bad arithmetic code" << false;
        QTest::newRow("progressive jpeg without its first scan")
            << "scans.jpg" << withoutFirstScan(libjpeg(twoColours(32, 32), JpegKind::Progressive))
            << "Inconsistent progression sequence" << false;
        QTest::newRow("gif cut in half") << "cut.gif" << plainGif().left(plainGif().size() / 2) << "Cannot read"
                                         << false;
        QTest::newRow("gif without its picture") << "bare.gif" << gif(4, 4, {}) << "holds no picture" << false;
        QTest::newRow("gif named .bmp") << "wrong.bmp" << plainGif() << "Cannot read" << false;
        QTest::newRow("jpeg named .ico") << "wrong.ico" << jpeg() << "Cannot read" << false;
        QTest::newRow("bitmap named .gif") << "wrong.gif" << bmp() << "Cannot read" << false;
        QTest::newRow("bmp cut short") << "cut.bmp" << bmp().left(40) << "Cannot read" << false;
        QTest::newRow("ico of garbage") << "bad.ico" << QByteArray("\0\0\1\0\1\0garbage", 13) << "Cannot read"
                                        << false;

        QTest::newRow("jpeg header over the bound")
            << "huge.jpg" << jpegClaiming(PictureLoader::maxSide + 1, 4) << "more than 16384 pixels a side" << false;
        QTest::newRow("jpeg header at 65500 high")
            << "tall.jpg" << jpegClaiming(8, 65500) << "more than 16384 pixels a side" << false;
        QTest::newRow("bmp wider than the bound") << "wide.bmp" << encodeWithQt(twoColours(PictureLoader::maxSide + 1, 1), "bmp")
                                                  << "more than 16384 pixels a side" << false;
        // A header claiming 40000 a side over a 4 x 3 body is expected to fail as unreadable, not
        // by the side bound.
        QTest::newRow("bmp header claiming 40000 a side")
            << "huge.bmp" << bmpClaiming(40000, 40000) << "Cannot read picture file" << false;
        QTest::newRow("gif screen over the bound")
            << "huge.gif" << gif(PictureLoader::maxSide + 1, 2, {GifFrame{}}) << "more than 16384 pixels a side"
            << false;
        // Within the side bound, over the total: a few bytes that would cost
        // a gigabyte of pixels are refused from the header, with the size.
        GifFrame dot;
        dot.width = dot.height = 1;
        // 16384 x 16384 is 268,435,456 pixels, shown as 268.44 megapixels with two decimals. Each
        // side is at the bound, yet the total is past 50 megapixels.
        QTest::newRow("gif canvas of 16384 a side around one pixel")
            << "canvas.gif" << gif(PictureLoader::maxSide, PictureLoader::maxSide, {dot})
            << "it is 16384 x 16384 pixels (268.44 megapixels), and pictures of more than 50 megapixels are not shown" << false;
        QTest::newRow("jpeg header of 16384 a side")
            << "square.jpg" << jpegClaiming(PictureLoader::maxSide, PictureLoader::maxSide)
            << "it is 16384 x 16384 pixels (268.44 megapixels)" << false;
        // 10000 x 5001 = 50,010,000 pixels, 50.01 megapixels, just over the total; 8000 x 8000
        // below gives 64.00.
        QTest::newRow("jpeg header just over the total")
            << "over.jpg" << jpegClaiming(10000, 5001) << "it is 10000 x 5001 pixels (50.01 megapixels)" << false;
        QTest::newRow("bmp header of 8000 a side")
            << "big.bmp" << bmpClaiming(8000, 8000) << "it is 8000 x 8000 pixels (64.00 megapixels)" << false;
        GifFrame far;
        far.left = PictureLoader::maxSide - 2;
        // A 4 x 4 frame at left 16382 ends at 16386, past the bound, though the screen is only 4 x
        // 4.
        QTest::newRow("gif frame reaching past the bound")
            << "far.gif" << gif(4, 4, {far}) << "more than 16384 pixels a side" << false;
    }
    // A picture whose header claims a large frame and whose data ends long
    // before it costs the memory of its data, not of its claim: a 35-byte
    // GIF filled 196 MB before its first pixel, and a JPEG cut short was
    // shown grey, all of it. Either is refused as damaged.
    void shortDataCostsItsBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QTest::newRow("gif of 35 bytes claiming 7000 x 7000")
            << "tiny.gif" << tinyGifClaiming(7000, 7000) << "";
        QTest::newRow("jpeg claiming 7000 x 7000, its data ended by a marker")
            << "claim.jpg" << jpegClaiming(7000, 7000) << "premature end of data segment";
        QByteArray cut = jpegClaiming(7000, 7000);
        // Dropping the last two bytes removes the end-of-image marker, so the decoder runs out of
        // file instead of meeting a marker.
        cut.chop(2);
        QTest::newRow("jpeg claiming 7000 x 7000 without its end")
            << "cut-claim.jpg" << cut << "Premature end of JPEG file";
    }
    void shortDataCostsItsBytes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        const QString path = write(name, bytes);
        // The peak is reset after the fixture is written, so building it does not count toward the
        // growth.
        if (!resetPeakResident() || peakResidentKiB() < 0)
            QSKIP("this system keeps no resetable peak of the resident size");
        const long before = peakResidentKiB();
        try {
            const QImage image = PictureLoader::load(path);
            QFAIL(qPrintable(QStringLiteral("loaded a %1 x %2 picture").arg(image.width()).arg(image.height())));
        } catch (const AppError &e) {
            QVERIFY2(e.message().startsWith(QLatin1String("Cannot read picture file ") + path),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(why), qPrintable(e.message()));
        }
        // The sanitizer's shadow of a large allocation counts too, untouched
        // as the allocation is: some 18 MB for a picture of 7000 x 7000.
        const long grown = peakResidentKiB() - before;
        // 32 MiB leaves room for the loader and the sanitizer's shadow but is far below the 196 MB
        // that a 7000 x 7000 picture at four bytes a pixel would take.
        QVERIFY2(grown < 32 * 1024, qPrintable(QStringLiteral("%1 KiB more at the peak").arg(grown)));
    }

    // A GIF's logical screen is its picture up to 4 megapixels, and past
    // that while its first frame fills a sixteenth of it; a larger, emptier
    // screen is shown as its frame alone, at the memory of the frame: a few
    // bytes can declare 50 megapixels of nothing around one pixel.
    void sparseGifCanvas_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QSize>("size");
        // 2000 x 2000 is exactly 4 megapixels and keeps the screen. 1545 x 2589 = 4,000,005 is
        // just past it, so the small frame stands alone.
        QTest::newRow("4 megapixels: the screen") << QSize(2000, 2000) << QRect(100, 50, 4, 4) << QSize(2000, 2000);
        QTest::newRow("4,000,005 pixels: the frame") << QSize(1545, 2589) << QRect(100, 50, 4, 4) << QSize(4, 4);
        // 4000 x 1008 = 4,032,000, whose sixteenth is 252,000: a 1000 x 252 frame fills exactly
        // that and keeps the screen, and 1000 x 251 falls 1000 pixels short.
        QTest::newRow("a sixteenth filled: the screen")
            << QSize(4000, 1008) << QRect(100, 50, 1000, 252) << QSize(4000, 1008);
        QTest::newRow("less than a sixteenth: the frame")
            << QSize(4000, 1008) << QRect(100, 50, 1000, 251) << QSize(1000, 251);
        // 16384 x 3051 = 49,987,584 pixels, just under the 50-megapixel total, so only the
        // sparse-canvas rule shrinks it to the pixel.
        QTest::newRow("50 megapixels around one pixel: the pixel")
            << QSize(PictureLoader::maxSide, 3051) << QRect(9000, 3000, 1, 1) << QSize(1, 1);
    }
    void sparseGifCanvas()
    {
        QFETCH(QSize, screen);
        QFETCH(QRect, frame);
        QFETCH(QSize, size);
        GifFrame f;
        f.left = frame.x();
        f.top = frame.y();
        f.width = frame.width();
        f.height = frame.height();
        f.pixel = [](int, int) { return 0; };
        const QString path = write(QStringLiteral("sparse.gif"), gif(screen.width(), screen.height(), {f}));
        // Whether the peak can be measured is settled before loading. When it can't, size and
        // colours are still checked, and only the memory bound is skipped.
        const bool measured = resetPeakResident() && peakResidentKiB() >= 0;
        const long before = peakResidentKiB();
        QImage image;
        try {
            image = PictureLoader::load(path);
        } catch (const AppError &e) {
            QFAIL(qPrintable(e.message()));
        }
        const long grown = peakResidentKiB() - before;
        QCOMPARE(image.size(), size);
        // When the screen is kept, the red pixel sits at the frame's corner and (0, 0) must be
        // transparent; for the frame alone it is at (0, 0).
        const QPoint red = size == screen ? frame.topLeft() : QPoint(0, 0);
        QCOMPARE(image.pixelColor(red), QColor(Qt::red));
        if (size == screen)
            QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        if (!measured)
            QSKIP("this system keeps no resetable peak of the resident size");
        // At four bytes a pixel, 2000 x 2000 gives 15,625 KiB; the peak may grow by that plus 8
        // MiB.
        const long picture = long(qint64(size.width()) * size.height() * 4 / 1024);
        QVERIFY2(grown < picture + 8 * 1024,
                 qPrintable(QStringLiteral("%1 KiB more at the peak for a picture of %2 KiB").arg(grown).arg(picture)));
    }

    void refuses()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(bool, exact);

        QString path;
        // The missing-file rows use a path that was never written, ending in .tiff when the
        // expected message names that extension.
        if (name.isEmpty()) // a file that does not exist
            path = dir.filePath(message.contains(QLatin1String(".tiff")) ? "gone.tiff" : "gone.jpg");
        else if (name.startsWith(QLatin1String("folder.jpg/")))
            path = QFileInfo(write(name, bytes)).path();
        else
            path = write(name, bytes);

        try {
            const QImage image = PictureLoader::load(path);
            QFAIL(qPrintable(QStringLiteral("loaded a %1 x %2 picture").arg(image.width()).arg(image.height())));
        } catch (const AppError &e) {
            if (exact)
                QCOMPARE(e.message(), message);
            else
                QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            // Only the unknown-extension messages, all compared whole, leave out the path; every
            // other refusal must name it.
            if (!message.startsWith(QLatin1String("Unknown")))
                QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
    }
};

QTEST_MAIN(TestPictureLoader)
#include "tst_pictureloader.moc"
