/*
 * Answers each dialog call with the next scripted value and first logs one "kind: detail" line for
 * it. An invalid QVariant, whether pushed by cancel() or given by an empty queue, becomes an empty
 * optional, which reads as a cancel.
 */
#include "scripteddialogs.h"

QVariant ScriptedDialogs::next(const QString &entry)
{
    m_log.append(entry);
    // takeFirst uses up one answer per call, so the answers are matched to the dialog calls in the
    // order the calls arrive.
    return m_answers.isEmpty() ? QVariant() : m_answers.takeFirst();
}

std::optional<QString> ScriptedDialogs::openFile(QWidget *, const QString &title, const QString &folder, const QString &)
{
    // Recorded before the answer is taken, so the start folder is kept even when the dialog is
    // cancelled.
    m_lastStartFolder = folder;
    const QVariant v = next(QStringLiteral("openFile: ") + title);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

std::optional<QString> ScriptedDialogs::folder(QWidget *, const QString &title, const QString &)
{
    const QVariant v = next(QStringLiteral("folder: ") + title);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

std::optional<QColor> ScriptedDialogs::colour(QWidget *, const QColor &initial)
{
    const QVariant v = next(QStringLiteral("colour: ") + initial.name());
    if (!v.isValid())
        return std::nullopt;
    return v.value<QColor>();
}

std::optional<FontChoice> ScriptedDialogs::font(QWidget *, const QFont &initial, const QColor &colour)
{
    const QVariant v = next(QStringLiteral("font: ") + initial.toString() + QLatin1Char(' ') + colour.name());
    if (!v.isValid())
        return std::nullopt;
    // A two-item list sets both font and colour; a missing item yields a default QFont or an
    // invalid QColor, since value() on an out-of-range index gives an empty QVariant.
    if (v.typeId() == QMetaType::QVariantList) {
        const QVariantList pair = v.toList();
        return FontChoice{pair.value(0).value<QFont>(), pair.value(1).value<QColor>()};
    }
    return FontChoice{v.value<QFont>(), colour};
}

std::optional<QString> ScriptedDialogs::inputBox(QWidget *, const QString &, const QString &prompt,
                                                 const QString &)
{
    const QVariant v = next(QStringLiteral("inputBox: ") + prompt);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

void ScriptedDialogs::message(QWidget *, const QString &text)
{
    // Messages take no answer from the queue, so they never shift the scripted order for the
    // dialogs that follow.
    m_log.append(QStringLiteral("message: ") + text);
}
