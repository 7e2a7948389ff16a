#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <functional>

// The strike files' lines, joined without separators, form one stream of
// records: "^" opens a record, and inside it a field counts only when a
// blank follows it, so a record reads "^", then seven fields each followed
// by one blank. Text before the first "^" is not used, double blanks give no
// empty fields, and fields after the seventh are not kept.
//
// The text that follows a record's last blank (normally the blank and the
// "^" that end it) is carried into the next record's first field, which
// therefore begins with "^" from the second record on; the caller strips it.
// A record whose last field lacks its blank leaves that field's text at the
// head of the next record's first field, as the files have always been read.
//
// The fields handed to the sink are views of the splitter's own copy of the
// stream: they stay valid until the splitter is destroyed, so a caller keeps
// the views it needs and copies text only once, at the end.
class StrikeSplitter
{
public:
    using Fields = std::array<QStringView, 7>;
    using Sink = std::function<void(const Fields &)>;

    explicit StrikeSplitter(Sink sink);

    // One line of the file, in order.
    void feed(QStringView line);
    void feed(const QString &text);
    // The end of the stream: the records are split and handed to the sink,
    // the last one too although it has no "^" after it, as it is the newest
    // strike.
    void finish();

private:
    Sink m_sink;
    QString m_stream;
};

// The last lines of a strike file, Windows-1252, where a detector appends
// its newest strikes. The file is read from its end, so its length costs
// nothing: reading stops at maxLines lines, at a line longer than
// maxLineLength (which keeps its last maxLineLength bytes, the newest
// records, and is the oldest line kept), or after maxBytes bytes (the line
// met there keeps what was read). A file that cannot be read gives no lines.
inline constexpr int maxStrikeLines = 5000;
inline constexpr int maxStrikeLineLength = 65536;
inline constexpr qint64 maxStrikeBytes = 8 * 1024 * 1024;
QStringList readStrikeLines(const QString &path, int maxLines = maxStrikeLines,
                            int maxLineLength = maxStrikeLineLength, qint64 maxBytes = maxStrikeBytes);
// The same lines joined, as the splitter reads them: one stream.
QString readStrikeText(const QString &path, int maxLines = maxStrikeLines, int maxLineLength = maxStrikeLineLength,
                       qint64 maxBytes = maxStrikeBytes);
