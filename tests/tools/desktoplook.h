#pragma once
// The desktop a user may have, for the picture tools: a desktop font size,
// a dark palette, and a dark style, all the application's before any window
// exists.
//   [--font-pt N] [--dark] [--dark-style] OUT-PREFIX
#include "platform/folders.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QElapsedTimer>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QStringList>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

inline QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    p.setColor(QPalette::AlternateBase, QColor(53, 53, 56));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(60, 60, 64));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
    p.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return p;
}

// A dark desktop style as some desktops have one: it paints the faces of
// buttons in its own dark grey, whatever the palette of the widget says,
// and its own palette is dark. Captions take the widget's palette, so a
// window that keeps only its design palette shows black on dark grey.
class DarkDesktopStyle : public QProxyStyle
{
public:
    DarkDesktopStyle()
        : QProxyStyle(QStringLiteral("Fusion"))
    {
    }
    QPalette standardPalette() const override { return darkPalette(); }
    void polish(QPalette &palette) override { palette = darkPalette(); }
    using QProxyStyle::polish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        switch (element) {
        case PE_PanelButtonCommand:
        case PE_PanelButtonTool:
        case PE_PanelButtonBevel:
            painter->fillRect(option->rect, QColor(53, 53, 56));
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }
};

struct DesktopLook
{
    int fontPt = 0;
    bool dark = false;
    bool darkStyle = false;
    QString out;

    bool parse(const QStringList &args)
    {
        for (int i = 0; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--font-pt") && i + 1 < args.size())
                fontPt = args[++i].toInt();
            else if (args[i] == QLatin1String("--dark"))
                dark = true;
            else if (args[i] == QLatin1String("--dark-style"))
                darkStyle = true;
            else
                out = args[i];
        }
        return !out.isEmpty();
    }
    void apply() const
    {
        if (fontPt > 0)
            QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), fontPt));
        if (dark) {
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            QApplication::setPalette(darkPalette());
        }
        if (darkStyle) {
            QApplication::setStyle(new DarkDesktopStyle);
            QApplication::setPalette(darkPalette());
        }
    }
};

// A tool's desktop from its arguments, applied; false (after the usage
// line) when no output prefix was given.
inline bool startLook(DesktopLook &look, const char *tool)
{
    if (!look.parse(QApplication::arguments().mid(1))) {
        std::fprintf(stderr, "usage: %s [--font-pt N] [--dark] [--dark-style] OUT-PREFIX\n", tool);
        return false;
    }
    look.apply();
    return true;
}

// Settings and program folders of the tool's own, kept while it runs, so
// that no picture tool reads or writes the user's real settings.
struct ToolFolders
{
    QTemporaryDir config, program;
    ToolFolders()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        setExecutableFolderOverride(program.path());
    }
};

// Lets events run for ms: windows lay out, timers fire, pages draw.
inline void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Saves a picture of a window. With no window manager there is no title bar,
// so the picture gets a strip on top with the window's caption as the
// desktop would show it.
inline void saveCaptioned(QWidget *w, const QString &path)
{
    QApplication::processEvents();
    const QPixmap body = w->grab();
    const int strip = 26;
    QImage picture(body.width(), body.height() + strip, QImage::Format_RGB32);
    picture.fill(QColor(60, 63, 70));
    QPainter p(&picture);
    p.setPen(Qt::white);
    QFont f = QApplication::font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(8, 0, body.width() - 16, strip), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
    p.drawPixmap(0, strip, body);
    p.end();
    if (!picture.save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    else
        std::printf("%s  [%s]\n", qPrintable(path), qPrintable(w->windowTitle()));
}
