#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

// The one exception type of the program: strict conversions, checked file
// operations and refused settings writes all raise it with the exact text
// the user is shown.
class AppError : public std::exception
{
public:
    explicit AppError(QString message);
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Where error texts go once a handler has been ended by one.
class ErrorHandler
{
public:
    virtual ~ErrorHandler() = default;
    virtual void showError(const QString &message) = 0;
};

// Shows one modal message box at a time. Timers keep firing while a box is
// open; an error raised meanwhile is dropped rather than stacked on top,
// so a failing 2.5 s tick cannot bury the desktop in boxes.
class MessageBoxErrorHandler : public ErrorHandler
{
public:
    void showError(const QString &message) override;

private:
    bool m_showing = false;
};

// Collects the texts for tests.
class RecordingErrorHandler : public ErrorHandler
{
public:
    void showError(const QString &message) override { messages.append(message); }
    QStringList messages;
};

// The handler in force; the message-box one unless replaced.
ErrorHandler &errorHandler();
// Installs a handler (nullptr restores the message-box one). The caller keeps ownership.
void setErrorHandler(ErrorHandler *handler);
// Hands a text to the handler in force.
void reportError(const QString &message);
// Hands a text to the handler in force once control is back in the event
// loop. For handlers that run inside a read loop (a socket's datagrams): a
// modal box opened there would hold back everything the loop has not read
// yet until the user clicks OK, while from the event loop the box runs its
// own loop in which reception goes on.
void reportErrorLater(const QString &message);

// Runs an event handler so that no exception crosses the event loop: what
// the handler did before the error stays done and the text is shown.
template<typename F>
void guarded(F &&f)
{
    try {
        f();
    } catch (const AppError &e) {
        reportError(e.message());
    } catch (const std::exception &e) {
        reportError(QString::fromLocal8Bit(e.what()));
    }
}

// As guarded, but the text is shown later (reportErrorLater).
template<typename F>
void guardedLater(F &&f)
{
    try {
        f();
    } catch (const AppError &e) {
        reportErrorLater(e.message());
    } catch (const std::exception &e) {
        reportErrorLater(QString::fromLocal8Bit(e.what()));
    }
}

// Wraps a slot body so it runs guarded: connect(x, &X::sig, this, guard(this, &T::handler)).
template<typename T, typename... Args>
auto guard(T *obj, void (T::*method)(Args...))
{
    return [obj, method](Args... args) { guarded([&] { (obj->*method)(args...); }); };
}
