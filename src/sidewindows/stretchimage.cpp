#include "sidewindows/stretchimage.h"

#include <QPainter>

StretchImage::StretchImage(QWidget *parent)
    : QWidget(parent)
{
}

void StretchImage::setPicture(const QImage &picture, bool keyed)
{
    m_picture = picture;
    m_keyed = keyed;
    rebuild();
}

void StretchImage::clearPicture()
{
    m_picture = QImage();
    m_shown = QImage();
    update();
}

void StretchImage::pictureChanged()
{
    rebuild();
}

void StretchImage::setTransparent(bool on)
{
    m_transparent = on;
    rebuild();
}

void StretchImage::rebuild()
{
    if (m_picture.isNull() || !m_keyed || !m_transparent) {
        m_shown = m_picture;
    } else {
        const QRgb key = m_picture.pixel(0, m_picture.height() - 1) | 0xff000000u;
        // 32-bit RGB is stored opaque, as ARGB: read as it is, not converted.
        const QImage source = m_picture.format() == QImage::Format_RGB32
            ? m_picture
            : m_picture.convertToFormat(QImage::Format_ARGB32);
        // The shown copy is rewritten in place when it fits: the plot is
        // handed over at every refresh, and fresh memory costs more than
        // the pixels.
        if (m_shown.size() != source.size() || m_shown.format() != QImage::Format_ARGB32 || !m_shown.isDetached())
            m_shown = QImage(source.size(), QImage::Format_ARGB32);
        // The sizes are read once: asked per pixel they cost more than the test.
        const int width = source.width();
        const int height = source.height();
        for (int y = 0; y < height; ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            auto *out = reinterpret_cast<QRgb *>(m_shown.scanLine(y));
            for (int x = 0; x < width; ++x)
                out[x] = (in[x] | 0xff000000u) == key ? 0 : in[x];
        }
    }
    update();
}

void StretchImage::paintEvent(QPaintEvent *)
{
    if (m_shown.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(rect(), m_shown);
}
