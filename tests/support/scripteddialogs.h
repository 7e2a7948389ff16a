#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QStringList>
#include <QVariant>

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
