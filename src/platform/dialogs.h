#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QWidget;

// What a font dialog gives: the font and the colour of its text.
struct FontChoice
{
    QFont font;
    QColor colour;
};

// The one way to ask the user something. The program uses the Qt dialogs;
// tests script the answers. An empty optional means the user cancelled,
// and a cancelled dialog changes nothing.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    virtual std::optional<QString> openFile(QWidget *parent, const QString &title, const QString &folder,
                                            const QString &filter) = 0;
    virtual std::optional<QString> folder(QWidget *parent, const QString &title, const QString &start) = 0;
    virtual std::optional<QColor> colour(QWidget *parent, const QColor &initial) = 0;
    virtual std::optional<FontChoice> font(QWidget *parent, const QFont &initial, const QColor &colour) = 0;
    virtual std::optional<QString> inputBox(QWidget *parent, const QString &caption, const QString &prompt,
                                            const QString &value) = 0;
    virtual void message(QWidget *parent, const QString &text) = 0;
};

class QtDialogs : public Dialogs
{
public:
    std::optional<QString> openFile(QWidget *parent, const QString &title, const QString &folder,
                                    const QString &filter) override;
    std::optional<QString> folder(QWidget *parent, const QString &title, const QString &start) override;
    std::optional<QColor> colour(QWidget *parent, const QColor &initial) override;
    std::optional<FontChoice> font(QWidget *parent, const QFont &initial, const QColor &colour) override;
    std::optional<QString> inputBox(QWidget *parent, const QString &caption, const QString &prompt,
                                    const QString &value) override;
    void message(QWidget *parent, const QString &text) override;
};

// Answers from a queue, in order: push a QString, QColor or QFont to accept
// with that value (a font dialog also takes a QVariantList of a QFont and a
// QColor; a QFont alone keeps the colour it was given), or cancel() to cancel. An empty queue cancels. Every call
// is logged as "kind: detail" (the initial colour, the prompt, the text).
class ScriptedDialogs : public Dialogs
{
public:
    void answer(const QVariant &value) { m_answers.append(value); }
    void cancel() { m_answers.append(QVariant()); }
    const QStringList &log() const { return m_log; }
    bool exhausted() const { return m_answers.isEmpty(); }
    // The folder the last file dialog was asked to start in.
    const QString &lastStartFolder() const { return m_lastStartFolder; }

    std::optional<QString> openFile(QWidget *parent, const QString &title, const QString &folder,
                                    const QString &filter) override;
    std::optional<QString> folder(QWidget *parent, const QString &title, const QString &start) override;
    std::optional<QColor> colour(QWidget *parent, const QColor &initial) override;
    std::optional<FontChoice> font(QWidget *parent, const QFont &initial, const QColor &colour) override;
    std::optional<QString> inputBox(QWidget *parent, const QString &caption, const QString &prompt,
                                    const QString &value) override;
    void message(QWidget *parent, const QString &text) override;

private:
    QVariant next(const QString &entry);
    QList<QVariant> m_answers;
    QStringList m_log;
    QString m_lastStartFolder;
};

// The seam in force; Qt's unless replaced. The caller keeps ownership.
Dialogs &dialogs();
void setDialogs(Dialogs *d);
