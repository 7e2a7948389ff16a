#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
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
    // Pictures larger than this on either side are refused before their
    // pixels are allocated.
    static constexpr int maxSide = 16384;

    enum class Format { Bmp, Ico, Jpeg, Gif };

    static QImage load(const QString &fileName);

    // Decodes a picture held in memory in a known format; name goes into the
    // error texts. A smaller maxSide bounds the work on untrusted input.
    static QImage decode(const QByteArray &bytes, Format format, const QString &name, int sideLimit = maxSide);

    // The format whose signature the picture begins with, if any of ours.
    static std::optional<Format> formatOfContent(const QByteArray &head);

private:
    static QImage decode(QIODevice &device, Format format, const QString &name, int maxSide);
};
