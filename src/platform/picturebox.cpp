#include "picturebox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
}

void PictureBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    setBounds(x(), y(), width(), height());
    update();
}

void PictureBox::setAutoSize(bool on)
{
    m_autoSize = on;
    setBounds(x(), y(), width(), height());
}

void PictureBox::setBounds(int left, int top, int w, int h)
{
    if (m_autoSize) {
        w = m_picture.width();
        h = m_picture.height();
    }
    setGeometry(left, top, qMax(0, w), qMax(0, h));
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), m_picture);
}
