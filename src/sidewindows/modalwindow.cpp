#include "sidewindows/modalwindow.h"

#include "platform/apperror.h"

#include <QCloseEvent>

void ModalWindow::reject()
{
    close();
}

void ModalWindow::closeEvent(QCloseEvent *event)
{
    guarded([this] { closing(); });
    // Not QDialog's own: it would call reject() again, which closes.
    event->accept();
}
