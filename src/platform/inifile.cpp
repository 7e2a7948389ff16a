#include "platform/inifile.h"

#include "platform/apperror.h"
#include "platform/atomicfile.h"
#include "platform/numbers.h"
#include "platform/textcodec.h"
#include "platform/textfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cctype>
#include <cstring>
#include <cerrno>
#include <charconv>
#include <exception>
#include <sys/stat.h>

namespace {

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

QByteArrayView trimmedView(QByteArrayView v)
{
    while (!v.isEmpty() && isBlankByte(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && isBlankByte(v.back()))
        v.chop(1);
    return v;
}

bool isAscii(QByteArrayView v)
{
    for (char c : v)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

// Names compare as QString::compare without case does, one character
// folded at a time; the fold is the key of the index.
QString folded(QString name)
{
    for (QChar &c : name)
        c = c.toCaseFolded();
    return name;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One line of the file: its text without the line end, where it starts and
// where the next line starts.
struct LineView
{
    qsizetype start;
    QByteArrayView raw;
    qsizetype next;
};

// Calls visit for every line that holds more than blanks, in order, until it
// returns false. Runs of blank lines cost a pass over their bytes and no
// more: a file of a million line breaks is read as fast as one line.
template <typename Visit>
void forEachLine(QByteArrayView content, Visit &&visit)
{
    const char *d = content.data();
    const qsizetype n = content.size();
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype start = pos;
        while (pos < n && isBlankByte(d[pos])) {
            if (d[pos] == '\n')
                start = pos + 1;
            ++pos;
        }
        if (pos >= n)
            return;
        const auto *nl = static_cast<const char *>(std::memchr(d + pos, '\n', size_t(n - pos)));
        qsizetype end = nl ? nl - d : n;
        const qsizetype next = nl ? end + 1 : n;
        if (end > start && d[end - 1] == '\r')
            --end;
        if (!visit(LineView{start, QByteArrayView(d + start, end - start), next}))
            return;
        pos = next;
    }
}

// What a line is: a section header with its name's bytes, a "key=value"
// line with its key's bytes, or neither (a comment, a line without "=").
enum class LineKind { Other, Header, Key };

LineKind kindOf(QByteArrayView raw, QByteArrayView &name)
{
    const QByteArrayView t = trimmedView(raw);
    if (t.startsWith('[')) {
        const qsizetype close = t.indexOf(']');
        if (close >= 0) {
            name = t.sliced(1, close - 1);
            return LineKind::Header;
        }
    }
    if (t.isEmpty() || t.startsWith(';'))
        return LineKind::Other;
    const qsizetype eq = raw.indexOf('=');
    if (eq < 0)
        return LineKind::Other;
    name = raw.first(eq);
    return LineKind::Key;
}

// A name as the file spells it, trimmed as text.
QString nameText(QByteArrayView bytes)
{
    return fromWindows1252(bytes.toByteArray()).trimmed();
}

// The index key of a name in the file: plain ASCII, the common case, is
// folded without decoding.
QString foldedName(QByteArrayView bytes)
{
    if (!isAscii(bytes))
        return folded(nameText(bytes));
    const QByteArrayView t = trimmedView(bytes);
    QString out(t.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < t.size(); ++i)
        out[i] = QLatin1Char(char(std::tolower(uchar(t[i]))));
    return out;
}

// A wanted section or key name, compared with the names of the file's lines
// without decoding them where both are plain ASCII.
class WantedName
{
public:
    explicit WantedName(const QString &name)
        : m_text(name.trimmed())
        , m_folded(folded(m_text))
    {
        bool ascii = true;
        for (QChar c : m_folded)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            m_ascii = m_folded.toLatin1();
    }
    const QString &text() const { return m_text; }
    const QString &key() const { return m_folded; }
    bool matches(QByteArrayView bytes) const
    {
        if (!m_ascii.isNull() && isAscii(bytes)) {
            const QByteArrayView t = trimmedView(bytes);
            return t.size() == m_ascii.size() && qstrnicmp(t.data(), t.size(), m_ascii.constData(), m_ascii.size()) == 0;
        }
        return sameName(nameText(bytes), m_text);
    }

private:
    QString m_text;
    QString m_folded;
    QByteArray m_ascii;
};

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

QString valueOf(QByteArrayView raw)
{
    const qsizetype eq = raw.indexOf('=');
    return fromWindows1252(raw.sliced(eq + 1).toByteArray()).trimmed().left(IniFile::maxValueLength);
}

} // namespace

IniFile::IniFile(QString fileName)
    : m_fileName(std::move(fileName))
    , m_cache(std::make_unique<Cache>())
{
}

IniFile::~IniFile() = default;

namespace {

enum class FileState { Missing, Read, NotRegular, TooLarge, Unreadable };

// A change to a file moves its change time to the clock's present, in the
// file system's steps: a tick of the kernel's coarse clock where stamps
// carry nanoseconds, whole seconds or two (FAT) where they do not. A file
// read more than a step after its last change reads the same as long as its
// identity stays the same; one read sooner is read again at every use and
// compared, as a rewrite of the same size within one step would leave the
// identity alone.
constexpr qint64 fineStepNs = 100'000'000;
constexpr qint64 coarseStepNs = 2'000'000'000;

qint64 nanoseconds(const timespec &t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return nanoseconds(t);
}

// What tells one version of a file from another without reading it.
struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0;
    qint64 changed = 0;
    bool operator==(const Identity &) const = default;
};

Identity identityOf(const struct stat &st)
{
    return Identity{st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

// Where a value lies in the bytes it was indexed from.
struct Span
{
    qsizetype start = 0; // of its line
    qsizetype size = 0;
};

} // namespace

// Bytes of the file, as read or as a batch holds them, with an index of
// their values made at the first read: each read is a look-up, and the
// bytes are split once for every version of the file, not once a key.
struct IniFile::Parsed
{
    QByteArray content;
    bool indexed = false;
    // Sections by folded name, their keys by folded name: where the first
    // line of that key in a section of that name lies.
    QHash<QString, QHash<QString, Span>> index;

    void reset(const QByteArray &bytes)
    {
        content = bytes;
        indexed = false;
        index.clear();
    }

    bool find(const QString &section, const QString &key, QString &value)
    {
        if (!indexed) {
            QHash<QString, Span> *keys = nullptr;
            forEachLine(content, [&](const LineView &line) {
                QByteArrayView name;
                switch (kindOf(line.raw, name)) {
                case LineKind::Header:
                    keys = &index[foldedName(name)];
                    break;
                case LineKind::Key:
                    if (keys) {
                        const QString k = foldedName(name);
                        if (!keys->contains(k))
                            keys->insert(k, Span{line.start, line.raw.size()});
                    }
                    break;
                case LineKind::Other:
                    break;
                }
                return true;
            });
            indexed = true;
        }
        const auto s = index.constFind(folded(section.trimmed()));
        if (s == index.cend())
            return false;
        const auto k = s->constFind(folded(key.trimmed()));
        if (k == s->cend())
            return false;
        value = valueOf(QByteArrayView(content).sliced(k->start, k->size));
        return true;
    }
};

struct IniFile::Cache
{
    Parsed file;
    FileState state = FileState::Missing;
    bool known = false;   // file holds the bytes of the version identity names
    bool settled = false; // read long enough after its last change to trust identity
    Identity identity;
    Parsed batch;         // the pending content of an open batch
};

namespace {

// Reads a regular file of at most the bound; opened as the other readers
// open files, so a file swapped for a FIFO since the look is not waited on.
FileState readBounded(const QString &fileName, QByteArray &content)
{
    content.clear();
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

IniFile::Parsed &IniFile::current() const
{
    Cache &c = *m_cache;
    const auto forget = [&c](FileState state) -> Parsed & {
        c.state = state;
        c.known = false;
        if (!c.file.content.isEmpty() || c.file.indexed)
            c.file.reset({});
        return c.file;
    };
    struct stat st;
    const QByteArray path = QFile::encodeName(m_fileName);
    if (::stat(path.constData(), &st) != 0)
        return forget(errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Unreadable);
    if (!S_ISREG(st.st_mode))
        return forget(FileState::NotRegular);
    // A large file is not read a megabyte at a time.
    if (st.st_size > maxFileBytes)
        return forget(FileState::TooLarge);
    const Identity identity = identityOf(st);
    if (c.known && c.settled && identity == c.identity)
        return c.file;
    const qint64 readAt = nowNs();
    QByteArray content;
    const FileState state = readBounded(m_fileName, content);
    if (state != FileState::Read)
        return forget(state);
    if (!c.known || content != c.file.content)
        c.file.reset(content);
    c.state = FileState::Read;
    c.known = true;
    c.identity = identity;
    const bool fine = st.st_mtim.tv_nsec != 0 || st.st_ctim.tv_nsec != 0;
    c.settled = std::max(identity.modified, identity.changed) + (fine ? fineStepNs : coarseStepNs) < readAt;
    return c.file;
}

QByteArray IniFile::load(bool *readable) const
{
    if (m_batchDepth > 0 && m_batchLoaded) {
        if (readable)
            *readable = m_batchReadable;
        return m_cache->batch.content;
    }
    const QByteArray content = current().content;
    const bool ok = m_cache->state == FileState::Read || m_cache->state == FileState::Missing;
    if (m_batchDepth > 0) {
        m_batchLoaded = true;
        m_cache->batch.reset(content);
        m_batchReadable = ok;
    }
    if (readable)
        *readable = ok;
    return content;
}

QString IniFile::fault() const
{
    current();
    switch (m_cache->state) {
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

QString IniFile::unableToWrite(const QString &reason) const
{
    return QStringLiteral("Unable to write to %1: %2").arg(m_fileName, reason);
}

QString IniFile::notStoredReason() const
{
    // Why a file that was not read is not replaced, in the words of a
    // refused write: the store knows it without trying.
    switch (m_cache->state) {
    case FileState::NotRegular:
        return QFileInfo(m_fileName).isDir() ? AtomicFile::reason(EISDIR) : QStringLiteral("not a regular file");
    case FileState::TooLarge:
        return QStringLiteral("the file is larger than %1 KiB").arg(maxFileBytes / 1024);
    default:
        return QStringLiteral("the file cannot be read");
    }
}

QString IniFile::writeWhole(const QByteArray &content) const
{
    // A file past the bound would not be read again: every setting lost.
    if (content.size() > maxFileBytes)
        return unableToWrite(QStringLiteral("the settings would be larger than %1 KiB").arg(maxFileBytes / 1024));
    QString error;
    return AtomicFile::writeWhole(m_fileName, content, &error) ? QString() : error;
}

void IniFile::store(const QByteArray &content, bool readable)
{
    // A file that exists but cannot be read is never replaced by one that
    // holds only the keys written now.
    if (m_batchDepth > 0) {
        if (!readable)
            throw AppError(unableToWrite(notStoredReason()));
        m_cache->batch.reset(content);
        m_batchDirty = true;
        return;
    }
    if (!readable)
        throw AppError(unableToWrite(notStoredReason()));
    if (const QString error = writeWhole(content); !error.isEmpty())
        throw AppError(error);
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
    const QByteArray content = m_cache->batch.content;
    m_batchLoaded = false;
    m_batchDirty = false;
    m_cache->batch.reset({});
    if (!dirty)
        return;
    if (const QString message = writeWhole(content); !message.isEmpty()) {
        if (raise)
            throw AppError(message);
        // A batch ended by its owner's return without commit(): still said.
        if (std::uncaught_exceptions() == 0)
            reportError(message);
    }
}

bool IniFile::lookup(const QByteArray &content, const QString &section, const QString &key, QString &value)
{
    const WantedName wantSection(section);
    const WantedName wantKey(key);
    bool inSection = false;
    bool found = false;
    forEachLine(content, [&](const LineView &line) {
        QByteArrayView name;
        switch (kindOf(line.raw, name)) {
        case LineKind::Header:
            inSection = wantSection.matches(name);
            break;
        case LineKind::Key:
            if (inSection && wantKey.matches(name)) {
                value = valueOf(line.raw);
                found = true;
                return false;
            }
            break;
        case LineKind::Other:
            break;
        }
        return true;
    });
    return found;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    QString value;
    if (m_batchDepth > 0) {
        load();
        if (!m_cache->batch.find(section, key, value))
            return defaultValue;
        return value;
    }
    if (!current().find(section, key, value))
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
    const WantedName wantSection(section);
    const WantedName wantKey(key);
    const QByteArray newLine = toWindows1252(wantKey.text()) + '=' + toWindows1252(value);

    // Only the first section of that name is looked at: the key's line there
    // is replaced, or the new line follows the section's last line that is
    // not blank.
    bool inSection = false;
    qsizetype insertAt = -1;
    qsizetype replaceFrom = -1, replaceTo = -1;
    forEachLine(content, [&](const LineView &line) {
        QByteArrayView name;
        const LineKind kind = kindOf(line.raw, name);
        if (kind == LineKind::Header) {
            if (inSection)
                return false;
            if (wantSection.matches(name)) {
                inSection = true;
                insertAt = line.next;
            }
            return true;
        }
        if (!inSection)
            return true;
        if (kind == LineKind::Key && wantKey.matches(name)) {
            replaceFrom = line.start;
            replaceTo = line.start + line.raw.size();
            return false;
        }
        insertAt = line.next;
        return true;
    });

    // New lines follow the file's own line ends (those of its first line);
    // a new file gets CR LF.
    const qsizetype firstEnd = content.indexOf('\n');
    const QByteArray eol = firstEnd >= 0 && !(firstEnd > 0 && content[firstEnd - 1] == '\r') ? "\n" : "\r\n";
    // A last line without its line end, or cut after a lone CR, is ended
    // first, so a new line never runs into it.
    QByteArray out;
    out.reserve(content.size() + newLine.size() + wantSection.text().size() + 8);
    qsizetype body = content.size();
    if (!content.isEmpty() && !content.endsWith('\n') && content.endsWith('\r'))
        --body;
    const bool endLast = !content.isEmpty() && !content.endsWith('\n');
    const auto appendBody = [&](qsizetype from, qsizetype to) {
        out.append(content.constData() + from, std::min(to, body) - from);
        if (to >= content.size() && endLast)
            out += eol;
    };
    if (replaceFrom >= 0) {
        out.append(content.constData(), replaceFrom);
        out += newLine;
        appendBody(replaceTo, content.size());
    } else if (insertAt >= 0) {
        appendBody(0, insertAt);
        out += newLine + eol;
        if (insertAt < content.size())
            appendBody(insertAt, content.size());
    } else {
        appendBody(0, content.size());
        out += '[' + toWindows1252(wantSection.text()) + ']' + eol + newLine + eol;
    }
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
