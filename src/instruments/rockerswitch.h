#pragma once

#include <QAbstractButton>

// A checkable rocker switch: each click toggles it; the "I" half is pressed
// in and lit while it is on, the "O" half while it is off.
class RockerSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit RockerSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(30, 50); }
    QSize minimumSizeHint() const override { return QSize(16, 26); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
