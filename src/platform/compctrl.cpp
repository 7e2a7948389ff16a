#include "platform/compctrl.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Shared by every component, as the hooks of the desktop were: a mode that
// one window started is the mode of the thread. Controls and windows are
// held weakly, so one deleted in the middle of a drag is never touched.
struct Shared
{
    QList<TCompCtrl *> live; // in creation order; the last one acts
    QPointer<QWidget> activeForm;
    QPointer<QWidget> currentControl;
    QPoint lastPos;      // at the start of the mode or the last motion step
    QPoint pointer;      // the latest screen position any mouse event carried
    bool pointerKnown = false;
    bool moving = false;
    bool sizing = false;
    bool busy = false;
    bool cursorPushed = false;
};

Shared &shared()
{
    static Shared s;
    return s;
}

// Qt's own parts of a composite widget (a spin box's edit, a scroll area's
// viewport) are not controls of the window: a point over one is over the
// control that holds it. Our forms name every control they place.
bool isControl(const QWidget *w)
{
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

bool fixedControl(const QWidget *w)
{
    return w->property(TCompCtrl::tagProperty).toInt() != 0;
}

// The topmost visible and enabled control at a screen point, looked for from
// the top of the stacking order down, so a hidden or disabled control lets
// the one below it be found.
QWidget *controlAt(QWidget *parent, const QPoint &global)
{
    const QObjectList &children = parent->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *w = qobject_cast<QWidget *>(*it);
        if (!w || w->isWindow() || w->isHidden() || !w->isEnabled())
            continue;
        if (!w->rect().contains(w->mapFromGlobal(global)))
            continue;
        QWidget *inner = controlAt(w, global);
        if (inner)
            return inner;
        if (isControl(w))
            return w;
        return nullptr; // a part of the control below: that control is the answer
    }
    return nullptr;
}

bool isMouseEvent(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

} // namespace

TCompCtrl::TCompCtrl(QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{
    Shared &s = shared();
    s.live.append(this);
    s.currentControl = nullptr;
    // The application's filter sees every event of the thread before its
    // receiver does, which is what the thread hooks gave.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TCompCtrl::~TCompCtrl()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    Shared &s = shared();
    const bool wasActive = !s.live.isEmpty() && s.live.last() == this;
    s.live.removeAll(this);
    if (wasActive) {
        endMode();
        s.activeForm = nullptr;
        s.currentControl = nullptr;
    }
}

QWidget *TCompCtrl::currentControl() const
{
    return shared().currentControl.data();
}

bool TCompCtrl::moving() const
{
    return shared().moving;
}

bool TCompCtrl::sizing() const
{
    return shared().sizing;
}

bool TCompCtrl::eventFilter(QObject *watched, QEvent *event)
{
    Shared &s = shared();
    if (s.live.isEmpty() || s.live.last() != this)
        return false;
    const QEvent::Type t = event->type();
    if (isMouseEvent(t)) {
        mouseSeen(watched, event);
    } else if (t == QEvent::KeyPress || t == QEvent::KeyRelease) {
        keySeen(event);
    } else if ((t == QEvent::Hide || t == QEvent::Close || t == QEvent::WindowDeactivate) && m_owner
               && watched == m_owner->window()) {
        // The key's release may never reach a window that is gone or no
        // longer active; the mode must not outlive it with its cursor.
        endMode();
    }
    return false;
}

void TCompCtrl::mouseSeen(QObject *, QEvent *event)
{
    Shared &s = shared();
    auto *me = static_cast<QMouseEvent *>(event);
    const QPoint global = me->globalPosition().toPoint();
    QWidget *active = QApplication::activeWindow();
    s.activeForm = (m_owner && active == m_owner->window()) ? active : nullptr;

    // Every mouse event carries the pointer's place; a move reaches this
    // filter once on the window and again on each widget it is passed to,
    // always with the same screen position, so the motion below is counted
    // once: the later copies find lastPos already there.
    if (s.activeForm && !s.busy && !s.moving && !s.sizing) {
        s.busy = true;
        pickControl(global);
        s.busy = false;
    }

    if (event->type() == QEvent::MouseMove && (s.moving || s.sizing) && s.currentControl
        && !fixedControl(s.currentControl)) {
        const QPoint d = global - s.lastPos;
        QWidget *c = s.currentControl;
        if (s.moving)
            c->move(c->pos() + d);
        else
            c->resize(c->width() + d.x(), c->height() + d.y());
        s.lastPos = global;
    }
    s.pointer = global;
    s.pointerKnown = true;
}

void TCompCtrl::pickControl(const QPoint &global)
{
    Shared &s = shared();
    QWidget *form = s.activeForm;
    QWidget *candidate = nullptr;
    if (form->rect().contains(form->mapFromGlobal(global))) {
        candidate = controlAt(form, global);
        if (!candidate)
            candidate = form;
    }
    if (candidate != s.currentControl) {
        if (OnChange)
            OnChange(nullptr, candidate);
        s.currentControl = candidate;
    }
}

void TCompCtrl::keySeen(QEvent *event)
{
    Shared &s = shared();
    if (!s.activeForm)
        return;
    auto *ke = static_cast<QKeyEvent *>(event);
    const bool down = event->type() == QEvent::KeyPress;
    // The press of a key reaches this filter on the window and again on the
    // focused widget and its parents: every step below does nothing the
    // second time.
    switch (ke->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control: {
        const bool shift = ke->key() == Qt::Key_Shift;
        bool &mode = shift ? s.moving : s.sizing;
        if (down) {
            if ((shift ? m_enableMove : m_enableSize) && !s.moving && !s.sizing) {
                mode = true;
                QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
                s.cursorPushed = true;
                // Where the pointer is as far as this thread has seen it; the
                // platform's cursor position lags behind synthesised input.
                s.lastPos = s.pointerKnown ? s.pointer : QCursor::pos();
            }
        } else if (mode) {
            endMode();
        }
        break;
    }
    case Qt::Key_F12:
        if (down && m_enableFront && s.currentControl)
            s.currentControl->raise();
        break;
    default:
        break;
    }
}

void TCompCtrl::endMode()
{
    Shared &s = shared();
    s.moving = false;
    s.sizing = false;
    if (s.cursorPushed) {
        s.cursorPushed = false;
        QGuiApplication::restoreOverrideCursor();
    }
}
