#pragma once

#include <QString>
#include <QWidget>
#include <functional>

// A page view that a window places like any other control: the browser
// window, the movie window's Flash page and the custom screen's web panel.
// It offers what those windows need of a browser and no more: open an
// address, and report status texts, progress and each finished load.
class WebView : public QWidget
{
    Q_OBJECT
public:
    explicit WebView(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }

    // Opens an address: a URL as webPanelTarget() gives it (a path without
    // a scheme is taken as a local file). An address the view refuses at
    // once, among them every scheme isOpenableWebScheme() refuses, raises
    // AppError with the reason; failures met later, while loading, arrive
    // only as status texts.
    virtual void navigate(const QString &address) = 0;

    // Starts the engine now and opens an empty page. A window that also
    // holds a video widget calls it before it is first shown: there the
    // first load must come before the window appears.
    virtual void prepare() = 0;

signals:
    void statusTextChange(const QString &text);
    void progressChange(int progress, int maximum);
    void downloadComplete();
};

// Whether a web view may open a URL of this scheme: http, https and file.
// The engine's own pages ("chrome://gpucrash" and the like) can bring the
// whole program down, so views open nothing else but the blank page.
bool isOpenableWebScheme(const QString &scheme);

// Why web pages stay off in this run; empty when they may open. The web
// engine's sandbox cannot start for root, and without it every page would
// run with root's rights: run as root, pages open only when the user has
// chosen that himself by setting QTWEBENGINE_DISABLE_SANDBOX=1.
QString webPagesOffReason();
// Tests: what counts as running as root; an empty function restores the
// real question (the effective user).
void setRunsAsRootCheck(std::function<bool()> check);

// The view windows use: the web engine's, unless a test put another in
// place. The engine itself starts only when a view first needs it. While
// webPagesOffReason() gives a reason, the engine is not loaded at all: the
// view shows the reason in its place, and each address it is asked to open
// brings the reason as its status text.
WebView *createWebView(QWidget *parent);
using WebViewFactory = std::function<WebView *(QWidget *parent)>;
// An empty factory restores the engine's.
void setWebViewFactory(WebViewFactory factory);
