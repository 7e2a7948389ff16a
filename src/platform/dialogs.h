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

// The seam in force; Qt's unless replaced. The caller keeps ownership.
Dialogs &dialogs();
void setDialogs(Dialogs *d);
