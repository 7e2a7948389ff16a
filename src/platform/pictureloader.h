#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

class QIODevice;

// The one way in for every window that shows a picture file. The decoder is
// chosen by the file name's extension, compared without regard to case:
// bmp and ico, jpg and jpeg, gif; a name without extension is recognised by
// its first bytes. Any other extension, png included, is refused, and so are
// Windows metafiles, for which Linux has no decoder. Every failure raises
// AppError with a text for the user.
class PictureLoader
{
public:
    // Pictures larger than this on either side, or with more pixels than
    // maxPixels in all, are refused from their header, before their pixels
    // are allocated. No web camera or photo comes near 50 megapixels, while
    // a file of a few bytes can claim 16384 x 16384 (a gigabyte of pixels).
    static constexpr int maxSide = 16384;
    static constexpr qint64 maxPixels = 50'000'000;

    // The file extensions load() decodes, in lower case.
    static const QStringList &extensions();
    // A file dialog filter offering what load() decodes: all of it first,
    // then each kind on its own.
    static QString dialogFilter();

    enum class Format { Bmp, Ico, Jpeg, Gif };

    static QImage load(const QString &fileName);

    // Decodes a picture held in memory in a known format, with the bounds
    // load() uses; name goes into the error texts. A smaller sideLimit
    // bounds the work further.
    static QImage decode(const QByteArray &bytes, Format format, const QString &name, int sideLimit = maxSide);

    // The format whose signature the picture begins with, if any of ours.
    static std::optional<Format> formatOfContent(const QByteArray &head);

private:
    static QImage decode(QIODevice &device, Format format, const QString &name, int maxSide);
};
