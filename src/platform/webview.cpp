#include "platform/webview.h"

#include "platform/backendmodule.h"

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

bool isOpenableWebScheme(const QString &scheme)
{
    const QString s = scheme.toLower();
    return s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("file");
}
