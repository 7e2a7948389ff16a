#include "instruments/repaintpacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

RepaintPacer::RepaintPacer(QWidget *window, int frameMs)
    : QObject(window)
    , m_window(window)
    , m_frameMs(frameMs)
{
    m_release.setSingleShot(true);
    m_release.setTimerType(Qt::PreciseTimer);
    connect(&m_release, &QTimer::timeout, this, &RepaintPacer::release);
    // The repaint request goes to the top-level widget, which paints all of
    // its children's dirty areas in one go.
    window->installEventFilter(this);
}

int RepaintPacer::frameMs() const
{
    if (m_frameMs > 0)
        return m_frameMs;
    const QScreen *screen = m_window->screen();
    const qreal hz = screen ? screen->refreshRate() : 60;
    // A screen that reports nonsense gets an ordinary 60 Hz frame.
    if (!(hz >= 20 && hz <= 500))
        return 16;
    return std::max(1, int(std::floor(1000 / hz)));
}

bool RepaintPacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest || m_releasing)
        return false;
    const int frame = frameMs();
    if (!m_sinceRepaint.isValid() || m_sinceRepaint.elapsed() >= frame) {
        m_sinceRepaint.start();
        return false;
    }
    // Held: Qt sends no further request while this one is outstanding, and
    // the one sent at the end of the frame paints all that is dirty by then.
    if (!m_release.isActive()) {
        m_release.start(int(std::max<qint64>(1, frame - m_sinceRepaint.elapsed())));
        emit repaintHeld();
    }
    return true;
}

void RepaintPacer::release()
{
    m_sinceRepaint.start();
    m_releasing = true;
    emit aboutToRepaint();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window, &request);
    m_releasing = false;
}
