#pragma once
// The start-up clock and memory reading shared by the start-up probe and
// the bare Qt window it is measured against, so both count the same way.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace probe {
// Seconds since boot at which this process started (/proc/self/stat, field 22).
double processStartSeconds()
{
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
}

double uptimeSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

class ShowWatcher : public QObject
{
public:
    double shownAt = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show && shownAt == 0)
            shownAt = uptimeSeconds();
        return false;
    }
};

// Once the start has settled (the first paint and the first second of
// timers are over), prints both figures and ends the application.
inline void reportWhenSettled(const ShowWatcher &watcher)
{
    QTimer::singleShot(1200, QCoreApplication::instance(), [&watcher] {
        std::printf("start_to_shown_ms %.1f\nresident_kib %ld\n",
                    (watcher.shownAt - processStartSeconds()) * 1000.0, residentKiB());
        QCoreApplication::quit();
    });
}
} // namespace probe
