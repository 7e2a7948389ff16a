#include "platform/apperror.h"

#include "platform/screenfit.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <algorithm>

AppError::AppError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

namespace {
// A line set in by two blanks is a command for the user to copy into a
// terminal. It shows whole on one line where the screen allows: the box
// grows past the width Qt caps message boxes at, up to the screen's width.
// A command wider than that wraps (a path breaks at each "/") inside the
// box, as the paragraphs do, rather than push them off the screen; the
// break is the label's, not the text's, so a copied command holds none.
class ErrorBox : public QMessageBox
{
public:
    ErrorBox(const QString &message, QWidget *parent)
        : QMessageBox(QMessageBox::Critical, QApplication::applicationName(), message, QMessageBox::Ok, parent)
    {
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (!m_label)
            return;
        m_label->installEventFilter(this);
        int widest = 0;
        for (const QString &line : message.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("  ")))
                widest = std::max(widest, m_label->fontMetrics().horizontalAdvance(line));
        if (widest > 0) {
            m_commandWidth = widest + m_label->fontMetrics().averageCharWidth();
            m_label->setMinimumWidth(m_commandWidth);
        }
    }

protected:
    // Qt sizes the box when it shows and at each layout request, to at
    // most 800 pixels or so: it is widened again after each.
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        widen();
        // A box with no window of ours under it (one raised at start-up,
        // before the main window shows) is not given the keyboard by every
        // window manager: it asks for it, so Return answers it at once.
        activateWindow();
        raise();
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
        if (m_label) {
            if (m_commandWidth > 0) {
                // What the box needs beside the text: icon, margins, spacing.
                const int beside = l->totalMinimumSize().width() - m_label->minimumWidth();
                m_label->setMinimumWidth(std::max(0, std::min(m_commandWidth, room - beside)));
            }
            wrapInsideLongWords();
        }
        const int wanted = std::min(std::max(width(), l->totalMinimumSize().width()), room);
        // A narrower text is a taller one.
        const int high = std::max(height(), l->totalHeightForWidth(wanted));
        if (wanted == width() && high == height())
            return;
        // Grown about its centre, and kept on the screen.
        const QPoint at = pos() - QPoint((wanted - width()) / 2, 0);
        setFixedSize(wanted, high);
        move(ScreenFit::fitWindow(QRect(at, frameGeometry().size()), false).topLeft());
    }

    // Qt breaks the text anywhere, mid-word, once it is wider than Qt's
    // own cap, and otherwise lets a word longer than a line run past the
    // edge: here it breaks between words, and inside a word only where one
    // line cannot hold it. The label sets its own wrap again whenever it
    // lays its text out anew, so this follows that, for its sizes and
    // again before it paints.
    void wrapInsideLongWords()
    {
        m_label->heightForWidth(m_label->width());
        auto *document = m_label->findChild<QTextDocument *>();
        if (!document || !m_label->wordWrap())
            return;
        QTextOption option = document->defaultTextOption();
        if (option.wrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere) {
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            document->setDefaultTextOption(option);
        }
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::Paint)
            wrapInsideLongWords();
        return QMessageBox::eventFilter(watched, event);
    }

    QLabel *m_label = nullptr;
    int m_commandWidth = 0;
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
