#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

// Lets a window repaint at most once per display frame, however often its
// widgets ask. Qt already merges the update() calls made within one pass of
// the event loop into one repaint; but when every datagram arrives in a pass
// of its own, each one repaints the window, so a flood of records costs a
// repaint per record. The pacer holds a repaint that comes sooner than one
// frame after the last and releases it at the frame's end; everything that
// became dirty in between is painted then, once. A repaint that comes later
// than that goes through at once, so a record every few seconds is shown
// without delay, and an idle window has no timer running.
class RepaintPacer : public QObject
{
    Q_OBJECT
public:
    // frameMs 0 takes the frame from the refresh rate of the window's screen.
    explicit RepaintPacer(QWidget *window, int frameMs = 0);

    int frameMs() const;

signals:
    // A repaint is being held until the frame's end.
    void repaintHeld();
    // The held repaint goes out now: what changes here is painted with it.
    void aboutToRepaint();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();

    QWidget *m_window;
    int m_frameMs;
    QElapsedTimer m_sinceRepaint;
    QTimer m_release;
    bool m_releasing = false;
};
