#include "platform/pictureloader.h"

#include "platform/apperror.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <jerror.h>

namespace {
// Compressed pictures are read whole into memory; a JPEG or GIF of the
// largest allowed size is far below this.
constexpr qint64 maxCompressedBytes = 256 * 1024 * 1024;

[[noreturn]] void fail(const QString &name, const QString &why)
{
    throw AppError(QStringLiteral("Cannot read picture file %1: %2").arg(name, why));
}

// The pixel bound that goes with a side bound: the program's own, or the
// square of a smaller side bound.
qint64 pixelLimit(int maxSide)
{
    return std::min(PictureLoader::maxPixels, qint64(maxSide) * maxSide);
}

QString megapixels(qint64 pixels, char format = 'f', int precision = 2)
{
    return QString::number(double(pixels) / 1e6, format, precision);
}

void checkSize(const QString &name, qint64 width, qint64 height, int maxSide)
{
    if (width > maxSide || height > maxSide)
        fail(name, QStringLiteral("it is %1 x %2 pixels, and pictures of more than %3 pixels a side are not shown")
                       .arg(width)
                       .arg(height)
                       .arg(maxSide));
    if (width <= 0 || height <= 0)
        fail(name, QStringLiteral("it holds an empty picture"));
    const qint64 limit = pixelLimit(maxSide);
    if (width * height > limit)
        fail(name, QStringLiteral("it is %1 x %2 pixels (%3 megapixels), and pictures of more than %4 megapixels "
                                  "are not shown")
                       .arg(width)
                       .arg(height)
                       .arg(megapixels(width * height), megapixels(limit, 'g', 4)));
}

QImage newImage(const QString &name, int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    if (image.isNull())
        fail(name, QStringLiteral("not enough memory for %1 x %2 pixels").arg(width).arg(height));
    return image;
}

// What follows the last dot of the file's own name: "" when there is none.
// Settings written on Windows use backslashes, so both separators count.
QString extensionOf(const QString &fileName)
{
    const qsizetype slash = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return QString();
    return fileName.mid(dot + 1);
}

// ---- Qt's own readers: bitmaps and icons ----

QImage decodeWithQt(QIODevice &device, const char *format, const QString &name, int maxSide)
{
    // Qt's readers take a bound on the bytes of the picture, not its sides:
    // give them the bytes of the largest allowed picture, which also bounds
    // what they allocate for pictures nested in a file (an icon's PNG entry),
    // and restore the application's bound afterwards.
    struct AllocationBound
    {
        int previous = QImageReader::allocationLimit();
        explicit AllocationBound(int maxSide)
        {
            QImageReader::setAllocationLimit(int(pixelLimit(maxSide) * 4 / (1024 * 1024)) + 1);
        }
        ~AllocationBound() { QImageReader::setAllocationLimit(previous); }
    } bound(maxSide);

    QImageReader reader(&device, format);
    // Otherwise a reader that cannot read the file hands it to whichever Qt
    // plugin recognises the content, past our own decoders and bounds.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    const QSize header = reader.size();
    if (header.isValid())
        checkSize(name, header.width(), header.height(), maxSide);
    QImage image;
    if (!reader.read(&image))
        fail(name, reader.errorString());
    checkSize(name, image.width(), image.height(), maxSide);
    return image;
}

// ---- JPEG through libjpeg ----

struct JpegErrors
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegFatal(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<JpegErrors *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// libjpeg fills what a file lacks with grey, or with what it guessed, and
// only warns; a picture with data missing is damaged and is reported as
// such. The warnings about other things (stray bytes before a marker, common
// in camera files, or an unknown revision or colour transform) leave a
// usable picture.
bool jpegDataMissing(int code)
{
    switch (code) {
    case JWRN_JPEG_EOF:         // the file ends
    case JWRN_HIT_MARKER:       // a segment ends before its picture data
    case JWRN_MUST_RESYNC:      // data lost up to the next restart marker
    case JWRN_HUFF_BAD_CODE:    // the rest of the segment is unreadable
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION: // a scan whose earlier scans never came
        return true;
    default:
        return false;
    }
}

void jpegMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && jpegDataMissing(cinfo->err->msg_code))
        jpegFatal(cinfo);
}

void jpegNoOutput(j_common_ptr) { }

// libjpeg-turbo decodes Huffman data by a fast path whenever a few
// kilobytes are buffered, and that path reads a bad code as a zero without a
// warning: a damaged photo showed garbage blocks. Handed the file a few
// hundred bytes at a time (less than the 512 bytes a block the fast path
// asks for), it always takes the careful path, which warns, at a few per
// cent more decoding time for a photo and up to a sixth for noise.
constexpr size_t jpegChunkBytes = 256;

struct JpegSource
{
    jpeg_source_mgr pub;
    const JOCTET *data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

void jpegSourceInit(j_decompress_ptr) { }
void jpegSourceTerm(j_decompress_ptr) { }

boolean jpegSourceFill(j_decompress_ptr cinfo)
{
    auto *src = reinterpret_cast<JpegSource *>(cinfo->src);
    if (src->pos >= src->size) {
        // As libjpeg's own memory source: the warning, then an end marker.
        static const JOCTET end[2] = {0xFF, JPEG_EOI};
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->pub.next_input_byte = end;
        src->pub.bytes_in_buffer = 2;
        return TRUE;
    }
    const size_t n = std::min(jpegChunkBytes, src->size - src->pos);
    src->pub.next_input_byte = src->data + src->pos;
    src->pub.bytes_in_buffer = n;
    src->pos += n;
    return TRUE;
}

void jpegSourceSkip(j_decompress_ptr cinfo, long count)
{
    auto *src = reinterpret_cast<JpegSource *>(cinfo->src);
    while (count > 0) {
        if (size_t(count) <= src->pub.bytes_in_buffer) {
            src->pub.next_input_byte += count;
            src->pub.bytes_in_buffer -= size_t(count);
            return;
        }
        count -= long(src->pub.bytes_in_buffer);
        src->pub.bytes_in_buffer = 0;
        jpegSourceFill(cinfo);
    }
}

// The libjpeg calls sit in functions of their own that hold nothing with a
// destructor, so a long jump out of libjpeg skips no clean-up.
struct JpegJob
{
    jpeg_decompress_struct cinfo;
    JpegErrors err;
    JpegSource source;
    bool created = false;
};

bool jpegReadHeader(JpegJob &job, const unsigned char *data, unsigned long size)
{
    if (setjmp(job.err.jump))
        return false;
    jpeg_create_decompress(&job.cinfo);
    job.created = true;
    job.source.pub.init_source = jpegSourceInit;
    job.source.pub.fill_input_buffer = jpegSourceFill;
    job.source.pub.skip_input_data = jpegSourceSkip;
    job.source.pub.resync_to_restart = jpeg_resync_to_restart;
    job.source.pub.term_source = jpegSourceTerm;
    job.source.pub.bytes_in_buffer = 0;
    job.source.pub.next_input_byte = nullptr;
    job.source.data = data;
    job.source.size = size;
    job.cinfo.src = &job.source.pub;
    jpeg_read_header(&job.cinfo, TRUE);
    return true;
}

bool jpegStart(JpegJob &job, J_COLOR_SPACE out)
{
    if (setjmp(job.err.jump))
        return false;
    job.cinfo.out_color_space = out;
    jpeg_start_decompress(&job.cinfo);
    return true;
}

bool jpegReadRows(JpegJob &job, unsigned char *bits, qsizetype bytesPerLine)
{
    if (setjmp(job.err.jump))
        return false;
    while (job.cinfo.output_scanline < job.cinfo.output_height) {
        JSAMPROW row = bits + qsizetype(job.cinfo.output_scanline) * bytesPerLine;
        if (jpeg_read_scanlines(&job.cinfo, &row, 1) != 1)
            return false;
    }
    return true;
}

QImage decodeJpeg(const QByteArray &bytes, const QString &name, int maxSide)
{
    auto job = std::make_unique<JpegJob>();
    job->cinfo.err = jpeg_std_error(&job->err.pub);
    job->err.pub.error_exit = jpegFatal;
    job->err.pub.emit_message = jpegMessage;
    job->err.pub.output_message = jpegNoOutput;
    job->err.message[0] = '\0';
    struct Destroy
    {
        JpegJob &job;
        ~Destroy()
        {
            if (job.created)
                jpeg_destroy_decompress(&job.cinfo);
        }
    } destroy{*job};

    const auto why = [&] {
        return job->err.message[0] ? QString::fromLocal8Bit(job->err.message)
                                   : QStringLiteral("the JPEG data ends early");
    };
    if (!jpegReadHeader(*job, reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size()))
        fail(name, why());
    checkSize(name, job->cinfo.image_width, job->cinfo.image_height, maxSide);

    const bool cmyk = job->cinfo.jpeg_color_space == JCS_CMYK || job->cinfo.jpeg_color_space == JCS_YCCK;
    if (!jpegStart(*job, cmyk ? JCS_CMYK : JCS_RGB))
        fail(name, why());
    checkSize(name, job->cinfo.output_width, job->cinfo.output_height, maxSide);

    // Four bytes a pixel take CMYK as it comes and are turned into RGB below.
    QImage image = newImage(name, int(job->cinfo.output_width), int(job->cinfo.output_height),
                            cmyk ? QImage::Format_RGB32 : QImage::Format_RGB888);
    if (!jpegReadRows(*job, image.bits(), image.bytesPerLine()))
        fail(name, why());
    if (cmyk) {
        // Adobe writes CMYK inverted, which is what the marker tells.
        const bool inverted = job->cinfo.saw_Adobe_marker;
        for (int y = 0; y < image.height(); ++y) {
            uchar *p = image.scanLine(y);
            auto *out = reinterpret_cast<QRgb *>(p);
            for (int x = 0; x < image.width(); ++x) {
                int c = p[4 * x], m = p[4 * x + 1], ye = p[4 * x + 2], k = p[4 * x + 3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    ye = 255 - ye;
                    k = 255 - k;
                }
                out[x] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
            }
        }
    }
    return image;
}

// ---- GIF through giflib: the first frame, with its transparency ----

// A canvas up to this size is drawn around its first frame whatever the
// frame's size (a small animation's full screen); a larger one only when the
// frame fills a fair part of it.
constexpr qint64 gifSparseCanvas = 4'000'000;

struct GifSource
{
    const QByteArray &bytes;
    qsizetype pos = 0;
};

int gifRead(GifFileType *gif, GifByteType *buffer, int length)
{
    auto *src = static_cast<GifSource *>(gif->UserData);
    const qsizetype n = std::min<qsizetype>(length, src->bytes.size() - src->pos);
    if (n <= 0)
        return 0;
    std::copy_n(src->bytes.constData() + src->pos, n, reinterpret_cast<char *>(buffer));
    src->pos += n;
    return int(n);
}

QString gifError(int code)
{
    const char *text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(code);
}

QImage decodeGif(const QByteArray &bytes, const QString &name, int maxSide)
{
    GifSource source{bytes};
    int error = 0;
    GifFileType *opened = DGifOpen(&source, gifRead, &error);
    if (!opened)
        fail(name, gifError(error));
    const auto close = [](GifFileType *g) {
        int ignored = 0;
        DGifCloseFile(g, &ignored);
    };
    std::unique_ptr<GifFileType, decltype(close)> gif(opened, close);
    const auto gifFail = [&] { fail(name, gifError(gif->Error)); };

    checkSize(name, std::max(gif->SWidth, 1), std::max(gif->SHeight, 1), maxSide);

    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            gifFail();
        if (type == TERMINATE_RECORD_TYPE)
            fail(name, QStringLiteral("the GIF file holds no picture"));
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                gifFail();
            // The last graphic control block before the frame applies to it.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
                    transparent = gcb.TransparentColor;
            }
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    gifFail();
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;

        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            gifFail();
        const GifImageDesc &frame = gif->Image;
        checkSize(name, frame.Width, frame.Height, maxSide);
        // The picture is the logical screen, widened where a frame sticks out
        // of it (as browsers do with such files)...
        qint64 left = frame.Left, top = frame.Top;
        qint64 width = std::max<qint64>(gif->SWidth, left + frame.Width);
        qint64 height = std::max<qint64>(gif->SHeight, top + frame.Height);
        // ...unless that screen is mostly empty: a few bytes can declare a
        // screen of 7000 x 7000 around a frame of one pixel, and its canvas
        // would cost 200 MB of nothing. Such a picture is its frame alone.
        const qint64 framePixels = qint64(frame.Width) * frame.Height;
        if (width * height > gifSparseCanvas && width * height > 16 * framePixels) {
            width = frame.Width;
            height = frame.Height;
            left = top = 0;
        }
        checkSize(name, width, height, maxSide);
        const ColorMapObject *map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
        if (!map)
            fail(name, QStringLiteral("the GIF file has no colour table"));

        QRgb palette[256];
        for (int i = 0; i < 256; ++i) {
            if (i == transparent)
                palette[i] = 0;
            else if (i < map->ColorCount)
                palette[i] = qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
            else
                palette[i] = qRgb(0, 0, 0);
        }

        // The rows are kept as they arrive, and the picture is made only once
        // all of them came: a file of a few bytes can claim a frame of
        // 7000 x 7000, and its end comes long before that many pixels.
        std::vector<std::vector<GifByteType>> rows;
        for (int i = 0; i < frame.Height; ++i) {
            std::vector<GifByteType> &line = rows.emplace_back(size_t(frame.Width));
            if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR)
                gifFail();
        }

        QImage image = newImage(name, int(width), int(height), QImage::Format_ARGB32);
        if (width != frame.Width || height != frame.Height)
            image.fill(Qt::transparent);
        // Interlaced frames come in four passes of rows.
        static constexpr int passStart[] = {0, 4, 2, 1};
        static constexpr int passStep[] = {8, 8, 4, 2};
        const int passes = frame.Interlace ? 4 : 1;
        size_t arrived = 0;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = frame.Interlace ? passStart[pass] : 0;
            const int step = frame.Interlace ? passStep[pass] : 1;
            for (int row = start; row < frame.Height; row += step) {
                const std::vector<GifByteType> &line = rows[arrived];
                auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(top) + row)) + left;
                for (int x = 0; x < frame.Width; ++x)
                    out[x] = palette[line[size_t(x)]];
                std::vector<GifByteType>().swap(rows[arrived++]);
            }
        }
        return image;
    }
}

QByteArray readCompressed(QIODevice &device, const QString &name)
{
    // read(max) would reserve the whole bound up front, for every picture.
    const auto tooLarge = [&] {
        fail(name, QStringLiteral("the file is larger than %1 MB").arg(maxCompressedBytes / (1024 * 1024)));
    };
    if (!device.isSequential() && device.size() - device.pos() > maxCompressedBytes)
        tooLarge();
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const qint64 n = device.read(chunk, sizeof chunk);
        if (n <= 0)
            break;
        bytes.append(chunk, n);
        if (bytes.size() > maxCompressedBytes)
            tooLarge();
    }
    return bytes;
}
} // namespace

const QStringList &PictureLoader::extensions()
{
    static const QStringList list{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                                  QStringLiteral("bmp"), QStringLiteral("ico")};
    return list;
}

QString PictureLoader::dialogFilter()
{
    return QStringLiteral("Pictures (*.jpg *.jpeg *.gif *.bmp *.ico);;jpeg (*.jpeg *.jpg);;gif (*.gif);;bmp (*.bmp);;"
                          "ico (*.ico)");
}

std::optional<PictureLoader::Format> PictureLoader::formatOfContent(const QByteArray &head)
{
    if (head.startsWith("BM"))
        return Format::Bmp;
    if (head.startsWith(QByteArray("\0\0\1\0", 4)))
        return Format::Ico;
    if (head.startsWith("\xFF\xD8\xFF"))
        return Format::Jpeg;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return Format::Gif;
    return std::nullopt;
}

QImage PictureLoader::decode(QIODevice &device, Format format, const QString &name, int maxSide)
{
    switch (format) {
    case Format::Bmp:
        return decodeWithQt(device, "bmp", name, maxSide);
    case Format::Ico:
        return decodeWithQt(device, "ico", name, maxSide);
    case Format::Jpeg:
        return decodeJpeg(readCompressed(device, name), name, maxSide);
    case Format::Gif:
        return decodeGif(readCompressed(device, name), name, maxSide);
    }
    fail(name, QStringLiteral("unknown format"));
}

QImage PictureLoader::decode(const QByteArray &bytes, Format format, const QString &name, int maxSide)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decode(buffer, format, name, maxSide);
}

QImage PictureLoader::load(const QString &fileName)
{
    const QString extension = extensionOf(fileName);
    const QString lower = extension.toLower();
    std::optional<Format> format;
    if (lower == QLatin1String("bmp"))
        format = Format::Bmp;
    else if (lower == QLatin1String("ico"))
        format = Format::Ico;
    else if (lower == QLatin1String("jpg") || lower == QLatin1String("jpeg"))
        format = Format::Jpeg;
    else if (lower == QLatin1String("gif"))
        format = Format::Gif;
    else if (lower == QLatin1String("wmf") || lower == QLatin1String("emf"))
        throw AppError(QStringLiteral("Cannot show %1: Windows metafiles (.%2) cannot be drawn on Linux, "
                                      "as there is no decoder for them here")
                           .arg(fileName, extension));
    else if (!extension.isEmpty())
        throw AppError(QStringLiteral("Unknown picture file extension (.%1): pictures load from .jpg, .jpeg, .gif, "
                                      ".bmp and .ico files")
                           .arg(extension));

    if (QFileInfo(fileName).isDir())
        throw AppError(QStringLiteral("Cannot open picture file %1: it is a folder").arg(fileName));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot open picture file %1: %2").arg(fileName, file.errorString()));
    if (!format) {
        format = formatOfContent(file.peek(8));
        if (!format)
            fail(fileName, QStringLiteral("it has no extension, and its content is no bitmap, icon, JPEG or GIF "
                                          "picture"));
    }
    return decode(file, *format, fileName, maxSide);
}
