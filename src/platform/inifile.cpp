#include "inifile.h"

#include "apperror.h"
#include "atomicfile.h"
#include "numbers.h"
#include "textcodec.h"
#include "textfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <exception>
#include <sys/stat.h>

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

IniFile::~IniFile() = default;

namespace {

enum class FileState { Missing, Read, NotRegular, TooLarge, Unreadable };

FileState readBounded(const QString &fileName, QByteArray &content)
{
    content.clear();
    struct stat st;
    const QByteArray path = QFile::encodeName(fileName);
    if (::stat(path.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Unreadable;
    if (!S_ISREG(st.st_mode))
        return FileState::NotRegular;
    // Every read goes to the file: a large one is not read a megabyte at a time.
    if (st.st_size > IniFile::maxFileBytes)
        return FileState::TooLarge;
    QFile f;
    if (!openRegularFile(f, fileName))
        return FileState::Unreadable;
    // Read one byte past the bound to tell a file at the bound from a larger one.
    content = f.read(IniFile::maxFileBytes + 1);
    if (content.size() > IniFile::maxFileBytes) {
        content.clear();
        return FileState::TooLarge;
    }
    return f.error() == QFileDevice::NoError ? FileState::Read : FileState::Unreadable;
}

} // namespace

QByteArray IniFile::load(bool *readable) const
{
    if (m_batchDepth > 0 && m_batchLoaded) {
        if (readable)
            *readable = m_batchReadable;
        return m_batchContent;
    }
    QByteArray content;
    const FileState state = readBounded(m_fileName, content);
    const bool ok = state == FileState::Read || state == FileState::Missing;
    if (m_batchDepth > 0) {
        m_batchLoaded = true;
        m_batchContent = content;
        m_batchReadable = ok;
    }
    if (readable)
        *readable = ok;
    return content;
}

QString IniFile::fault() const
{
    QByteArray content;
    switch (readBounded(m_fileName, content)) {
    case FileState::Missing:
    case FileState::Read:
        return {};
    case FileState::NotRegular:
        return QStringLiteral("The settings file %1 is not a regular file: it is not read, and settings are not saved")
            .arg(m_fileName);
    case FileState::TooLarge:
        return QStringLiteral("The settings file %1 is larger than %2 KiB: it is not read, and settings are not saved")
            .arg(m_fileName)
            .arg(maxFileBytes / 1024);
    case FileState::Unreadable:
        break;
    }
    return QStringLiteral("The settings file %1 cannot be read: settings are not saved").arg(m_fileName);
}

QString IniFile::unableToWrite() const
{
    // The system's own words first; then, for a file the user can mend,
    // why and which file.
    QString message = QStringLiteral("Unable to write to %1").arg(m_fileName);
    QString file;
    const AtomicFile::ReadOnly readOnly = AtomicFile::readOnly(m_fileName, &file);
    file = QFileInfo(file).absoluteFilePath();
    const bool elsewhere = file != m_fileName;
    if (readOnly == AtomicFile::ReadOnly::File)
        message += elsewhere ? QStringLiteral(": the file it stands for, %1, is read-only").arg(file)
                             : QStringLiteral(": the file is read-only");
    else if (readOnly == AtomicFile::ReadOnly::FileSystem)
        message += QStringLiteral(": the file system that holds %1 is read-only")
                       .arg(elsewhere ? file : QStringLiteral("it"));
    return message;
}

void IniFile::store(const QByteArray &content, bool readable)
{
    // A file that exists but cannot be read is never replaced by one that
    // holds only the keys written now.
    if (m_batchDepth > 0) {
        if (!readable)
            throw AppError(unableToWrite());
        m_batchContent = content;
        m_batchDirty = true;
        return;
    }
    // A file past the bound would not be read again: every setting lost.
    if (!readable || content.size() > maxFileBytes || !AtomicFile::writeWhole(m_fileName, content))
        throw AppError(unableToWrite());
}

IniFile::Batch::Batch(IniFile &file)
    : m_file(&file)
{
    if (m_file->m_batchDepth++ == 0) {
        m_file->m_batchLoaded = false;
        m_file->m_batchDirty = false;
    }
}

IniFile::Batch::~Batch()
{
    if (m_done)
        return;
    try {
        m_file->endBatch(false);
    } catch (...) {
    }
}

void IniFile::Batch::commit()
{
    if (m_done)
        return;
    m_done = true;
    m_file->endBatch(true);
}

void IniFile::endBatch(bool raise)
{
    if (--m_batchDepth > 0)
        return;
    const bool dirty = m_batchDirty;
    const QByteArray content = m_batchContent;
    m_batchLoaded = false;
    m_batchDirty = false;
    m_batchContent.clear();
    if (!dirty)
        return;
    if (content.size() > maxFileBytes || !AtomicFile::writeWhole(m_fileName, content)) {
        const QString message = unableToWrite();
        if (raise)
            throw AppError(message);
        // A batch ended by its owner's return without commit(): still said.
        if (std::uncaught_exceptions() == 0)
            reportError(message);
    }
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
    bool readable = false;
    const QByteArray old = load(&readable);
    store(withValue(old, section, key, value), readable);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}
