#pragma once

#include <QDialog>

// A window the main window shows modally and frees when it closes. Escape
// and the window manager's close both run its close handler, so what the
// window saves at closing is saved whichever way the user leaves; a save
// that fails there shows its message and the window closes all the same,
// since a window that cannot be closed would trap the user.
class ModalWindow : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

    // Escape lands here; it closes as the window manager's close does.
    void reject() override;

protected:
    // The window's own close handler (FormClose), run guarded.
    virtual void closing() {}
    void closeEvent(QCloseEvent *event) override;
};
