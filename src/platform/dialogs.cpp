#include "dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

std::optional<QString> QtDialogs::openFile(QWidget *parent, const QString &title, const QString &folder,
                                           const QString &filter)
{
    const QString f = QFileDialog::getOpenFileName(parent, title, folder, filter);
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

std::optional<QString> QtDialogs::folder(QWidget *parent, const QString &title, const QString &start)
{
    const QString f = QFileDialog::getExistingDirectory(parent, title, start);
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

std::optional<QColor> QtDialogs::colour(QWidget *parent, const QColor &initial)
{
    const QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> QtDialogs::font(QWidget *parent, const QFont &initial)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return f;
}

std::optional<QString> QtDialogs::inputBox(QWidget *parent, const QString &caption, const QString &prompt,
                                           const QString &value)
{
    bool ok = false;
    const QString s = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return s;
}

void QtDialogs::message(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QVariant ScriptedDialogs::next(const QString &entry)
{
    m_log.append(entry);
    return m_answers.isEmpty() ? QVariant() : m_answers.takeFirst();
}

std::optional<QString> ScriptedDialogs::openFile(QWidget *, const QString &title, const QString &, const QString &)
{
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

std::optional<QFont> ScriptedDialogs::font(QWidget *, const QFont &initial)
{
    const QVariant v = next(QStringLiteral("font: ") + initial.toString());
    if (!v.isValid())
        return std::nullopt;
    return v.value<QFont>();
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
    m_log.append(QStringLiteral("message: ") + text);
}

namespace {
Dialogs *current = nullptr;
}

Dialogs &dialogs()
{
    static QtDialogs qtDialogs;
    return current ? *current : qtDialogs;
}

void setDialogs(Dialogs *d)
{
    current = d;
}
