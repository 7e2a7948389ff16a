#pragma once

#include "customscreen/fontdescription.h"
#include "customscreen/tagexchange.h"

#include <QColor>
#include <QDialog>
#include <array>
#include <functional>

namespace Ui {
class TFormcustom2;
}

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMouseEvent;
class QTimer;
class PictureBox;
class WebView;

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
    // PopupMenucusttag1 .. 35 at index N - 1; slot 25 has none (its label
    // carries menu 23).
    std::array<QMenu *, tagSlotCount> PopupMenucusttag{};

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

    // One drag state for every movable object: labels, pictures, Button1.
    qint32 dragStartX = 0;
    qint32 dragStartY = 0;
    bool dragActive = false;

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

    // The tag picker's click: the selected line's tag for pickerSlot.
    void ListBoxtagsClick();
    // The four items of the label menus, for the slot N their menu serves.
    void Setfonttypecoloursize1Click(int n);
    void Setthetagtouse1Click(int n);
    void Setlabelbeforetag1Click(int n);
    void Setlabelaftertag1Click(int n);
    // The menu a label carries (label 25 carries menu 23).
    QMenu *labelMenu(int n) const;

    // The drag-to-move protocol, with the sender's client coordinates.
    void objectMouseDown(QWidget *sender, int x, int y);
    void objectMouseMove(QWidget *sender, int x, int y);
    void objectMouseUp(QWidget *sender);

    // Pictures, background and colour.
    void Loadimage1Click();
    void Loadimage2Click();
    void MenuItem99Click();
    void MenuItem102Click();
    void Setloadbackgroundimageofthisscreen1Click();
    void Setbackgroundcolour1Click();

    // The web panel.
    void Loadwebpageonyourharddrive1Click();
    void Loadimagefrominternetyouneedtobealreadyconnected1Click();
    void Rememberlastviewedimage1Click();
    void Refreshloadimage1Click();
    void Showwebwindow1Click();
    // The page view inside the panel, created at its first page.
    WebView *webView();

    // Label N (1..35) and picture N (1..4).
    QLabel *tagLabel(int n) const;
    PictureBox *picture(int n) const;
    QAction *reloadYes(int n) const;
    OpenDialog &pictureDialog(int n);

    // Whether every stored position, size, font and visibility was loaded;
    // a layout loaded only in part is not saved, lest design values
    // overwrite the stored ones. Later steps of the opening do not count.
    bool layoutLoaded() const { return m_layoutLoaded; }
    // The border the window has: sizeable (it scrolls) or single (fixed size).
    bool sizeable() const { return m_sizeable; }

    // The size in bytes of the entry at path, -1 when there is none.
    static qint64 fileSizeOf(const QString &path);

    // Sets a tag label's caption; labels but 24 size themselves to it.
    void setCaption(int n, const QString &caption);
    // Gives label N (or the clock, n = 0) a decoded font.
    void applyFont(int n, const FontDescription &font);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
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
    void buildLabelMenus();
    void loadImageInto(PictureBox *box, OpenDialog &dialog, const QString &section, const QString &key);
    void askLabelText(int n, bool before);
    void navigateWeb(const QString &address);
    QMenu *menuOf(QWidget *object) const;
    void writeOption(const QString &key, bool yes);
    int readIntegerInto(const QString &key, int current) const;
    void runClose();
    void reportAndGoOn(const std::function<void()> &step);
    void updateCanvasExtent();
    bool filterTagList(QEvent *event);
    QString startFolder(const QString &fileName) const;

    bool m_layoutLoaded = false;
    // The refresh's write failure was shown; shown again only after a
    // refresh that wrote everything.
    bool m_refreshFailed = false;
    std::array<QSize, 4> m_pictureDesignSize{};
    QString m_typedSearch;
    qint64 m_typedAt = 0;
    bool m_sizeable = true;
    bool m_closeHandled = false;
    WebView *m_webView = nullptr;
};
