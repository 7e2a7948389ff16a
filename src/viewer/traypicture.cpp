#include "viewer/traypicture.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

const QColor ground(114, 193, 207);
const QColor ink(0, 0, 128);

// Where the text's box starts, in picture coordinates.
const QPointF textOrigin(1, 1);

QFont baseFont(int pixelSize, int spacingPercent)
{
    // A narrow face, so that most numbers fit at the size asked for.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStretch(QFont::Condensed);
    font.setLetterSpacing(QFont::PercentageSpacing, spacingPercent);
    font.setBold(true);
    font.setPixelSize(std::max(1, pixelSize));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void prepare(QPainter &painter, int size)
{
    painter.scale(size / 16.0, size / 16.0);
    // At the picture's own size hard pixels read best; drawn finer, smooth ones.
    painter.setRenderHint(QPainter::TextAntialiasing, size > 16);
    painter.setRenderHint(QPainter::Antialiasing, size > 16);
}

void drawText(QPainter &painter, const QString &text, const QFont &font)
{
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(textOrigin, QSizeF(48, 48)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// Whether every pixel of ink the text leaves lies inside the size x size
// picture: it is drawn onto a canvas three times as wide and high, with the
// picture in the middle, exactly as the picture itself draws it.
bool inkInside(const QString &text, const QFont &font, int size)
{
    QImage canvas(3 * size, 3 * size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.translate(size, size);
        prepare(painter, size);
        drawText(painter, text, font);
    }
    for (int y = 0; y < canvas.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        const bool rowInside = y >= size && y < 2 * size;
        for (int x = 0; x < canvas.width(); ++x) {
            if (qAlpha(line[x]) != 0 && !(rowInside && x >= size && x < 2 * size))
                return false;
        }
    }
    return true;
}

} // namespace

QLine directionTick(qint64 index)
{
    static const int ticks[17][4] = {
        {8, 0, 8, 3},     {11, 0, 9, 3},   {16, 0, 13, 3},  {16, 3, 13, 6},  {16, 8, 13, 8},  {16, 13, 13, 10},
        {16, 16, 13, 13}, {12, 16, 9, 13}, {8, 16, 8, 13},  {4, 16, 7, 13},  {0, 16, 3, 13},  {0, 13, 3, 11},
        {0, 8, 3, 8},     {0, 4, 3, 6},    {0, 0, 3, 3},    {4, 0, 6, 3},    {8, 0, 8, 3},
    };
    if (index < 0 || index > 16)
        return {};
    const int *t = ticks[index];
    return QLine(t[0], t[1], t[2], t[3]);
}

QFont trayPictureFont(const TrayPicture &p, int size)
{
    // Glyphs set tighter than this run into each other at sixteen pixels, so
    // a long text ("-10.0", "120.0") gets a smaller face instead.
    const int asked = std::max(1, int(std::lround(p.pointSize * 96.0 / 72.0)));
    for (int px = asked; px > 1; --px) {
        const QFont font = baseFont(px, 90);
        if (inkInside(p.text, font, size))
            return font;
    }
    return baseFont(1, 90);
}

QImage drawTrayPicture(const TrayPicture &p, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(ground);
    QPainter painter(&image);
    prepare(painter, size);
    drawText(painter, p.text, trayPictureFont(p, size));
    if (p.tick && p.tickIndex >= 0 && p.tickIndex <= 16) {
        painter.setPen(QPen(ink, 1));
        painter.drawLine(directionTick(p.tickIndex));
    }
    return image;
}

QIcon trayPictureIcon(const TrayPicture &p, qreal devicePixelRatio)
{
    QList<qreal> ratios{1.0};
    const qreal screenRatio = std::clamp(devicePixelRatio, 1.0, 4.0);
    if (screenRatio != 1.0)
        ratios << screenRatio;
    QIcon icon;
    for (qreal ratio : ratios) {
        for (int logical : {16, 22, 24, 32}) {
            QPixmap pixmap = QPixmap::fromImage(drawTrayPicture(p, int(std::lround(logical * ratio))));
            pixmap.setDevicePixelRatio(ratio);
            icon.addPixmap(pixmap);
        }
    }
    return icon;
}
