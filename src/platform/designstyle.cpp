#include "platform/designstyle.h"

#include <QApplication>
#include <QChildEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

// Gives the style to the widgets of one window as they come: a control made
// after the form is set up (a note, a web view, a status text) is styled
// when it is first polished, just before it shows.
class StyleKeeper : public QObject
{
public:
    using QObject::QObject;

    void take(QWidget *w)
    {
        // A window opened from ours (a dialog, a menu) keeps the desktop's
        // style, and so do its controls.
        if (w->window() != parent()) {
            w->removeEventFilter(this);
            return;
        }
        if (w->style() != designStyle() && !w->testAttribute(Qt::WA_SetStyle))
            w->setStyle(designStyle());
        w->installEventFilter(this);
        for (QObject *o : w->children())
            if (o->isWidgetType())
                take(static_cast<QWidget *>(o));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            // The child may still be under construction: only watch it now.
            if (QObject *child = static_cast<QChildEvent *>(event)->child();
                child->isWidgetType() && static_cast<QWidget *>(watched)->window() == parent())
                child->installEventFilter(this);
            break;
        case QEvent::Polish:
            take(static_cast<QWidget *>(watched));
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

QStyle *designStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
        // Freed with the application, after the windows that use it.
        style->setParent(qApp);
    }
    return style;
}

void useDesignStyle(QWidget *window)
{
    (new StyleKeeper(window))->take(window);
}
