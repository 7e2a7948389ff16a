#pragma once

#include "customscreen/fontdescription.h"
#include "customscreen/tagexchange.h"

#include <QRect>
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // Tests reach the window's inner state through this one accessor
    // (tests/support/customaccess.h), not through public members.
    friend struct TFormcustom2TestAccess;

    // --- The layout's controls ---

    Ui::TFormcustom2 *ui;

    // The refresh of tags and pictures, every 5 s.
    QTimer *Timer3;

    // The screen's own menu (right click on the screen or the web panel),
    // the menu of the web panel's "Move the web page" button, and the four
    // pictures' menus.
    QMenu *PopupMenuweb;
    QMenu *PopupMenuweb2;
    std::array<QMenu *, 4> PopupMenuimage{};
    // The menu a label carries (label 25 carries menu 23).
    QMenu *labelMenu(int n) const;

    // "Show scroll bars", "Auto load/refresh" and the four pictures'
    // "Re load image each screen update": radio items.
    QAction *Yes1, *No1, *Yes2, *No2;
    QAction *Yes7, *No5, *Yes8, *No6, *Yes9, *no9, *Yes11, *No7;
    QAction *Savesettingsnow1;

    // Label N (1..35) and picture N (1..4).
    QLabel *tagLabel(int n) const;
    PictureBox *picture(int n) const;
    QAction *reloadYes(int n) const;

    // --- The window's state ---

    OpenDialog OpenDialog1, OpenDialog2, OpenDialog3, OpenDialog4, OpenDialog5, OpenDialog6;
    OpenDialog &pictureDialog(int n);
    std::array<FontDialog, tagSlotCount> FontDialogcusttag;

    // One drag state for every movable object: labels, pictures, Button1.
    bool dragActive = false;

    // Whether every stored position, size, font and visibility was loaded;
    // a layout loaded only in part is not saved, lest design values
    // overwrite the stored ones. Later steps of the opening do not count.
    bool layoutLoaded() const { return m_layoutLoaded; }
    // The border the window has: sizeable (it scrolls) or single (fixed size).
    bool sizeable() const { return m_sizeable; }

    // --- Handlers (the tests run these directly too) ---

    // "Move the web page" clicked: refreshes now.
    void Button1Click();
    // Timer2, every second while shown: the clock.
    void Timer2Timer();
    // Timer3, every 5 s: the clock, then the refresh.
    void Timer3Timer();
    // The refresh: pictures set to reload, then every tag through the
    // exchange.
    void customnow();
    // "Set the tag to use" of label N's menu.
    void Setthetagtouse1Click(int n);

    // --- Handlers only the window's own controls and events run ---

    // The constructor, once: builds the screen from the settings.
    void FormCreate();
    // Every showing: starts the clock and shows or hides the web panel as
    // stored.
    void FormShow();
    // Closing, Escape and the title bar's close alike: saves the layout.
    void FormClose();
    // "Save settings now" of the screen's menu.
    void Savesettingsnow1Click();
    // Writes the layout; closing and "Save settings now" run it.
    void BitBtn1Click();

    // The tag picker's click: the selected line's tag for pickerSlot.
    void ListBoxtagsClick();
    // The other items of the label menus, for the slot N their menu serves.
    // "Set font type/colour/size".
    void Setfonttypecoloursize1Click(int n);
    // "Set label before the tag".
    void Setlabelbeforetag1Click(int n);
    // "Set label after the tag".
    void Setlabelaftertag1Click(int n);

    // The drag-to-move protocol, with the sender's client coordinates; the
    // mouse on a label, a picture or Button1 fires them.
    // A button pressed.
    void objectMouseDown(QWidget *sender, int x, int y);
    // The mouse moving.
    void objectMouseMove(QWidget *sender, int x, int y);
    // The button released.
    void objectMouseUp(QWidget *sender);

    // Pictures, background and colour.
    // "Load image" of picture 1's menu.
    void Loadimage1Click();
    // "Load image" of picture 2's menu.
    void Loadimage2Click();
    // "Load image" of picture 3's menu.
    void MenuItem99Click();
    // "Load image" of picture 4's menu.
    void MenuItem102Click();
    // "Set/load background image of this screen" of the screen's menu.
    void Setloadbackgroundimageofthisscreen1Click();
    // "Set background colour" of the screen's menu.
    void Setbackgroundcolour1Click();

    // The web panel; the first four are items of the "Move the web page"
    // button's menu.
    // "Load web page (on your hard drive)".
    void Loadwebpageonyourharddrive1Click();
    // "Load image from internet (you need to be already connected)".
    void Loadimagefrominternetyouneedtobealreadyconnected1Click();
    // "Remember last viewed image".
    void Rememberlastviewedimage1Click();
    // "Refresh/load image".
    void Refreshloadimage1Click();
    // "Show web window" of the screen's menu.
    void Showwebwindow1Click();

    // --- Controls and state only the window uses ---

    // The clock's second tick.
    QTimer *Timer2;

    // PopupMenucusttag1 .. 35 at index N - 1; slot 25 has none (its label
    // carries menu 23).
    std::array<QMenu *, tagSlotCount> PopupMenucusttag{};
    // The background colour, where the colour dialog starts.
    QColor ColorDialogback;
    // The scratch font of the font-text decoder (the hidden Labeltempfont's).
    FontDescription tempFont = FontDescription::windowFont();
    // Each tag label's font as stored, colour and pixels per inch included.
    std::array<FontDescription, tagSlotCount> labelFonts;
    FontDescription clockFont;
    // Where the drag under dragActive started.
    qint32 dragStartX = 0;
    qint32 dragStartY = 0;

    // The page view inside the panel, created at its first page.
    WebView *webView();
    // The size in bytes of the entry at path, -1 when there is none.
    static qint64 fileSizeOf(const QString &path);
    // Sets a tag label's caption; labels but 24 size themselves to it.
    void setCaption(int n, const QString &caption);
    // Gives label N (or the clock, n = 0) a decoded font.
    void applyFont(int n, const FontDescription &font);

    void buildMenus();
    void setBorderSizeable(bool on);
    void setWindowBounds(int left, int top, int width, int height);
    void showScrollBars();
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
    // The window's rectangle as the settings hold it (within the bound any
    // stored size passes) and as it was shown, fitted to this screen: the
    // stored one is written back until the user moves or resizes the window.
    QRect m_storedBounds;
    QRect m_shownBounds;
    // The screen showed the window smaller than the size it was given,
    // whatever of that size is stored again.
    bool m_cutShort = false;
    bool m_closeHandled = false;
    WebView *m_webView = nullptr;
};
