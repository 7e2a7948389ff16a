#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

// Counts how often a file is replaced (an atomic write renames a new file
// over it) while the counter lives, as the kernel reports the renames into
// its folder. One window's save should be one replacement.
class ReplaceCount
{
public:
    explicit ReplaceCount(const QString &file)
        : m_name(QFile::encodeName(QFileInfo(file).fileName()))
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            // The temporaries' moves too: the kernel merges a queued event
            // with an identical one before it, so renames over the file
            // back to back would count as one.
            ::inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                                IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~ReplaceCount()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ReplaceCount(const ReplaceCount &) = delete;
    ReplaceCount &operator=(const ReplaceCount &) = delete;

    bool isValid() const { return m_fd >= 0; }

    // Replacements since the last call.
    int take()
    {
        int count = 0;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
                if ((e->mask & IN_MOVED_TO) && e->len > 0 && std::strcmp(e->name, m_name.constData()) == 0)
                    ++count;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return count;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
};
