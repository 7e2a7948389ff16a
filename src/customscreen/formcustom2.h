#pragma once

#include "customscreen/fontdescription.h"
#include "customscreen/tagexchange.h"

#include <QColor>
#include <QDialog>
#include <array>

namespace Ui {
class TFormcustom2;
}

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTimer;
class PictureBox;

// Holds the file a picture was loaded from, as the pictures' open dialogs do.
struct OpenDialog
{
    QString FileName;
};

// Holds a font for a label's font item.
struct FontDialog
{
    FontDescription Font;
};

// The custom screen: 35 tag labels whose values the station program
// supplies through the tag exchange, four pictures, a background, a clock
// and a web panel, laid out by the user. Built afresh from the settings at
// every opening; its layout is saved when it closes.
class TFormcustom2 : public QDialog
{
    Q_OBJECT
public:
    explicit TFormcustom2(QWidget *parent = nullptr);
    ~TFormcustom2() override;

    Ui::TFormcustom2 *ui;

    QTimer *Timer2;
    QTimer *Timer3;

    QMenu *PopupMenuweb;
    QMenu *PopupMenuweb2;
    std::array<QMenu *, 4> PopupMenuimage{};

    // "Show scroll bars", "Auto load/refresh" and the four pictures'
    // "Re load image each screen update": radio items.
    QAction *Yes1, *No1, *Yes2, *No2;
    QAction *Yes7, *No5, *Yes8, *No6, *Yes9, *no9, *Yes11, *No7;
    QAction *Savesettingsnow1;

    OpenDialog OpenDialog1, OpenDialog2, OpenDialog3, OpenDialog4, OpenDialog5, OpenDialog6;
    QColor ColorDialogback;
    std::array<FontDialog, tagSlotCount> FontDialogcusttag;
    // The scratch font of the font-text decoder (the hidden Labeltempfont's).
    FontDescription tempFont = FontDescription::windowFont();
    // Each tag label's font as stored, colour and pixels per inch included.
    std::array<FontDescription, tagSlotCount> labelFonts;
    FontDescription clockFont;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void Savesettingsnow1Click();
    void BitBtn1Click();
    void Button1Click();
    void Timer2Timer();
    void Timer3Timer();
    void customnow();

    // Label N (1..35) and picture N (1..4).
    QLabel *tagLabel(int n) const;
    PictureBox *picture(int n) const;
    QAction *reloadYes(int n) const;
    OpenDialog &pictureDialog(int n);

    // Whether the creation ran to its end; a layout loaded only in part is not saved.
    bool creationComplete() const { return m_creationComplete; }
    // The border the window has: sizeable (it scrolls) or single (fixed size).
    bool sizeable() const { return m_sizeable; }

    // The size in bytes of the entry at path, -1 when there is none.
    static qint64 fileSizeOf(const QString &path);

    // Sets a tag label's caption; labels but 24 size themselves to it.
    void setCaption(int n, const QString &caption);
    // Gives label N (or the clock, n = 0) a decoded font.
    void applyFont(int n, const FontDescription &font);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildMenus();
    void setBorderSizeable(bool on);
    void setWindowBounds(int left, int top, int width, int height);
    void placeOnScreen();
    void applyWebVisibility();
    void loadPictureQuietly(PictureBox *box, const QString &path);
    void writeOption(const QString &key, bool yes);
    int readIntegerInto(const QString &key, int current) const;
    void runClose();

    bool m_creationComplete = false;
    bool m_sizeable = true;
    bool m_closeHandled = false;
};
