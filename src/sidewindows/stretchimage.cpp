#include "stretchimage.h"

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
        m_shown = m_picture.convertToFormat(QImage::Format_ARGB32);
        // The sizes are read once: asked per pixel they cost more than the
        // test, and the plot is handed over at every refresh.
        const int width = m_shown.width();
        const int height = m_shown.height();
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(m_shown.scanLine(y));
            for (int x = 0; x < width; ++x)
                if ((line[x] | 0xff000000u) == key)
                    line[x] = 0;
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
