#include "webview.h"

#include "backendmodule.h"

namespace {
WebViewFactory &factory()
{
    static WebViewFactory f;
    return f;
}
} // namespace

WebView *createWebView(QWidget *parent)
{
    if (factory())
        return factory()(parent);
    using Create = WebView *(*)(QWidget *);
    return reinterpret_cast<Create>(backendFunction("skyglassCreateWebView"))(parent);
}

void setWebViewFactory(WebViewFactory f)
{
    factory() = std::move(f);
}
