#include "platform/apperror.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <algorithm>

AppError::AppError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

namespace {
// A line set in by two blanks is a command for the user to copy into a
// terminal: the box is made wide enough that it never wraps inside it (a
// path breaks at each "/"), so a copied command holds no line break.
void keepCommandsWhole(QMessageBox &box, const QString &message)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return;
    int widest = 0;
    for (const QString &line : message.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("  ")))
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    if (widest > 0)
        label->setMinimumWidth(widest + label->fontMetrics().averageCharWidth());
}
} // namespace

void MessageBoxErrorHandler::showError(const QString &message)
{
    if (m_showing)
        return;
    m_showing = true;
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    keepCommandsWhole(box, message);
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
