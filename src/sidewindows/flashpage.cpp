/*
 * Builds and writes an HTML page embedding a Flash movie by its file name, encoded in Windows-1252
 * with CRLF line ends. flashPageText escapes the movie name so it can sit inside attribute values.
 * flashPage places the escaped name in four attributes of the OBJECT and EMBED markup.
 * writeFlashPage splits the page path at its last slash into folder and name for the checked
 * writer.
 */
#include "sidewindows/flashpage.h"

#include "platform/apperror.h"
#include "platform/checkedwrite.h"
#include "platform/textcodec.h"
#include "platform/textfiles.h"

#include <QStringList>

namespace {
// The player's vendor addresses are not ours to name; neutral addresses of
// the same kind keep the page's shape (the movie cannot play on Linux anyway).
const char cabinetAddress[] = "http://download.example.com/pub/shockwave/cabs/flash/swflash.cab";
const char downloadPage[] = "http://www.example.com/go/getflashplayer";

// A character counts as encodable when toWindows1252 gives something other than "?" for it; "?"
// itself must be allowed first, and anything above U+FFFF never is.
bool inCodePage(char32_t c)
{
    if (c > 0xFFFF)
        return false;
    const QString one{QChar(char16_t(c))};
    return c == U'?' || toWindows1252(one) != "?";
}
} // namespace

QString flashPageText(const QString &movieFile)
{
    QString out;
    out.reserve(movieFile.size());
    // Working on code points makes a character above U+FFFF one reference, e.g. U+1F600 becomes
    // "&#128512;", not two half characters.
    for (const char32_t c : movieFile.toUcs4()) {
        switch (c) {
        case U'"':
            out += QLatin1String("&quot;");
            break;
        case U'<':
            out += QLatin1String("&lt;");
            break;
        case U'>':
            out += QLatin1String("&gt;");
            break;
        case U'&':
            out += QLatin1String("&amp;");
            break;
        default:
            // Control characters, DEL and characters outside the code page become decimal
            // references, e.g. U+0394 becomes "&#916;".
            if (c < 0x20 || c == 0x7F || !inCodePage(c))
                out += QStringLiteral("&#%1;").arg(uint(c));
            else
                out += QChar(char16_t(c));
        }
    }
    return out;
}

QByteArray flashPage(const QString &movieFile)
{
    const QString f = flashPageText(movieFile);
    const QStringList lines = {
        QStringLiteral("<HTML>"),
        QStringLiteral("<OBJECT classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\""),
        QStringLiteral("codebase=\"%1#version=6,0,0,0\"").arg(QLatin1String(cabinetAddress)),
        QStringLiteral("WIDTH=\"320\" HEIGHT=\"240\" id=\"") + f + QStringLiteral("\" ALIGN=\"\">"),
        QStringLiteral("<PARAM NAME=movie VALUE=\"") + f + QStringLiteral("\">"),
        QStringLiteral("<PARAM NAME=quality VALUE=high>"),
        QStringLiteral("<PARAM NAME=LOOP VALUE=\"false\"><PARAM NAME=bgcolor VALUE=#ffffff>"),
        QStringLiteral("<EMBED src=\"") + f + QStringLiteral("\" quality=high bgcolor=#ffffff"),
        QStringLiteral("WIDTH=\"320\" HEIGHT=\"240\" NAME=\"") + f + QStringLiteral("\" ALIGN=\"\""),
        QStringLiteral("TYPE=\"application/x-shockwave-flash\" PLUGINSPAGE=\"%1\">").arg(QLatin1String(downloadPage)),
        QStringLiteral("</EMBED>"),
        QStringLiteral("</OBJECT>"),
        QStringLiteral("</HTML>"),
    };
    QByteArray page;
    for (const QString &line : lines)
        page += toWindows1252(line) + "\r\n";
    return page;
}

void writeFlashPage(const QString &pageFile, const QString &movieFile)
{
    // "C:/a/p.htm" gives folder "C:/a/" and name "p.htm"; with no slash, cut is 0, the folder is
    // empty and the whole path is the name.
    const qsizetype cut = pageFile.lastIndexOf(QLatin1Char('/')) + 1;
    writeFileChecked(pageFile.left(cut), pageFile.mid(cut), flashPage(movieFile));
}
