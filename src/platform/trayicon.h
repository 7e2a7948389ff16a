#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QMenu;
class QSystemTrayIcon;
class QWidget;

// The window's icon in the system tray: minimise to it, restore with a
// double click. Where the desktop has no tray the window is minimised
// instead of hidden, so it can never be lost.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    explicit TrayIcon(QWidget *window);
    ~TrayIcon() override;

    void setIcon(const QIcon &icon);
    void setHint(const QString &hint);
    QString hint() const { return m_hint; }
    bool isVisible() const;

    static bool available();

    // Shows the icon and hides the window; without a tray, minimises it.
    // Returns whether the window went to the tray.
    bool minimiseToTray();
    // Shows the window again and takes the icon out of the tray.
    void restore();

signals:
    void quitRequested();

private:
    QWidget *m_window;
    QSystemTrayIcon *m_tray = nullptr;
    QMenu *m_menu = nullptr;
    QIcon m_icon;
    QString m_hint;
};
