#pragma once

#include <QColor>
#include <QLabel>

// A label whose text stands on a soft shadow, offset down and to the right.
// The text colour is the palette's window-text colour, so it is set as on
// any label.
class ShadowLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ShadowLabel(QWidget *parent = nullptr);

    void setShadowColour(const QColor &c);
    QColor shadowColour() const { return m_shadowColour; }
    void setShadowOffset(int pixels);
    int shadowOffset() const { return m_offset; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_shadowColour = QColor(0, 0, 0, 140);
    int m_offset = 2;
};
