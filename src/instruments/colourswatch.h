#pragma once

#include <QColor>
#include <QWidget>

// A swatch filled with a gradient from one colour to another, left to right;
// the two are the same colour where it only shows a colour.
class ColourSwatch : public QWidget
{
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget *parent = nullptr);

    QColor fromColor() const { return m_from; }
    QColor toColor() const { return m_to; }
    void setFromColor(const QColor &c);
    void setToColor(const QColor &c);

    QSize sizeHint() const override { return QSize(80, 20); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_from = Qt::black;
    QColor m_to = Qt::white;
};
