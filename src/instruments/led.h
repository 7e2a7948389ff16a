#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A round indicator lamp with a caption beside it.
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

private:
    void paintLamp(QPainter &p, bool lit) const;

    bool m_checked = false;
    QString m_caption;
    QColor m_fontColor = Qt::white;
    QColor m_ledColor = QColor(40, 255, 40);
};
