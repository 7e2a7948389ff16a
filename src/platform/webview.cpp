/*
 * Builds the web views windows use. A factory set by a test comes first. Otherwise, while
 * webPagesOffReason() gives a reason, a PagesOffView shows that reason. Otherwise the view comes
 * from the creation function looked up in the backend module. The factory and the root check are
 * function-local statics, so tests can swap them at any time, and an empty one brings back the
 * default.
 */
#include "platform/webview.h"

#include "platform/backendmodule.h"

#include <QLabel>
#include <QVBoxLayout>
#include <unistd.h>

namespace {
WebViewFactory &factory()
{
    static WebViewFactory f;
    return f;
}

std::function<bool()> &rootCheck()
{
    static std::function<bool()> f;
    return f;
}

// In place of the engine's view while pages are off: the window still has
// its page area, and it says why it stays empty.
class PagesOffView : public WebView
{
public:
    PagesOffView(const QString &reason, QWidget *parent)
        : WebView(parent)
        , m_reason(reason)
    {
        // White background and black text are set outright, so the reason reads the same whatever
        // the desktop palette is.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        setPalette(p);
        auto *text = new QLabel(reason, this);
        text->setObjectName(QStringLiteral("pagesOff"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(text);
    }

    // No page is ever loaded; each address only announces the reason again as a status text.
    void navigate(const QString &) override { emit statusTextChange(m_reason); }
    void prepare() override {}

private:
    QString m_reason;
};
} // namespace

QString webPagesOffReason()
{
    // A test's check replaces the effective user id. QTWEBENGINE_DISABLE_SANDBOX must be exactly
    // "1" to let root open pages; any other value, such as "true", keeps them off.
    const bool root = rootCheck() ? rootCheck()() : ::geteuid() == 0;
    if (!root || qgetenv("QTWEBENGINE_DISABLE_SANDBOX") == "1")
        return {};
    return QStringLiteral("Web pages are off: this program runs as root, where the web engine's sandbox cannot "
                          "start, and a page without it would run with root's rights. Run the program as a normal "
                          "user, or start it with QTWEBENGINE_DISABLE_SANDBOX=1 to open pages without the sandbox.");
}

void setRunsAsRootCheck(std::function<bool()> check)
{
    rootCheck() = std::move(check);
}

WebView *createWebView(QWidget *parent)
{
    if (factory())
        return factory()(parent);
    const QString off = webPagesOffReason();
    if (!off.isEmpty())
        return new PagesOffView(off, parent);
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
