#include "sidewindows/strikesplitter.h"

#include "platform/textcodec.h"
#include "platform/textfiles.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

StrikeSplitter::StrikeSplitter(Sink sink)
    : m_sink(std::move(sink))
{
}

void StrikeSplitter::feed(QStringView line)
{
    m_stream.append(line);
}

void StrikeSplitter::feed(const QString &text)
{
    // A whole file read as one stream is shared, not copied.
    if (m_stream.isEmpty())
        m_stream = text;
    else
        m_stream.append(text);
}

void StrikeSplitter::finish()
{
    const QStringView s(m_stream);
    const qsizetype open = s.indexOf(u'^');
    if (open < 0)
        return;
    const char16_t *d = s.utf16();
    const qsizetype n = s.size();
    Fields fields;
    int k = 0;
    // The pending field text runs from here to the character looked at; it
    // is kept from record to record.
    qsizetype pending = open;
    for (qsizetype j = open; j < n; ++j) {
        // Every "^" after the opening one ends a record. A record's last
        // character has no next one, so it never completes a field: what
        // follows the record's last blank stays pending for the next record.
        const bool endsRecord = d[j] == u'^' && j != open;
        if (!endsRecord && j + 1 < n && d[j + 1] == u' ') {
            QStringView text(d + pending, j + 1 - pending);
            if (text.startsWith(u' '))
                text = text.sliced(1);
            if (!text.isEmpty()) {
                if (k < 7)
                    fields[size_t(k)] = text;
                if (k == 6)
                    m_sink(fields);
                ++k;
            }
            pending = j + 1;
        }
        if (endsRecord)
            k = 0;
    }
}

namespace {

// The kept lines as byte ranges of the file's tail, oldest first.
struct StrikeTail
{
    QByteArray bytes;
    std::vector<std::pair<qsizetype, qsizetype>> lines;
};

StrikeTail readStrikeTail(const QString &path, int maxLines, int maxLineLength, qint64 maxBytes)
{
    StrikeTail out;
    QFile file;
    if (!openRegularFile(file, path) || maxLines <= 0)
        return out;
    const qint64 size = file.size();
    const qint64 floor = std::max<qint64>(0, size - std::max<qint64>(maxBytes, 1));
    qint64 start = size; // file offset of out.bytes[0]
    // A detector's 5,000 lines are some 400 KB: most files come in one read.
    qint64 chunk = 1024 * 1024;
    // Lines as file offsets [begin, end), newest first. Line ends are LF,
    // CR or CR LF, as the forward reading of any system's files takes them.
    std::vector<std::pair<qint64, qint64>> found;
    qint64 lineEnd = size;
    bool afterLf = false;
    const char *text = nullptr;
    auto take = [&](qint64 begin, qint64 end) {
        // The text after the file's last line end is a line only when it
        // holds something.
        if (!(begin == end && end == size))
            found.emplace_back(begin, end);
        return int(found.size()) >= maxLines;
    };
    for (qint64 p = size - 1;; --p) {
        if (p < start) {
            if (start <= floor) {
                if (start == 0 || lineEnd > start)
                    take(start, lineEnd);
                break;
            }
            const qint64 from = std::max(floor, start - chunk);
            // Chunks grow, so putting each before the last costs no more
            // than reading the whole tail once.
            chunk *= 2;
            const qint64 more = start - from;
            QByteArray grown(qsizetype(more + out.bytes.size()), Qt::Uninitialized);
            if (!file.seek(from) || file.read(grown.data(), more) != more)
                break;
            std::memcpy(grown.data() + more, out.bytes.constData(), size_t(out.bytes.size()));
            out.bytes = std::move(grown);
            start = from;
            text = out.bytes.constData();
        }
        const char c = text[p - start];
        if (c == '\n') {
            if (take(p + 1, lineEnd))
                break;
            lineEnd = p;
            afterLf = true;
        } else if (c == '\r') {
            if (!afterLf && take(p + 1, lineEnd))
                break;
            lineEnd = p;
            afterLf = false;
        } else {
            afterLf = false;
            // A line past the bound keeps its end, which holds the newest
            // records; its beginning and everything before it are older and
            // would cost reading the whole line to reach.
            if (lineEnd - p > maxLineLength) {
                take(lineEnd - maxLineLength, lineEnd);
                break;
            }
        }
    }
    out.lines.reserve(found.size());
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        out.lines.emplace_back(qsizetype(it->first - start), qsizetype(it->second - start));
    return out;
}

} // namespace

QStringList readStrikeLines(const QString &path, int maxLines, int maxLineLength, qint64 maxBytes)
{
    const StrikeTail tail = readStrikeTail(path, maxLines, maxLineLength, maxBytes);
    QStringList out;
    out.reserve(qsizetype(tail.lines.size()));
    for (const auto &[begin, end] : tail.lines)
        out.append(fromWindows1252(tail.bytes.sliced(begin, end - begin)));
    return out;
}

QString readStrikeText(const QString &path, int maxLines, int maxLineLength, qint64 maxBytes)
{
    StrikeTail tail = readStrikeTail(path, maxLines, maxLineLength, maxBytes);
    // The lines are joined where they lie, in the buffer they were read into.
    char *d = tail.bytes.data();
    qsizetype to = 0;
    for (const auto &[begin, end] : tail.lines) {
        std::memmove(d + to, d + begin, size_t(end - begin));
        to += end - begin;
    }
    tail.bytes.truncate(to);
    return fromWindows1252(tail.bytes);
}
