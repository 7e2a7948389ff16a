#pragma once

#include <QString>
#include <QStringList>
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
class StrikeSplitter
{
public:
    using Fields = std::array<QString, 7>;
    using Sink = std::function<void(const Fields &)>;

    explicit StrikeSplitter(Sink sink);

    // One line of the file, in order.
    void feed(QStringView line);
    // The end of the stream: the last record has no "^" after it, yet it is
    // the newest strike, so a complete one is taken here as well.
    void finish();

private:
    void split();

    Sink m_sink;
    bool m_collecting = false;
    QString m_record;
    QString m_pending;
    Fields m_fields;
};

// The lines of a strike file, Windows-1252, at most maxLines of them: the
// last ones, where a detector appends its newest strikes. Each line is cut
// at maxLineLength characters; nothing beyond the kept lines is stored.
// A file that cannot be read gives no lines.
inline constexpr int maxStrikeLines = 5000;
inline constexpr int maxStrikeLineLength = 1024;
QStringList readStrikeLines(const QString &path, int maxLines = maxStrikeLines,
                            int maxLineLength = maxStrikeLineLength);
