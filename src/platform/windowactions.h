#pragma once

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class QVariantAnimation;
class TrayIcon;

// Window managers own the title bar on Linux, so the extra caption buttons
// (always on top, roll up, minimise to tray) live in the window's menu.
class WindowActions : public QObject
{
    Q_OBJECT
public:
    WindowActions(QMainWindow *window, QMenu *menu, TrayIcon *tray);

    QAction *alwaysOnTop() const { return m_top; }
    QAction *rollUp() const { return m_roll; }
    QAction *minimiseToTray() const { return m_tray; }
    bool isRolledUp() const { return m_rolledUp; }
    // True while a change of window flags hides and re-shows the window: the
    // hide and show events it sends are no hiding or showing by the user.
    bool changingFlags() const { return m_changingFlags; }

private:
    void setOnTop(bool on);
    void toggleRoll();

    QMainWindow *m_window;
    QAction *m_top;
    QAction *m_roll;
    QAction *m_tray;
    QVariantAnimation *m_animation;
    bool m_rolledUp = false;
    bool m_changingFlags = false;
    int m_normalHeight = 0;
};
