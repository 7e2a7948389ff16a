#include "apperror.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

AppError::AppError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

void MessageBoxErrorHandler::showError(const QString &message)
{
    if (m_showing)
        return;
    m_showing = true;
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
    m_showing = false;
}

namespace {
MessageBoxErrorHandler &defaultHandler()
{
    static MessageBoxErrorHandler handler;
    return handler;
}
ErrorHandler *currentHandler = nullptr;
} // namespace

ErrorHandler &errorHandler()
{
    return currentHandler ? *currentHandler : defaultHandler();
}

void setErrorHandler(ErrorHandler *handler)
{
    currentHandler = handler;
}

void reportError(const QString &message)
{
    errorHandler().showError(message);
}

void reportErrorLater(const QString &message)
{
    // Whatever handler is in force when the text is shown takes it.
    QTimer::singleShot(0, qApp, [message] { reportError(message); });
}
