// Font texts come from settings files that people edit by hand and copy
// between machines. Any line must decode or raise AppError, never crash,
// and whatever decodes must encode to a text that decodes to the same font.
#include "customscreen/fonttext.h"
#include "platform/apperror.h"
#include "platform/textcodec.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

// Sizing a cell height measures the font, which needs an application.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fromWindows1252(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    FontDescription font = FontDescription::windowFont();
    try {
        StrToFont(text, font);
    } catch (const AppError &) {
        return 0;
    }
    if (font.name.size() > FontDescription::maxNameLength)
        std::abort();
    (void)font.toQFont(96);

    FontDescription again = FontDescription::windowFont();
    try {
        StrToFont(FontToStr(font), again);
    } catch (const AppError &) {
        // Only the pixels per inch can be refused, and a decoded font has good ones
        // unless the short text never reached them.
        if (font.pixelsPerInch > 0)
            std::abort();
        return 0;
    }
    if (font.pixelsPerInch <= 0)
        return 0;
    if (again.colour != font.colour || again.name != font.name || again.pitch != font.pitch
        || again.pixelsPerInch != font.pixelsPerInch || again.bold != font.bold || again.italic != font.italic
        || again.underline != font.underline || again.strikeOut != font.strikeOut)
        std::abort();
    // At 72 pixels per inch or more every point is at least a pixel, so the
    // size survives its trip through the height.
    if (font.pixelsPerInch >= 72 && std::abs(qint64(font.size())) < 1000000 && again.size() != font.size())
        std::abort();
    return 0;
}
