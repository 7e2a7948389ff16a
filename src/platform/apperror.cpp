#include "platform/apperror.h"

#include "platform/screenfit.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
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
// terminal. It must show whole, on one line (a path breaks at each "/", and
// a copied command must hold no line break), however long the program's
// path: the box grows past the width Qt caps message boxes at, up to the
// screen's width, and its text can be selected and copied.
class ErrorBox : public QMessageBox
{
public:
    ErrorBox(const QString &message, QWidget *parent)
        : QMessageBox(QMessageBox::Critical, QApplication::applicationName(), message, QMessageBox::Ok, parent)
    {
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (!label)
            return;
        int widest = 0;
        for (const QString &line : message.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("  ")))
                widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        if (widest > 0)
            label->setMinimumWidth(widest + label->fontMetrics().averageCharWidth());
    }

protected:
    // Qt sizes the box when it shows and at each layout request, to at
    // most 800 pixels or so: it is widened again after each.
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        widen();
    }
    bool event(QEvent *event) override
    {
        const bool done = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest)
            widen();
        return done;
    }

private:
    void widen()
    {
        QLayout *l = layout();
        if (!l)
            return;
        const int frame = frameGeometry().width() - width();
        const int room = screen() ? screen()->availableGeometry().width() - frame : width();
        const int wanted = std::min(l->totalMinimumSize().width(), room);
        if (wanted <= width())
            return;
        // Grown about its centre, and kept on the screen.
        const QPoint at = pos() - QPoint((wanted - width()) / 2, 0);
        setFixedSize(wanted, std::max(height(), l->totalHeightForWidth(wanted)));
        move(ScreenFit::fitWindow(QRect(at, frameGeometry().size()), false).topLeft());
    }
};
} // namespace

void MessageBoxErrorHandler::showError(const QString &message)
{
    if (m_showing)
        return;
    m_showing = true;
    ErrorBox box(message, QApplication::activeWindow());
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
