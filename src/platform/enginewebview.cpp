#include "platform/enginewebview.h"

#include "platform/apperror.h"

#include <QDir>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

EngineWebView::EngineWebView(QWidget *parent)
    : WebView(parent)
{
    // Until a page is opened the control is an empty white page, as a
    // browser control shows one.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QWebEngineView *EngineWebView::view()
{
    if (m_view)
        return m_view;
    // Never switch the engine's sandbox off here: run as root, a view of
    // this kind is made only when the user switched it off himself (see
    // createWebView).
    m_view = new QWebEngineView(this);
    layout()->addWidget(m_view);
    // A window that gives this view its own menu (CustomContextMenu) gets
    // the right click over the page too, in place of the engine's menu.
    if (contextMenuPolicy() == Qt::CustomContextMenu) {
        m_view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_view, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &p) { emit customContextMenuRequested(m_view->mapTo(this, p)); });
    }
    connect(m_view, &QWebEngineView::loadStarted, this,
            [this] { emit statusTextChange(QStringLiteral("Opening ") + m_view->url().toDisplayString()); });
    connect(m_view, &QWebEngineView::loadProgress, this, [this](int percent) { emit progressChange(percent, 100); });
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        emit downloadComplete();
        if (!ok)
            emit statusTextChange(QStringLiteral("Cannot open ") + m_view->url().toDisplayString());
    });
    // Pointing at a link shows its address, as a browser's status line does.
    if (QWebEnginePage *page = m_view->page())
        connect(page, &QWebEnginePage::linkHovered, this, [this](const QString &url) { emit statusTextChange(url); });
    return m_view;
}

void EngineWebView::prepare()
{
    view()->setUrl(QUrl(QStringLiteral("about:blank")));
}

void EngineWebView::navigate(const QString &address)
{
    const QString typed = address.trimmed();
    if (typed.isEmpty())
        throw AppError(QStringLiteral("No address to open"));
    const QUrl url = QUrl::fromUserInput(typed, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (!url.isValid())
        throw AppError(QStringLiteral("Cannot open %1: %2").arg(typed, url.errorString()));
    // The last guard before the engine, whatever a caller passed in.
    if (url != QUrl(QStringLiteral("about:blank")) && !isOpenableWebScheme(url.scheme()))
        throw AppError(QStringLiteral("Cannot open %1: only http, https and file addresses are opened").arg(typed));
    view()->setUrl(url);
}
