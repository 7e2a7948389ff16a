#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class QWidget;

// Lets the user rearrange the window that carries it while the program runs:
// holding Shift moves the control under the pointer with the pointer, holding
// Ctrl resizes it (the left and top edges stay), F12 brings it to the front.
// Over no control of the window the window itself is the control. A control
// whose "Tag" property is not 0 still becomes the current control and comes
// to the front, but never moves or changes size.
//
// It watches the whole application's events, as the desktop's thread hooks
// did, so the window needs no handlers of its own; it consumes nothing, so
// every control still gets each key and mouse event. The window must place
// its controls by absolute geometry: a layout would undo every move.
//
// Only the component created last acts (each lives in a modal window, so
// there is one at a time). A mode ends with its window: hiding, deactivating
// or destroying the window restores the cursor.
class TCompCtrl : public QObject
{
    Q_OBJECT
public:
    explicit TCompCtrl(QWidget *owner);
    ~TCompCtrl() override;

    bool EnableMove() const { return m_enableMove; }
    bool EnableSize() const { return m_enableSize; }
    bool EnableFront() const { return m_enableFront; }
    void setEnableMove(bool on) { m_enableMove = on; }
    void setEnableSize(bool on) { m_enableSize = on; }
    void setEnableFront(bool on) { m_enableFront = on; }

    // Called whenever the control under the pointer changes, with sender nil
    // and the new control (possibly nil).
    std::function<void(QObject *sender, QWidget *ctrl)> OnChange;

    // The control the keys act on: the one under the pointer when no mode is on.
    QWidget *currentControl() const;
    bool moving() const;
    bool sizing() const;

    // The property that marks a control as fixed.
    static constexpr const char *tagProperty = "Tag";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mouseSeen(QObject *watched, QEvent *event);
    void keySeen(QEvent *event);
    void pickControl(const QPoint &global);
    void endMode();

    QPointer<QWidget> m_owner;
    bool m_enableMove = true;
    bool m_enableSize = true;
    bool m_enableFront = true;
};
