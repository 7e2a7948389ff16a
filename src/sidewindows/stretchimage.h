#pragma once

#include <QImage>
#include <QWidget>

// A picture drawn stretched to the control's size. A transparent bitmap
// leaves out the colour of its bottom-left pixel, so a plot's grey corners
// or a map's plain background let what lies below show through; other
// formats keep their own transparency, if any.
class StretchImage : public QWidget
{
    Q_OBJECT
public:
    explicit StretchImage(QWidget *parent = nullptr);

    // keyed: leave out the bottom-left pixel's colour (a bitmap).
    void setPicture(const QImage &picture, bool keyed);
    void clearPicture();
    const QImage &picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }
    // The picture has been drawn into since it was set.
    void pictureChanged();

    void setTransparent(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    QImage m_picture;
    QImage m_shown;
    bool m_keyed = false;
    bool m_transparent = true;
};
