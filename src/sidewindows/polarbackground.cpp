/*
 * Draws the lightning plot's background into an image and encodes any image as a 16-bit Windows
 * bitmap. The two functions share no state: the bitmap writer takes whatever image it is given and
 * converts it to 32-bit RGB first.
 */
#include "sidewindows/polarbackground.h"

#include "platform/designfont.h"

#include <QPainter>
#include <QtEndian>
#include <cmath>

QImage polarBackground()
{
    constexpr int side = 396;
    constexpr double radius = 196;
    const QPointF centre(197, 198);
    const QColor grey(192, 192, 192);
    const QColor green(0, 128, 0);

    QImage image(side, side, QImage::Format_RGB32);
    image.fill(grey);
    QPainter p(&image);
    // Without antialiasing every pixel is exactly grey, black, green or white, with no blended
    // shade at the disc's edge.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(centre, radius, radius);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(green, 1));
    // Outermost first: ring 6 has radius 196, ring 1 has round(32.67) = 33.
    for (int ring = 6; ring >= 1; --ring) {
        // E.g. ring 4: 196 * 4 / 6 = 130.67, drawn at 131.
        const double r = std::round(radius * ring / 6);
        p.drawEllipse(centre, r, r);
    }
    for (int deg = 0; deg < 360; deg += 30) {
        // Bearing 0 points up: sin 0 = 0 and -cos 0 = -1, so the spoke ends at (197, 2).
        const double a = deg * M_PI / 180;
        p.drawLine(centre, centre + QPointF(radius * std::sin(a), -radius * std::cos(a)));
    }

    p.setPen(Qt::white);
    p.setFont(designFont(QStringLiteral("Arial"), 10));
    const QFontMetrics fm(p.font());
    // Labels run from 30 to 360, so the top reads 360 rather than 0.
    for (int deg = 30; deg <= 360; deg += 30) {
        const double a = deg * M_PI / 180;
        const QString text = QString::number(deg);
        // Just inside the rim, so the label stays on the black disc.
        const QPointF at = centre + QPointF((radius - 12) * std::sin(a), -(radius - 12) * std::cos(a));
        // A box of the text's width and height centred on the point, so the label sits centred on
        // it.
        const QRectF box(at.x() - fm.horizontalAdvance(text) / 2.0, at.y() - fm.height() / 2.0,
                         fm.horizontalAdvance(text), fm.height());
        p.drawText(box, Qt::AlignCenter, text);
    }
    // Label i sits on ring 6 - i: i = 1 puts 75° on the ring of radius 163, i = 5 puts 15° on the
    // ring of radius 33, just right of the top spoke and one pixel below the ring.
    for (int i = 1; i <= 5; ++i) {
        const double r = std::round(radius * (6 - i) / 6);
        const QString text = QString::number(90 - 15 * i) + QChar(0xB0);
        p.drawText(QPointF(centre.x() + 3, centre.y() - r + fm.ascent() + 1), text);
    }
    p.end();
    return image;
}

QByteArray windowsBitmap555(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Two bytes a pixel, each row padded to a multiple of four: 396 pixels give 792 bytes, 3
    // pixels would give 8.
    const int rowBytes = (w * 2 + 3) & ~3;
    const quint32 dataSize = quint32(rowBytes) * quint32(h);
    const quint32 headerSize = 14 + 40;

    // Zero-filled, so row padding and every header field not set below stay zero; 396 x 396 gives
    // 54 + 313632 = 313686 bytes.
    QByteArray out(int(headerSize + dataSize), '\0');
    uchar *d = reinterpret_cast<uchar *>(out.data());
    d[0] = 'B';
    d[1] = 'M';
    qToLittleEndian<quint32>(headerSize + dataSize, d + 2);
    qToLittleEndian<quint32>(headerSize, d + 10);
    qToLittleEndian<quint32>(40, d + 14);
    qToLittleEndian<qint32>(w, d + 18);
    qToLittleEndian<qint32>(h, d + 22); // positive: bottom-up rows
    qToLittleEndian<quint16>(1, d + 26);
    qToLittleEndian<quint16>(16, d + 28);
    qToLittleEndian<quint32>(0, d + 30); // BI_RGB: at 16 bits that means 5-5-5
    qToLittleEndian<quint32>(dataSize, d + 34);
    qToLittleEndian<qint32>(3780, d + 38); // 96 dpi
    qToLittleEndian<qint32>(3780, d + 42);

    uchar *pixels = d + headerSize;
    for (int y = 0; y < h; ++y) {
        // File row y takes image row h - 1 - y, so the file's first row holds the image's bottom.
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(h - 1 - y));
        uchar *row = pixels + qsizetype(y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            // The top five bits of each channel; grey 192 gives 24 for each, so 24576 + 768 + 24 =
            // 25368. Alpha is dropped.
            const quint16 v = quint16(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3));
            qToLittleEndian<quint16>(v, row + 2 * x);
        }
    }
    return out;
}
