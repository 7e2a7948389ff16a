#pragma once

#include "platform/webview.h"

class QWebEngineView;

// The web engine's view. The engine is heavy (its own processes, a profile,
// a renderer), so it starts only at the first navigate() or prepare(): the
// main window links it but never starts it, and a window whose view stays
// unused never pays for it.
class EngineWebView : public WebView
{
    Q_OBJECT
public:
    explicit EngineWebView(QWidget *parent = nullptr);

    void navigate(const QString &address) override;
    void prepare() override;

    // Null until the engine has started.
    QWebEngineView *engineView() const { return m_view; }

private:
    QWebEngineView *view();
    QWebEngineView *m_view = nullptr;
};
