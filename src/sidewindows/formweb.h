#pragma once

#include "modalwindow.h"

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

    Ui::TFormweb *ui;
    WebView *WebBrowser1;
    // The status bar's one text area.
    QLabel *statusText;

    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void WebBrowser1StatusTextChange(const QString &text);
    void WebBrowser1ProgressChange(int progress, int maximum);
    void WebBrowser1DownloadComplete();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadBookmark(QLineEdit *edit, const QString &key);
};
