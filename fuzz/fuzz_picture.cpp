// Picture files come from anywhere: a camera upload, a download cut short, a
// file renamed by hand. Every decoder must turn any bytes into a picture or
// an AppError, and a picture never exceeds the side and total bounds. The
// decoders run with the program's own bounds, so what an input costs here
// (time, memory against -rss_limit_mb) is what it costs the program. The first byte of
// the input picks the decoder, so each one sees every kind of input; the rest
// is the file.
#include "platform/apperror.h"
#include "platform/pictureloader.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

// Qt's readers warn on stderr about bad input; that is expected here.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    using Format = PictureLoader::Format;
    static constexpr Format formats[] = {Format::Bmp, Format::Ico, Format::Jpeg, Format::Gif};
    const Format format = formats[data[0] % 4];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        const QImage image = PictureLoader::decode(bytes, format, QStringLiteral("input"));
        if (image.isNull() || image.width() > PictureLoader::maxSide || image.height() > PictureLoader::maxSide
            || qint64(image.width()) * image.height() > PictureLoader::maxPixels)
            std::abort();
    } catch (const AppError &) {
    }
    PictureLoader::formatOfContent(bytes);
    return 0;
}
