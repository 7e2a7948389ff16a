#include "traypicture.h"

#include <QFont>
#include <QPainter>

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

QImage drawTrayPicture(const TrayPicture &p, int size)
{
    const QColor ground(114, 193, 207);
    const QColor ink(0, 0, 128);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.scale(size / 16.0, size / 16.0);
    // At the picture's own size hard pixels read best; scaled up, smooth ones.
    painter.setRenderHint(QPainter::TextAntialiasing, size > 16);
    painter.setRenderHint(QPainter::Antialiasing, size > 16);
    // A narrow face: "21.0" has to fit sixteen pixels.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStretch(QFont::Condensed);
    font.setLetterSpacing(QFont::PercentageSpacing, 90);
    font.setBold(true);
    font.setPixelSize(qMax(1, qRound(p.pointSize * 96.0 / 72.0)));
    font.setHintingPreference(QFont::PreferFullHinting);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(1, 1, 30, 30), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, p.text);
    if (p.tick && p.tickIndex >= 0 && p.tickIndex <= 16) {
        painter.setPen(QPen(ink, 1));
        painter.drawLine(directionTick(p.tickIndex));
    }
    return image;
}
