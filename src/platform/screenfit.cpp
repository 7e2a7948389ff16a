#include "platform/screenfit.h"

#include <QGuiApplication>
#include <QScreen>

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

} // namespace ScreenFit
