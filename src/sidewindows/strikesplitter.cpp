#include "strikesplitter.h"

#include "platform/textcodec.h"
#include "platform/textfiles.h"

#include <QFile>
#include <deque>

StrikeSplitter::StrikeSplitter(Sink sink)
    : m_sink(std::move(sink))
{
}

void StrikeSplitter::feed(QStringView line)
{
    for (QChar ch : line) {
        if (!m_collecting) {
            if (ch != u'^')
                continue;
            m_collecting = true;
            m_record.append(ch);
            continue;
        }
        m_record.append(ch);
        if (ch == u'^')
            split();
    }
}

void StrikeSplitter::finish()
{
    if (!m_record.isEmpty())
        split();
}

void StrikeSplitter::split()
{
    int k = 0;
    const qsizetype n = m_record.size();
    for (qsizetype i = 0; i < n; ++i) {
        m_pending.append(m_record.at(i));
        // A record's last character has no next one: what follows the
        // record's last blank stays pending for the next record.
        if (i + 1 < n && m_record.at(i + 1) == u' ') {
            QStringView text(m_pending);
            if (text.startsWith(u' '))
                text = text.mid(1);
            if (!text.isEmpty()) {
                if (k < 7)
                    m_fields[k] = text.toString();
                if (k == 6)
                    m_sink(m_fields);
                ++k;
            }
            m_pending.clear();
        }
    }
    m_record.clear();
}

QStringList readStrikeLines(const QString &path, int maxLines, int maxLineLength)
{
    QFile file;
    if (!openRegularFile(file, path))
        return {};
    // A ring of the last lines: a file of any length costs no more than
    // the lines kept.
    std::deque<QByteArray> lines;
    QByteArray line;
    bool cut = false;
    char buffer[65536];
    auto endLine = [&] {
        lines.push_back(line);
        if (int(lines.size()) > maxLines)
            lines.pop_front();
        line.clear();
        cut = false;
    };
    qint64 got;
    char previous = 0;
    while ((got = file.read(buffer, sizeof buffer)) > 0) {
        for (qint64 i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                if (previous != '\r')
                    endLine();
            } else if (c == '\r') {
                endLine();
            } else if (!cut) {
                if (line.size() < maxLineLength)
                    line.append(c);
                else
                    cut = true;
            }
            previous = c;
        }
    }
    if (!line.isEmpty())
        endLine();
    QStringList out;
    out.reserve(int(lines.size()));
    for (const QByteArray &l : lines)
        out.append(fromWindows1252(l));
    return out;
}
