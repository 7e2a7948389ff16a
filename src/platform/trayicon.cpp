/*
 * Wraps a QSystemTrayIcon that is built only on the first minimiseToTray(). Until then setIcon and
 * setHint only store their values, and minimiseToTray copies them onto the tray each time it shows
 * it. The tray menu's Restore and a double click both lead to restore(), which shows the window
 * and hides the icon again. Exit only emits quitRequested.
 */
#include "platform/trayicon.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

TrayIcon::TrayIcon(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

TrayIcon::~TrayIcon()
{
    // The menu is made without a parent, so the QObject tree never frees it; this delete does.
    delete m_menu;
}

bool TrayIcon::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::setIcon(const QIcon &icon)
{
    m_icon = icon;
    if (m_tray)
        m_tray->setIcon(icon);
}

void TrayIcon::setHint(const QString &hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    if (m_tray)
        m_tray->setToolTip(hint);
}

bool TrayIcon::isVisible() const
{
    return m_tray && m_tray->isVisible();
}

bool TrayIcon::minimiseToTray()
{
    if (!available()) {
        m_window->showMinimized();
        return false;
    }
    // Created on first use: most sessions never go to the tray.
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(this);
        m_menu = new QMenu;
        m_menu->addAction(tr("&Restore"), this, &TrayIcon::restore);
        m_menu->addSeparator();
        m_menu->addAction(tr("E&xit"), this, &TrayIcon::quitRequested);
        m_tray->setContextMenu(m_menu);
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::DoubleClick)
                restore();
        });
    }
    // With no icon set, the tray shows the window's own icon.
    m_tray->setIcon(m_icon.isNull() ? m_window->windowIcon() : m_icon);
    m_tray->setToolTip(m_hint);
    m_tray->show();
    m_window->hide();
    return true;
}

void TrayIcon::restore()
{
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    if (m_tray)
        m_tray->hide();
}
