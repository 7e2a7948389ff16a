// Any strike file may be read: no input may crash the splitter or the plot,
// hang them or write outside the picture. The input is split into lines at
// LF, as the reader gives them, and fed line by line; the same text fed as
// one joined line must give the same records, since the lines are read as
// one stream. Every record taken has seven non-empty fields, none beginning
// with a blank or holding two in a row (a blank inside one comes only from a
// record that begins with a blank, after the carried "^"), and there is never
// more than one record per "^" (the last needs none after it).
// Each record is then drawn on a picture the size of the background.
#include "sidewindows/strikeplot.h"
#include "sidewindows/strikesplitter.h"
#include "platform/textcodec.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fromWindows1252(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QStringList lines = text.split(u'\n');

    QList<StrikeSplitter::Fields> byLine;
    StrikeSplitter a([&](const StrikeSplitter::Fields &f) { byLine.append(f); });
    for (const QString &l : lines)
        a.feed(l);
    a.finish();

    QList<StrikeSplitter::Fields> joined;
    StrikeSplitter b([&](const StrikeSplitter::Fields &f) { joined.append(f); });
    b.feed(lines.join(QString()));
    b.finish();

    if (byLine != joined)
        std::abort();
    if (byLine.size() > text.count(u'^'))
        std::abort();

    StrikePlot plot;
    plot.picture = QImage(396, 396, QImage::Format_RGB32);
    plot.picture.fill(Qt::black);
    plot.referenceSeconds = 43200;
    for (StrikeSplitter::Fields f : byLine) {
        for (QStringView field : f)
            if (field.isEmpty() || field.startsWith(u' ') || field.contains(QLatin1String("  ")))
                std::abort();
        const StrikePlot::Outcome o = plot.draw(f);
        if (o == StrikePlot::Outcome::BadTime && !StrikePlot::looksLikeTime(f[0]))
            std::abort();
    }
    return 0;
}
