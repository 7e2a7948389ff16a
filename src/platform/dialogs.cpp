/*
 * Carries out the Dialogs seam with Qt's own dialogs, and keeps the seam that dialogs() hands out.
 * Every asking method turns the Qt dialog's way of showing a cancel (an empty name, an invalid
 * colour, a false flag, a rejected box) into an empty optional. The font dialog is put together
 * here: Qt's font widget, a colour button and OK/Cancel buttons in one modal box. setDialogs()
 * swaps in a replacement, and a null pointer brings back the Qt dialogs.
 */
#include "platform/dialogs.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

std::optional<QString> QtDialogs::openFile(QWidget *parent, const QString &title, const QString &folder,
                                           const QString &filter)
{
    const QString f = QFileDialog::getOpenFileName(parent, title, folder, filter);
    // The static dialog gives an empty name on cancel, so an empty string never comes back as a
    // chosen file.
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
    // getColor gives an invalid colour when the user cancels.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

namespace {
void showColour(QPushButton *button, const QColor &c)
{
    // A 32 by 14 pixel swatch, shown as the button's icon at its own size.
    QPixmap swatch(32, 14);
    swatch.fill(c);
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
}
} // namespace

// Qt's font dialog has no colour: it sits in a dialog of ours beside a
// colour button, as the platform's font dialog offers both.
std::optional<FontChoice> QtDialogs::font(QWidget *parent, const QFont &initial, const QColor &colour)
{
    QDialog box(parent);
    box.setWindowTitle(QStringLiteral("Font"));
    auto *layout = new QVBoxLayout(&box);
    // Qt's dialog picks a face's first style when the font names none, an
    // oblique one for some faces; name the style that matches the font.
    QFont start = initial;
    QString match;
    // Of all styles that match the italic and weight, the one with the shortest name wins.
    for (const QString &style : QFontDatabase::styles(initial.family()))
        if (QFontDatabase::italic(initial.family(), style) == initial.italic()
            && QFontDatabase::weight(initial.family(), style) == initial.weight()
            && (match.isEmpty() || style.size() < match.size()))
            match = style;
    if (!match.isEmpty())
        start.setStyleName(match);
    auto *fonts = new QFontDialog(start, &box);
    // The box supplies OK and Cancel. A native dialog would be its own window, not a widget that
    // can sit in the layout.
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // Qt::Widget embeds the dialog in the box instead of giving it a window of its own.
    fonts->setWindowFlags(Qt::Widget);
    layout->addWidget(fonts);
    // A font with no valid colour starts the button at black.
    QColor chosen = colour.isValid() ? colour : QColor(Qt::black);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Colour:"), &box));
    auto *colourButton = new QPushButton(&box);
    showColour(colourButton, chosen);
    row->addWidget(colourButton);
    row->addStretch();
    layout->addLayout(row);
    // The lambda captures locals by reference; its connection is bound to box, which dies with
    // them.
    QObject::connect(colourButton, &QPushButton::clicked, &box, [&] {
        const QColor c = QColorDialog::getColor(chosen, &box);
        if (c.isValid()) {
            chosen = c;
            showColour(colourButton, c);
        }
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(buttons);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    // fonts is a child of box and still lives here, after exec returns.
    return FontChoice{fonts->currentFont(), chosen};
}

std::optional<QString> QtDialogs::inputBox(QWidget *parent, const QString &caption, const QString &prompt,
                                           const QString &value)
{
    bool ok = false;
    // ok tells a cancel apart from an accepted empty text, which comes back as an empty string.
    const QString s = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return s;
}

void QtDialogs::message(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok, parent);
    // Plain text, so markup characters in the message show as written.
    box.setTextFormat(Qt::PlainText);
    box.exec();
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
    // The pointer is not owned; nullptr brings back the static Qt dialogs.
    current = d;
}
