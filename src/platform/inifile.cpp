#include "inifile.h"

#include "apperror.h"
#include "atomicfile.h"
#include "numbers.h"
#include "textcodec.h"

#include <QFile>
#include <QList>

#include <cctype>
#include <charconv>

namespace {

struct Line
{
    QByteArray raw;  // as in the file, without its line end
    QByteArray end;  // "\r\n", "\n" or "" for a last line without one
};

QList<Line> splitLines(const QByteArray &content)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype nl = content.indexOf('\n', start);
        Line line;
        if (nl < 0) {
            line.raw = content.mid(start);
            start = content.size();
        } else {
            line.raw = content.mid(start, nl - start);
            line.end = "\n";
            start = nl + 1;
        }
        if (line.raw.endsWith('\r')) {
            line.raw.chop(1);
            line.end.prepend('\r');
        }
        lines.append(line);
    }
    return lines;
}

// The section a line opens, or a null string when it opens none.
QString sectionName(const QByteArray &raw)
{
    const QByteArray t = raw.trimmed();
    if (!t.startsWith('['))
        return {};
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return {};
    return fromWindows1252(t.mid(1, close - 1)).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Key of a "key=value" line, or null for comments and lines without "=".
QString keyName(const QByteArray &raw)
{
    const QByteArray t = raw.trimmed();
    if (t.isEmpty() || t.startsWith(';'))
        return {};
    const qsizetype eq = raw.indexOf('=');
    if (eq < 0)
        return {};
    return fromWindows1252(raw.left(eq)).trimmed();
}

// The store's own integer reading, wider than the strict conversion: a value
// that begins with "0x" is hexadecimal and may spell the whole 32-bit
// pattern (0xFFFFFFFF is -1), as settings written by hand on Windows do.
bool readStoredInt(const QString &text, int &out)
{
    QStringView t(text);
    bool negative = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negative = t.front() == u'-';
        t = t.sliced(1);
    }
    if (!(t.startsWith(u"0x") || t.startsWith(u"0X")))
        return tryStrToInt(text, out);
    t = t.sliced(2);
    // Hex digits only: from_chars would take a sign of its own.
    const QByteArray digits = t.toLatin1();
    if (digits.isEmpty() || !std::isxdigit(uchar(digits.front())))
        return false;
    quint32 pattern = 0;
    const auto [end, ec] = std::from_chars(digits.cbegin(), digits.cend(), pattern, 16);
    if (ec != std::errc() || end != digits.cend())
        return false;
    if (negative && pattern > 0x80000000u)
        return false;
    out = negative ? int(-qint64(pattern)) : qint32(pattern);
    return true;
}

QString valueOf(const QByteArray &raw)
{
    const qsizetype eq = raw.indexOf('=');
    return fromWindows1252(raw.mid(eq + 1)).trimmed().left(IniFile::maxValueLength);
}

} // namespace

IniFile::IniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

QByteArray IniFile::load(bool *readable) const
{
    QFile f(m_fileName);
    const bool ok = f.open(QIODevice::ReadOnly);
    if (readable)
        *readable = ok || !f.exists();
    return ok ? f.readAll() : QByteArray();
}

bool IniFile::lookup(const QByteArray &content, const QString &section, const QString &key, QString &value)
{
    const QString wantSection = section.trimmed();
    const QString wantKey = key.trimmed();
    bool inSection = false;
    for (const Line &line : splitLines(content)) {
        const QString s = sectionName(line.raw);
        if (!s.isNull()) {
            inSection = sameName(s, wantSection);
            continue;
        }
        if (!inSection)
            continue;
        const QString k = keyName(line.raw);
        if (!k.isNull() && sameName(k, wantKey)) {
            value = valueOf(line.raw);
            return true;
        }
    }
    return false;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    QString value;
    if (!lookup(load(), section, key, value))
        return defaultValue;
    return value;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString text = readString(section, key);
    int v = defaultValue;
    if (text.isEmpty() || !readStoredInt(text, v))
        return defaultValue;
    return v;
}

QByteArray IniFile::withValue(const QByteArray &content, const QString &section, const QString &key,
                              const QString &value)
{
    QList<Line> lines = splitLines(content);
    const QByteArray newLine = toWindows1252(key.trimmed()) + '=' + toWindows1252(value);
    const QString wantSection = section.trimmed();
    const QString wantKey = key.trimmed();

    qsizetype sectionStart = -1;  // line index of the header
    qsizetype lastInSection = -1; // last non-blank line of the section
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString s = sectionName(lines[i].raw);
        if (!s.isNull()) {
            if (sectionStart >= 0)
                break;
            if (sameName(s, wantSection)) {
                sectionStart = i;
                lastInSection = i;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        const QString k = keyName(lines[i].raw);
        if (!k.isNull() && sameName(k, wantKey)) {
            lines[i].raw = newLine;
            lastInSection = -2;
            break;
        }
        if (!lines[i].raw.trimmed().isEmpty())
            lastInSection = i;
    }

    // New lines follow the file's own line ends; a new file gets CR LF.
    QByteArray eol = "\r\n";
    if (!lines.isEmpty() && lines.first().end == "\n")
        eol = "\n";
    // A last line without its line end, or cut after a lone CR, is ended
    // first, so a new line never runs into it.
    if (!lines.isEmpty() && !lines.last().end.endsWith('\n'))
        lines.last().end = eol;

    if (lastInSection == -2) {
        // replaced in place
    } else if (sectionStart >= 0) {
        lines.insert(lastInSection + 1, Line{newLine, eol});
    } else {
        lines.append(Line{'[' + toWindows1252(wantSection) + ']', eol});
        lines.append(Line{newLine, eol});
    }

    QByteArray out;
    out.reserve(content.size() + newLine.size() + 8);
    for (const Line &line : lines)
        out += line.raw + line.end;
    return out;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // A line break would end the line early and turn the rest of the value
    // into lines of their own, a section header or another key among them.
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        throw AppError(QStringLiteral("The value of \"%1\" holds a line break and cannot be written to %2")
                           .arg(key.trimmed(), m_fileName));
    // A file that exists but cannot be read is never replaced by one that
    // holds only this key.
    bool readable = false;
    const QByteArray old = load(&readable);
    const QByteArray content = withValue(old, section, key, value);
    if (!readable || !AtomicFile::writeWhole(m_fileName, content))
        throw AppError(QStringLiteral("Unable to write to %1").arg(m_fileName));
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}
