/*
 * Shows one image stretched to the widget's rectangle. Each setter passes its bounds through
 * setBounds, which swaps the given size for the picture's size while auto size is on (0 x 0 for a
 * null image). The paint event draws the picture, or a dashed frame when there is none and framing
 * is on.
 */
#include "platform/picturebox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
}

void PictureBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    // Re-applies the current bounds so that auto size takes the new picture's size.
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
    // Negative sizes become 0.
    setGeometry(left, top, qMax(0, w), qMax(0, h));
}

void PictureBox::setFramedWhenEmpty(bool on)
{
    m_framedWhenEmpty = on;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull()) {
        if (m_framedWhenEmpty && width() > 1 && height() > 1) {
            QPainter p(this);
            // Dark and light dashes: seen on any background colour.
            p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
            // Shrinking the rectangle by one keeps its right and bottom edges inside the widget.
            // The white dashes over the solid black line leave black in their gaps.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
            p.setPen(QPen(Qt::white, 1, Qt::DashLine));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), m_picture);
}
