#include "platform/designfont.h"

#include <QFontDatabase>
#include <QWidget>
#include <cmath>

namespace {

// Design point sizes were chosen on a 96 dpi desktop.
constexpr double designDpi = 96.0;

struct FaceMap
{
    const char *design;
    const char *installed;
    QFont::StyleHint hint;
};

// The faces the forms name, and what stands in for each. DejaVu is what the
// setup installs everywhere, so every desktop lays our windows out alike.
const FaceMap faces[] = {
    {"MS Sans Serif", "DejaVu Sans", QFont::SansSerif},
    {"Microsoft Sans Serif", "DejaVu Sans", QFont::SansSerif},
    {"Tahoma", "DejaVu Sans", QFont::SansSerif},
    {"Arial", "DejaVu Sans", QFont::SansSerif},
    {"Verdana", "DejaVu Sans", QFont::SansSerif},
    {"System", "DejaVu Sans", QFont::SansSerif},
    {"MS Serif", "DejaVu Serif", QFont::Serif},
    {"Times New Roman", "DejaVu Serif", QFont::Serif},
    {"Courier New", "DejaVu Sans Mono", QFont::Monospace},
    {"Courier", "DejaVu Sans Mono", QFont::Monospace},
};

const FaceMap *lookUp(const QString &designFamily)
{
    for (const FaceMap &f : faces)
        if (designFamily.compare(QLatin1String(f.design), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace

QString installedFace(const QString &designFamily)
{
    if (const FaceMap *f = lookUp(designFamily))
        return QLatin1String(f->installed);
    return designFamily;
}

QFont designFont(const QString &designFamily, int pixelSize, bool bold)
{
    QFont f;
    const FaceMap *map = lookUp(designFamily);
    // The stand-in first; should it be missing, whatever sans face the
    // system has rather than a face chosen by the desktop's settings.
    f.setFamilies({installedFace(designFamily), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(map ? map->hint : QFont::SansSerif);
    f.setPixelSize(std::max(1, pixelSize));
    f.setBold(bold);
    return f;
}

void useDesignFont(QWidget *window, const QString &designFamily, int pixelSize)
{
    const QFont font = designFont(designFamily, pixelSize);
    window->setFont(font);
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Windows it holds (dialogs among them) are not this window's controls.
        if (w->window() != window)
            continue;
        // Every control takes the font itself: under a style sheet a control
        // keeps what it inherited from the desktop's font when its window's
        // font changes, and that would be the desktop's size.
        if (!w->testAttribute(Qt::WA_SetFont)) {
            w->setFont(font);
            continue;
        }
        // A font the form sets on a control is a design value: a point size
        // chosen at 96 dpi becomes the same pixel height, a face the face
        // that stands in for it.
        const QFont own = w->font();
        const int px = own.pixelSize() > 0 ? own.pixelSize() : int(std::lround(own.pointSizeF() * designDpi / 72.0));
        QFont mapped = designFont(own.family(), px);
        mapped.setWeight(own.weight());
        mapped.setItalic(own.italic());
        mapped.setUnderline(own.underline());
        mapped.setStrikeOut(own.strikeOut());
        w->setFont(mapped);
    }
}
