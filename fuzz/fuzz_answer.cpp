// Answer files are written by the station program, which may leave anything
// in them. The value is the text before the first CR or ^Z, read from at
// most 64 KiB of the file; checked here against the file read for real.
#include "customscreen/tagexchange.h"
#include "platform/textcodec.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray line = answerFirstLine(bytes);
    if (!bytes.startsWith(line) || line.contains('\r') || line.contains('\x1a'))
        std::abort();
    if (line.size() < bytes.size() && bytes[line.size()] != '\r' && bytes[line.size()] != '\x1a')
        std::abort();

    static const QString path = QDir::tempPath() + QStringLiteral("/skyglass-fuzz-answer-%1.txt").arg(getpid());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return 0;
    f.close();
    const QString read = readAnswer(path);
    if (read != fromWindows1252(answerFirstLine(bytes.left(maxAnswerBytes))))
        std::abort();
    TagSlot slot{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("%t%")};
    const QString caption = tagCaption(slot, read);
    if (!caption.startsWith(QStringLiteral("b ")) || !caption.endsWith(QStringLiteral(" a")))
        std::abort();
    return 0;
}
