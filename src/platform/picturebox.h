#pragma once

#include <QImage>
#include <QWidget>

// A picture control: draws its picture stretched to its size. While auto
// size is on, its size follows its picture (0 x 0 without one) at every
// change of its bounds, so a size given to it does not stick; while off, it
// keeps the size it is given. Change its bounds only through the setters
// here, so the rule holds also while it is hidden.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    // Draws a thin frame while there is no picture, so that an empty
    // control can still be seen and pointed at.
    void setFramedWhenEmpty(bool on);

    void setBounds(int left, int top, int width, int height);
    void setLeft(int left) { setBounds(left, y(), width(), height()); }
    void setTop(int top) { setBounds(x(), top, width(), height()); }
    void setWidth(int w) { setBounds(x(), y(), w, height()); }
    void setHeight(int h) { setBounds(x(), y(), width(), h); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    bool m_autoSize = true;
    bool m_framedWhenEmpty = false;
};
