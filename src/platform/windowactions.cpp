/*
 * Adds three actions to the given menu and carries them out. Always on top changes the window
 * flags. Minimise to tray hands off to TrayIcon. Roll up animates the window's fixed height
 * between its remembered height and that of its menu bar and visible tool bars. The animation pins
 * the height while it runs, and only the end of a roll down frees it and restores the remembered
 * height.
 */
#include "platform/windowactions.h"

#include "platform/trayicon.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QVariantAnimation>

WindowActions::WindowActions(QMainWindow *window, QMenu *menu, TrayIcon *tray)
    : QObject(window)
    , m_window(window)
    , m_animation(new QVariantAnimation(this))
{
    m_top = menu->addAction(tr("Always on &top"));
    m_top->setCheckable(true);
    m_top->setToolTip(tr("Always on top"));
    connect(m_top, &QAction::toggled, this, &WindowActions::setOnTop);

    m_roll = menu->addAction(tr("Roll up"));
    m_roll->setToolTip(tr("Roll up"));
    connect(m_roll, &QAction::triggered, this, &WindowActions::toggleRoll);

    m_tray = menu->addAction(tr("Minimize to System Tray"));
    m_tray->setToolTip(tr("Minimize to System Tray"));
    connect(m_tray, &QAction::triggered, tray, &TrayIcon::minimiseToTray);

    m_animation->setDuration(160);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &h) { m_window->setFixedHeight(h.toInt()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (!m_rolledUp) {
            // Rolled down again: the window may be resized freely once more.
            m_window->setMinimumHeight(0);
            m_window->setMaximumHeight(QWIDGETSIZE_MAX);
            m_window->resize(m_window->width(), m_normalHeight);
        }
    });
}

void WindowActions::setOnTop(bool on)
{
    // Qt re-creates the native window for new flags, hiding it; it must come
    // back where it was, as it was, with no handler taking it for a showing.
    const bool visible = m_window->isVisible();
    const QRect geometry = m_window->geometry();
    // The flag stays true until the function returns, across the show() below, and reverts even
    // when the function is left early.
    const QScopedValueRollback<bool> changing(m_changingFlags, true);
    m_window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) {
        m_window->setGeometry(geometry);
        m_window->show();
    }
}

void WindowActions::toggleRoll()
{
    // Stopping first lets a click during the animation turn it around; the roll down starts from
    // the current height, not from the rolled-up one.
    m_animation->stop();
    int bar = m_window->menuBar() ? m_window->menuBar()->height() : 0;
    for (QToolBar *t : m_window->findChildren<QToolBar *>())
        if (t->isVisible())
            bar += t->height();
    if (!m_rolledUp) {
        m_normalHeight = m_window->height();
        m_animation->setStartValue(m_normalHeight);
        // At least one pixel, so a window with no menu bar and no visible tool bar never gets
        // height zero. For example, a 22-pixel menu bar plus a 30-pixel tool bar rolls up to 52.
        m_animation->setEndValue(std::max(bar, 1));
        m_rolledUp = true;
        m_roll->setText(tr("Roll down"));
        m_roll->setToolTip(tr("Roll down"));
    } else {
        m_animation->setStartValue(m_window->height());
        m_animation->setEndValue(m_normalHeight);
        m_rolledUp = false;
        m_roll->setText(tr("Roll up"));
        m_roll->setToolTip(tr("Roll up"));
    }
    m_animation->start();
}
