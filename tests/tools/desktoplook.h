#pragma once
// The desktop a user may have, for the picture tools: a desktop font size,
// a dark palette, and a dark style, all the application's before any window
// exists.
//   [--font-pt N] [--dark] [--dark-style] OUT-PREFIX
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QElapsedTimer>
#include <QFont>
#include <QPalette>
#include <QStringList>
#include <QStyleFactory>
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

// Lets events run for ms: windows lay out, timers fire, pages draw.
inline void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}
