#include "platform/screenfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace ScreenFit {

namespace {
// Used when no screen exists at all (a platform that reports none): the
// size of a common desktop, so bounds stay finite.
constexpr QSize fallbackScreen(1920, 1080);
} // namespace

QRect availableAreaFor(const QRect &rect)
{
    QScreen *best = nullptr;
    qint64 bestArea = 0;
    for (QScreen *s : QGuiApplication::screens()) {
        const QRect common = s->availableGeometry().intersected(rect);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = s;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect(QPoint(0, 0), fallbackScreen);
}

bool onAnyScreen(const QRect &rect)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](QScreen *s) { return s->geometry().intersects(rect); });
}

QSize largestAvailableSize()
{
    QSize largest;
    for (QScreen *s : QGuiApplication::screens())
        largest = largest.expandedTo(s->availableGeometry().size());
    return largest.isEmpty() ? fallbackScreen : largest;
}

QRect fitWindow(const QRect &wanted, bool canShrink)
{
    const QRect area = availableAreaFor(wanted);
    QSize size = wanted.size().expandedTo(QSize(1, 1));
    if (canShrink)
        size = size.boundedTo(area.size());
    // Right and bottom first, then left and top: where the window is larger
    // than the area, the top left corner wins.
    int x = std::min(wanted.x(), area.x() + area.width() - size.width());
    int y = std::min(wanted.y(), area.y() + area.height() - size.height());
    x = std::max(x, area.x());
    y = std::max(y, area.y());
    return QRect(QPoint(x, y), size);
}

QSize boundedSize(const QSize &size)
{
    const QSize largest = largestAvailableSize();
    return QSize(std::clamp(size.width(), 0, largest.width()), std::clamp(size.height(), 0, largest.height()));
}

QPoint boundedPosition(const QPoint &pos)
{
    const QSize largest = largestAvailableSize();
    const int rx = 2 * largest.width();
    const int ry = 2 * largest.height();
    return QPoint(std::clamp(pos.x(), -rx, rx), std::clamp(pos.y(), -ry, ry));
}

bool plausibleSize(const QSize &size)
{
    const QSize largest = largestAvailableSize();
    return size.width() >= 0 && size.height() >= 0 && size.width() <= 2 * largest.width()
        && size.height() <= 2 * largest.height();
}

QMargins frameOf(const QWidget *window)
{
    QMargins m;
    const QWindow *own = window->windowHandle();
    if (own && own->isVisible())
        m = own->frameMargins();
    if (!m.isNull())
        return m;
    for (const QWindow *w : QGuiApplication::topLevelWindows()) {
        if (!w->isVisible())
            continue;
        const QMargins f = w->frameMargins();
        m = QMargins(std::max(m.left(), f.left()), std::max(m.top(), f.top()), std::max(m.right(), f.right()),
                     std::max(m.bottom(), f.bottom()));
    }
    return m;
}

namespace {

// Keeps a window within its screen's available area. The window's
// children move into a scroll area the first time the design size does not
// fit; once the window is shown and framed, its size follows the frame the
// window manager gave it.
class ReachKeeper : public QObject
{
public:
    ReachKeeper(QWidget *window, std::optional<QPoint> designPos)
        : QObject(window)
        , m_window(window)
        , m_designPos(designPos)
        , m_design(window->size())
    {
        window->installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
            if (m_scroll && !qobject_cast<QMainWindow *>(m_window))
                m_scroll->setGeometry(m_window->rect());
            break;
        case QEvent::Show:
            // The frame is known only once the window manager has framed
            // the window: at once on some platforms, on X some time after
            // the window shows, when it moves into its frame. Only the first
            // showing places the window: shown again, it stays where the
            // user left it.
            if (m_shownBefore)
                break;
            m_shownBefore = true;
            m_framePending = true;
            QMetaObject::invokeMethod(this, &ReachKeeper::fitFramed, Qt::QueuedConnection);
            break;
        case QEvent::Move:
            fitFramed();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void fitFramed()
    {
        const QWindow *own = m_window->windowHandle();
        if (!m_framePending || !own || own->frameMargins().isNull())
            return;
        m_framePending = false;
        fit();
    }

    void fit()
    {
        const QMargins frame = frameOf(m_window);
        const QPoint at = m_designPos.value_or(m_window->pos());
        const QRect area = availableAreaFor(QRect(at, m_design.grownBy(frame)));
        const QSize room = area.size().shrunkBy(frame);
        if (!m_scroll) {
            if (m_design.width() <= room.width() && m_design.height() <= room.height()) {
                if (m_designPos)
                    m_window->move(fitWindow(QRect(at, m_design.grownBy(frame)), false).topLeft());
                return;
            }
            wrap();
        }
        // A scroll bar across one side takes room from the other.
        const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
        QSize shown = m_design;
        if (m_design.height() > room.height())
            shown.rwidth() += bar;
        if (m_design.width() > room.width())
            shown.rheight() += bar;
        shown = shown.boundedTo(room).expandedTo(QSize(1, 1));
        if (m_window->minimumSize() == m_window->maximumSize()) {
            m_window->setFixedSize(shown);
        } else {
            m_window->setMinimumSize(m_window->minimumSize().boundedTo(shown));
            m_window->resize(shown);
        }
        if (m_designPos)
            m_window->move(fitWindow(QRect(at, shown.grownBy(frame)), false).topLeft());
    }

    // The content keeps its design size inside a scroll area that fills
    // the window: a main window's central widget, or every child of any
    // other window, in their stacking order and with their visibility.
    void wrap()
    {
        // Moving a widget to another parent takes the focus from it.
        const QPointer<QWidget> focus = m_window->focusWidget();
        const auto refocus = qScopeGuard([&] {
            if (focus)
                focus->setFocus(Qt::OtherFocusReason);
        });
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setFocusPolicy(Qt::NoFocus);
        m_scroll->setWidgetResizable(true);
        if (auto *main = qobject_cast<QMainWindow *>(m_window)) {
            if (QLayout *l = main->layout())
                l->activate();
            QWidget *content = main->takeCentralWidget();
            content->setMinimumSize(content->size());
            m_scroll->setWidget(content);
            main->setCentralWidget(m_scroll);
            return;
        }
        auto *content = new QWidget;
        content->setMinimumSize(m_design);
        const QObjectList children = m_window->children();
        for (QObject *o : children) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w || w->isWindow())
                continue;
            const bool hidden = w->isHidden();
            const QRect at = w->geometry();
            w->setParent(content);
            w->setGeometry(at);
            w->setVisible(!hidden);
        }
        m_scroll->setWidget(content);
        m_scroll->setParent(m_window);
        m_scroll->setGeometry(m_window->rect());
        m_scroll->show();
    }

    QWidget *m_window;
    std::optional<QPoint> m_designPos;
    QSize m_design;
    QScrollArea *m_scroll = nullptr;
    bool m_shownBefore = false;
    bool m_framePending = false;
};

} // namespace

void placeInReach(QWidget *window, std::optional<QPoint> designPos)
{
    new ReachKeeper(window, designPos);
}

} // namespace ScreenFit
