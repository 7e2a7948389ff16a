#include "customscreen/fontdescription.h"

#include "platform/designfont.h"
#include "platform/numbers.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace {
// The window-text system colour as settings files written on Windows carry
// it: top byte 0xFF, index 8 in the low byte.
constexpr int windowTextColour = -16777208;

// Pixel sizes past this are refused by some font engines and useless on a
// screen; a stored height beyond it is drawn at this size.
constexpr int largestPixelSize = 2048;

// num / den to the nearest integer, halves to the even neighbour, computed
// exactly: through a double, large heights could land a hair off a half.
qint64 divideRounded(qint64 num, qint64 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    qint64 q = num / den;
    qint64 r = num % den;
    if (r < 0) {
        q -= 1;
        r += den;
    }
    if (2 * r > den || (2 * r == den && (q & 1)))
        q += 1;
    return q;
}

int clampToInt(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The desktop's fixed font when it really is fixed pitch, else the first
// installed face that is. Left to itself, fontconfig answers an unknown
// family with a TypeWriter hint by the desktop's default face on many
// machines (Droid or Noto fallbacks), and columns lined up with blanks fall
// apart.
QString fixedPitchFace()
{
    const QFontInfo desktop(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (desktop.fixedPitch())
        return desktop.family();
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family) && QFontDatabase::isFixedPitch(family))
            return family;
    return desktop.family();
}

// The face a stored name is drawn in: itself when installed; a missing face
// keeps its pitch, the faces our windows' designs name take their stand-ins,
// and any other face the design's sans face.
QString drawnFace(const QString &name, bool fixedPitch)
{
    if (QFontDatabase::hasFamily(name))
        return name;
    if (fixedPitch)
        return fixedPitchFace();
    const QString standIn = installedFace(name);
    if (standIn != name && QFontDatabase::hasFamily(standIn))
        return standIn;
    return installedFace(QStringLiteral("MS Sans Serif"));
}
} // namespace

FontDescription FontDescription::windowFont()
{
    FontDescription f;
    f.colour = windowTextColour;
    f.height = -11;
    f.name = QStringLiteral("MS Sans Serif");
    return f;
}

int FontDescription::size() const
{
    if (pixelsPerInch == 0)
        return 0;
    return clampToInt(-divideRounded(qint64(height) * 72, pixelsPerInch));
}

void FontDescription::setSize(int points)
{
    height = clampToInt(-divideRounded(qint64(points) * pixelsPerInch, 72));
}

void FontDescription::setName(const QString &newName)
{
    if (!newName.isEmpty())
        name = newName.left(maxNameLength);
}

int FontDescription::heightAt(int labelPixelsPerInch) const
{
    if (labelPixelsPerInch == pixelsPerInch)
        return height;
    return clampToInt(-divideRounded(qint64(size()) * labelPixelsPerInch, 72));
}

QFont FontDescription::toQFont(int labelPixelsPerInch) const
{
    QFont f;
    // Most stored faces are Windows ones that are not installed here.
    f.setFamily(drawnFace(name, pitch == 2));
    f.setStyleHint(pitch == 2 ? QFont::TypeWriter : QFont::SansSerif);
    f.setFixedPitch(pitch == 2);
    const int h = heightAt(labelPixelsPerInch);
    if (h < 0) {
        f.setPixelSize(int(std::min<qint64>(-qint64(h), largestPixelSize)));
    } else if (h > 0) {
        // A positive height is the cell height (ascent plus descent); Qt sizes
        // by the character height, so take the largest size whose cell fits.
        const int cell = std::min(h, largestPixelSize);
        f.setPixelSize(cell);
        const int got = QFontMetrics(f).height();
        int px = got > 0 ? std::max(1, int(qint64(cell) * cell / got)) : cell;
        f.setPixelSize(px);
        while (px > 1 && QFontMetrics(f).height() > cell)
            f.setPixelSize(--px);
    }
    // Height 0 asks for the face's default size: Qt's default stands in.
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    return f;
}

FontDescription FontDescription::fromQFont(const QFont &font, int colour, int pixelsPerInch)
{
    FontDescription d;
    d.colour = colour;
    d.pixelsPerInch = pixelsPerInch;
    if (font.pixelSize() > 0)
        d.height = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        d.height = clampToInt(-roundHalfEven(font.pointSizeF() * pixelsPerInch / 72.0));
    d.setName(font.family());
    d.pitch = font.fixedPitch() ? 2 : 0;
    d.bold = font.bold();
    d.italic = font.italic();
    d.underline = font.underline();
    d.strikeOut = font.strikeOut();
    return d;
}
