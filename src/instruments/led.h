#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

// A round indicator lamp with a caption beside it.
//
// The lamp goes on and off at every record while nothing else it shows
// changes, so each of its two pictures is painted once into a pixmap at the
// device's pixel ratio and shown from there until the size, the ratio, the
// font, the caption or a colour changes.
class Led : public QWidget
{
    Q_OBJECT
public:
    explicit Led(QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool on);
    QString caption() const { return m_caption; }
    void setCaption(const QString &text);
    // Colour of the caption.
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &c);
    // Colour of the lit lamp; an unlit lamp shows a dark shade of it.
    QColor ledColor() const { return m_ledColor; }
    void setLedColor(const QColor &c);

    QSize sizeHint() const override { return QSize(90, 20); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paintLamp(QPainter &p, bool lit) const;
    void invalidatePictures() { ++m_generation; }

    struct Picture {
        QPixmap pixmap;
        quint64 builtAt = 0;
    };
    Picture m_pictures[2]; // unlit, lit
    quint64 m_generation = 1;

    bool m_checked = false;
    QString m_caption;
    QColor m_fontColor = Qt::white;
    QColor m_ledColor = QColor(40, 255, 40);
};
