#include "platform/compctrl.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>
#include <memory>

// A window laid out by absolute geometry, as the windows that carry the
// component are, driven through its window handle as the desktop drives it.
struct Form
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLabel *below;
    QLabel *above;  // overlaps `below`, created after it, so on top
    QLabel *fixed;  // Tag 1
    QGroupBox *box;
    QLabel *inBox;
    QSpinBox *spin;
    QLineEdit *edit;
    TCompCtrl *comp;

    Form()
    {
        QWidget *w = window.get();
        w->setObjectName("form");
        w->setGeometry(100, 100, 500, 400);
        auto label = [w](const char *name, QRect r) {
            auto *l = new QLabel(name, w);
            l->setObjectName(name);
            l->setGeometry(r);
            return l;
        };
        below = label("below", {10, 10, 100, 60});
        above = label("above", {60, 40, 100, 60});
        fixed = label("fixed", {300, 10, 80, 40});
        fixed->setProperty(TCompCtrl::tagProperty, 1);
        box = new QGroupBox("box", w);
        box->setObjectName("box");
        box->setGeometry(10, 200, 200, 120);
        inBox = new QLabel("inBox", box);
        inBox->setObjectName("inBox");
        inBox->setGeometry(20, 30, 80, 30);
        spin = new QSpinBox(w);
        spin->setObjectName("spin");
        spin->setGeometry(300, 200, 100, 26);
        edit = new QLineEdit(w);
        edit->setObjectName("edit");
        edit->setGeometry(300, 300, 150, 26);
        comp = new TCompCtrl(w);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the test window did not become active");
        // Qt drops a move to where the pointer already is, and every test
        // window opens at the same place: start from a corner of no control.
        moveTo(w->mapToGlobal(QPoint(499, 399)));
    }

    QWindow *handle() const { return window->windowHandle(); }
    QPoint global(QWidget *w, QPoint local) const { return w->mapToGlobal(local); }
    void moveTo(QPoint global) const { QTest::mouseMove(handle(), handle()->mapFromGlobal(global)); }
    void press(Qt::Key k) const { QTest::keyPress(handle(), k); }
    void release(Qt::Key k) const { QTest::keyRelease(handle(), k); }

    QWidget *byName(const QString &name) const
    {
        return name == "form" ? window.get() : window->findChild<QWidget *>(name);
    }
};

class TestCompCtrl : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // No test may leave its cursor behind for the next one.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // The control under the pointer follows the pointer's whole motion while
    // the key is held, even once the pointer has left it, by exactly the
    // motion: a move counted twice (the window and the widget both see it)
    // would double every step.
    void modeFollowsThePointer_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<QPoint>>("steps");
        QTest::addColumn<QRect>("expected"); // relative to the start: left, top, width, height changes

        const QList<QPoint> steps{{5, 3}, {30, 17}, {-12, 2}};
        QTest::newRow("Shift moves by the motion") << "below" << int(Qt::Key_Shift) << steps << QRect(23, 22, 0, 0);
        QTest::newRow("Ctrl moves the right and bottom edges")
            << "below" << int(Qt::Key_Control) << steps << QRect(0, 0, 23, 22);
        QTest::newRow("Ctrl up and left shrinks without a limit")
            << "above" << int(Qt::Key_Control) << QList<QPoint>{{-60, -50}} << QRect(0, 0, -60, -50);
        QTest::newRow("a control in a group box moves inside it")
            << "inBox" << int(Qt::Key_Shift) << QList<QPoint>{{7, -9}} << QRect(7, -9, 0, 0);
        QTest::newRow("a spin box moves whole, not its edit")
            << "spin" << int(Qt::Key_Shift) << QList<QPoint>{{-40, 8}} << QRect(-40, 8, 0, 0);
        QTest::newRow("a control with a Tag stays")
            << "fixed" << int(Qt::Key_Shift) << steps << QRect(0, 0, 0, 0);
        QTest::newRow("a control with a Tag keeps its size")
            << "fixed" << int(Qt::Key_Control) << steps << QRect(0, 0, 0, 0);
    }
    void modeFollowsThePointer()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QList<QPoint>, steps);
        QFETCH(QRect, expected);
        Form f;
        QWidget *c = f.byName(control);
        const QRect start = c->geometry();

        QPoint p = f.global(c, QPoint(3, 3));
        f.moveTo(p);
        QCOMPARE(f.comp->currentControl(), c);
        f.press(Qt::Key(key));
        QCOMPARE(QGuiApplication::overrideCursor() != nullptr, true);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
        for (QPoint step : steps) {
            p += step;
            f.moveTo(p);
        }
        f.release(Qt::Key(key));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        const QRect g = c->geometry();
        QCOMPARE(QRect(g.x() - start.x(), g.y() - start.y(), g.width() - start.width(), g.height() - start.height()),
                 expected);

        // Released: the pointer moves on, the control stays.
        f.moveTo(p + QPoint(25, 25));
        QCOMPARE(c->geometry(), g);
    }

    // Over an empty part of the window the window itself is the control.
    void overNoControlTheWindowIsTheControl()
    {
        Form f;
        const QPoint p = f.global(f.window.get(), QPoint(480, 380));
        f.moveTo(p);
        QCOMPARE(f.comp->currentControl(), f.window.get());
        const QSize before = f.window->size();
        f.press(Qt::Key_Control);
        f.moveTo(p + QPoint(-30, -20));
        f.release(Qt::Key_Control);
        QCOMPARE(f.window->size(), before - QSize(30, 20));
    }

    // The topmost visible and enabled control is picked; a hidden or
    // disabled one lets the one below it be picked instead.
    void pickingSkipsHiddenAndDisabled_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        QTest::newRow("overlap: the later one is on top") << "" << "above";
        QTest::newRow("raised below comes first") << "raise below" << "below";
        QTest::newRow("hidden top") << "hide above" << "below";
        QTest::newRow("disabled top") << "disable above" << "below";
        QTest::newRow("both hidden: the window") << "hide both" << "form";
    }
    void pickingSkipsHiddenAndDisabled()
    {
        QFETCH(QString, change);
        QFETCH(QString, expected);
        Form f;
        if (change == "raise below")
            f.below->raise();
        if (change == "hide above" || change == "hide both")
            f.above->hide();
        if (change == "hide both")
            f.below->hide();
        if (change == "disable above")
            f.above->setEnabled(false);
        f.moveTo(f.global(f.window.get(), QPoint(80, 55))); // where the two overlap
        QCOMPARE(f.comp->currentControl(), f.byName(expected));
    }

    // F12 brings the current control to the front, a fixed one too, and
    // does nothing without a current control.
    void f12BringsToFront_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("a control") << "below";
        QTest::newRow("a control with a Tag") << "fixed";
    }
    void f12BringsToFront()
    {
        QFETCH(QString, control);
        Form f;
        QWidget *c = f.byName(control);
        f.moveTo(f.global(c, QPoint(2, 2)));
        f.press(Qt::Key_F12);
        f.release(Qt::Key_F12);
        QCOMPARE(f.window->children().last(), c);
    }
    // A new component starts without a current control: F12 raises nothing
    // until a mouse event has shown what lies under the pointer.
    void f12WithoutPointerDoesNothing()
    {
        Form f;
        f.moveTo(f.global(f.below, QPoint(2, 2)));
        new TCompCtrl(f.window.get());
        QObject *top = f.window->children().last();
        f.press(Qt::Key_F12);
        QCOMPARE(f.window->children().last(), top);
    }

    // One mode at a time: the other key starts nothing while one is on, and
    // auto-repeat of the held key changes nothing; the other mode starts at
    // a later press after the first has ended.
    void oneModeAtATime()
    {
        Form f;
        QPoint p = f.global(f.below, QPoint(3, 3));
        f.moveTo(p);
        const QRect start = f.below->geometry();
        f.press(Qt::Key_Shift);
        f.press(Qt::Key_Control);
        QTest::simulateEvent(f.handle(), true, Qt::Key_Shift, Qt::NoModifier, QString(), true);
        p += QPoint(10, 10);
        f.moveTo(p);
        QCOMPARE(f.below->geometry(), start.translated(10, 10));
        QVERIFY(!f.comp->sizing());
        f.release(Qt::Key_Control);
        QVERIFY(f.comp->moving());
        f.release(Qt::Key_Shift);
        QVERIFY(!f.comp->moving());
        f.press(Qt::Key_Control);
        p += QPoint(5, 4);
        f.moveTo(p);
        f.release(Qt::Key_Control);
        QCOMPARE(f.below->geometry(), QRect(start.topLeft() + QPoint(10, 10), start.size() + QSize(5, 4)));
    }

    // The abilities switched off do nothing.
    void disabledAbilities()
    {
        Form f;
        f.comp->setEnableMove(false);
        f.comp->setEnableSize(false);
        f.comp->setEnableFront(false);
        const QPoint p = f.global(f.below, QPoint(3, 3));
        f.moveTo(p);
        const QRect start = f.below->geometry();
        for (Qt::Key k : {Qt::Key_Shift, Qt::Key_Control}) {
            f.press(k);
            QVERIFY(!f.comp->moving() && !f.comp->sizing());
            f.moveTo(p + QPoint(9, 9));
            f.release(k);
            f.moveTo(p);
        }
        f.press(Qt::Key_F12);
        QCOMPARE(f.below->geometry(), start);
        QVERIFY(f.window->children().last() != f.below);
    }

    // Nothing is consumed: the focused edit still gets its keys while the
    // component watches them, and a button still gets its click.
    void consumesNothing()
    {
        Form f;
        f.edit->setFocus();
        f.moveTo(f.global(f.edit, QPoint(4, 4)));
        f.press(Qt::Key_Shift);
        QTest::keyClicks(f.edit, "Ab");
        f.release(Qt::Key_Shift);
        QCOMPARE(f.edit->text(), QString("Ab"));

        auto *button = new QPushButton("b", f.window.get());
        button->setObjectName("button");
        button->setGeometry(300, 100, 80, 30);
        button->show();
        QSignalSpy clicked(button, &QPushButton::clicked);
        const QPoint at = f.handle()->mapFromGlobal(f.global(button, QPoint(10, 10)));
        QTest::mouseClick(f.handle(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(f.comp->currentControl(), button);
    }

    // The change event names each new control once.
    void changeEventNamesTheNewControl()
    {
        Form f;
        QStringList seen;
        f.comp->OnChange = [&](QObject *sender, QWidget *ctrl) {
            QCOMPARE(sender, nullptr);
            seen << (ctrl ? ctrl->objectName() : QString("none"));
        };
        f.moveTo(f.global(f.below, QPoint(2, 2)));
        f.moveTo(f.global(f.below, QPoint(4, 4)));
        f.moveTo(f.global(f.inBox, QPoint(2, 2)));
        f.moveTo(f.global(f.box, QPoint(190, 110)));
        QCOMPARE(seen, QStringList({"below", "inBox", "box"}));
    }

    // A mode ends with its window: closing (or deleting) it mid-move
    // restores the cursor and leaves no filter behind; a control deleted in
    // the middle of a drag is not touched.
    void closingMidMove_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("window closed") << "close";
        QTest::newRow("window deleted") << "delete";
        QTest::newRow("control deleted") << "control";
    }
    void closingMidMove()
    {
        QFETCH(QString, how);
        auto f = std::make_unique<Form>();
        QPoint p = f->global(f->below, QPoint(3, 3));
        f->moveTo(p);
        f->press(Qt::Key_Shift);
        f->moveTo(p += QPoint(4, 4));
        if (how == "control") {
            delete f->below;
            f->moveTo(p += QPoint(4, 4)); // nothing to move, nothing touched
            QVERIFY(f->comp->moving());
            f->release(Qt::Key_Shift);
            QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
            return;
        }
        QPointer<TCompCtrl> comp = f->comp;
        if (how == "close") {
            f->window->close();
            QVERIFY(!comp->moving());
            QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        }
        f.reset();
        QVERIFY(comp.isNull());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        // A new window with its own component starts clean, with no
        // leftover filter acting on it, and its keys work at once.
        Form g;
        QVERIFY(!g.comp->moving());
        const QRect start = g.below->geometry();
        QPoint q = g.global(g.below, QPoint(3, 3));
        g.moveTo(q);
        g.press(Qt::Key_Shift);
        g.moveTo(q + QPoint(6, 2));
        g.release(Qt::Key_Shift);
        QCOMPARE(g.below->geometry(), start.translated(6, 2));
    }
};

QTEST_MAIN(TestCompCtrl)
#include "tst_compctrl.moc"
