// Settings files come from other machines and other programs: the store's
// reader and writer must take any bytes. The first line of the input names
// the section, key and value ("section|key|value"); the rest is the file.
// Where the names can be written as a plain line, a value written must read
// back as written (trimmed, at most maxValueLength characters).
#include "platform/inifile.h"
#include "platform/textcodec.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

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

    QString found;
    IniFile::lookup(content, section, key, found);
    IniFile::lookup(content, QStringLiteral("clientrawfile"), QStringLiteral("location"), found);

    const QByteArray written = IniFile::withValue(content, section, key, value);
    if (plainName(section) && plainName(key) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r'))) {
        QString back;
        if (!IniFile::lookup(written, section, key, back))
            abort();
        if (back != value.trimmed().left(IniFile::maxValueLength))
            abort();
    }
    return 0;
}
