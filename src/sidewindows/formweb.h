#pragma once

#include "sidewindows/modalwindow.h"

namespace Ui {
class TFormweb;
}

class QLabel;
class QLineEdit;
class WebView;

// A browser with four remembered addresses (section "web view"), each
// stored and opened by its own "Load" button.
class TFormweb : public ModalWindow
{
    Q_OBJECT
public:
    explicit TFormweb(QWidget *parent = nullptr);
    ~TFormweb() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Tests reach the window's inner state through this one accessor
    // (tests/support/webaccess.h), not through public members.
    friend struct TFormwebTestAccess;

    // --- The layout's controls ---

    Ui::TFormweb *ui;
    WebView *WebBrowser1;
    // The status bar's one text area.
    QLabel *statusText;

    // --- Handlers only the window's own controls and events run ---

    // Every showing: the four stored addresses into their boxes.
    void FormShow();
    // "Load" of "Book mark 1".
    void Button1Click();
    // "Load" of "Book mark 2".
    void Button2Click();
    // "Load" of "Book mark 3".
    void Button3Click();
    // "Load" of "Book mark 4".
    void Button4Click();
    // The page's status text changing.
    void WebBrowser1StatusTextChange(const QString &text);
    // A page load's progress.
    void WebBrowser1ProgressChange(int progress, int maximum);
    // A page load ended.
    void WebBrowser1DownloadComplete();

    // --- Helpers only the window uses ---

    void loadBookmark(QLineEdit *edit, const QString &key);
};
