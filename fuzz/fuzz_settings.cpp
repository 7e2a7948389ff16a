// Settings files come from other machines and other programs: the store's
// reader and writer must take any bytes. The first line of the input names
// the section, key and value ("section|key|value"); the rest is the file.
//
// The file is real: the store reads it, writes the key through its atomic
// write and reads it back. Where the names can be written as a plain line,
// the value must read back as written (trimmed, at most maxValueLength
// characters), and every other key of the file must load to the same value
// as before: a write never disturbs the lines it does not touch. The same
// writes in one batch read back alike inside it and after its commit.
#include "platform/apperror.h"
#include "platform/inifile.h"
#include "platform/textcodec.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

bool plainName(const QString &name)
{
    const QString t = name.trimmed();
    for (QChar c : t) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('=') || c == QLatin1Char(']')
            || c == QLatin1Char('['))
            return false;
    }
    return !t.startsWith(QLatin1Char(';'));
}

bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

struct Probe
{
    QString section;
    QString key;
};

// The section and key names the file's lines look like they hold; only used
// to choose what to compare before and after, so a line read differently
// here costs nothing but a probe that finds nothing.
QList<Probe> probesOf(const QByteArray &content)
{
    QList<Probe> probes;
    QString section;
    for (const QByteArray &raw : content.split('\n')) {
        const QByteArray t = raw.trimmed();
        if (t.startsWith('[') && t.contains(']')) {
            section = fromWindows1252(t.mid(1, t.indexOf(']') - 1));
        } else if (raw.contains('=') && !t.startsWith(';')) {
            probes.append({section, fromWindows1252(raw.left(raw.indexOf('=')))});
            if (probes.size() >= 64)
                break;
        }
    }
    return probes;
}

QString workFile()
{
    // Shared memory where there is some: the store syncs every write.
    static const QString path = [] {
        const QString dir = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return dir + QStringLiteral("/skyglass-fuzz-%1.ini").arg(::getpid());
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nl = input.indexOf('\n');
    const QString head = fromWindows1252(nl < 0 ? input : input.left(nl));
    const QByteArray content = nl < 0 ? QByteArray() : input.mid(nl + 1);
    const QStringList names = head.split(QLatin1Char('|'));
    const QString section = names.value(0);
    const QString key = names.value(1);
    const QString value = names.value(2);

    QFile file(workFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return 0;
    file.close();

    IniFile ini(workFile());
    const QList<Probe> probes = probesOf(content);
    QStringList before;
    for (const Probe &p : probes)
        before.append(ini.readString(p.section, p.key, QStringLiteral("<none>")));
    ini.readInteger(section, key, -7);
    ini.readString(QStringLiteral("clientrawfile"), QStringLiteral("location"));

    bool written = true;
    try {
        ini.writeString(section, key, value);
    } catch (const AppError &) {
        written = false; // refused values (line breaks) change nothing
    }
    if (!written) {
        for (qsizetype i = 0; i < probes.size(); ++i)
            if (ini.readString(probes[i].section, probes[i].key, QStringLiteral("<none>")) != before[i])
                abort();
        return 0;
    }
    if (plainName(section) && plainName(key) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r'))) {
        if (ini.readString(section, key, QStringLiteral("<none>")) != value.trimmed().left(IniFile::maxValueLength))
            abort();
        for (qsizetype i = 0; i < probes.size(); ++i) {
            if (sameName(probes[i].section, section) && sameName(probes[i].key, key))
                continue;
            if (ini.readString(probes[i].section, probes[i].key, QStringLiteral("<none>")) != before[i])
                abort();
        }
    }

    // The same writes in one batch: what reads see inside it is what the
    // file holds after its commit.
    const QString afterOne = ini.readString(section, key, QStringLiteral("<none>"));
    QString inside;
    try {
        IniFile::Batch batch(ini);
        ini.writeString(section, key, value);
        ini.writeString(QStringLiteral("fuzz batch"), QStringLiteral("second"), QStringLiteral("2"));
        inside = ini.readString(section, key, QStringLiteral("<none>"));
        batch.commit();
    } catch (const AppError &) {
        return 0; // past the store's size bound: nothing of the batch written
    }
    if (inside != ini.readString(section, key, QStringLiteral("<none>")))
        abort();
    const bool batchKey = sameName(section, QStringLiteral("fuzz batch")) && sameName(key, QStringLiteral("second"));
    if (plainName(section) && plainName(key) && !batchKey && inside != afterOne)
        abort();
    return 0;
}
