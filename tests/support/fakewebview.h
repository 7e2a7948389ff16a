#pragma once

#include "platform/webview.h"

#include <QStringList>

// Stands in for the engine in tests: records what it was asked to open and
// refuses addresses on request. Tests emit its signals themselves.
class FakeWebView : public WebView
{
    Q_OBJECT
public:
    using WebView::WebView;

    void navigate(const QString &address) override;
    void prepare() override { ++prepared; }

    QStringList navigated;
    int prepared = 0;
    // navigate() raises AppError with this text while it is not empty.
    QString refusal;
};
