#include "viewer/formunits.h"
#include "mediaenv.h"
#include "testscreen.h"
#include "platform/apperror.h"
#include "platform/multicastreceiver.h"
#include "sidewindows/formgraphs.h"
#include "sidewindows/formimageview.h"
#include "sidewindows/formnexstorm.h"
#include "sidewindows/formweb.h"
#include "sidewindows/formwebcam.h"
#include "viewertestenv.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

// Our windows on the screen SKYGLASS_TEST_SCREEN names (WIDTHxHEIGHT, with
// @SCALE for a scaled desktop; ctest runs this on a large screen, at
// 1024 x 600, and at 1024 x 768 scaled to twice, which leaves 512 x 384 for
// our windows): every control a user acts on can be brought into view on
// the screen, and on a screen large enough the windows keep their design
// size. An error box shows a command line whole, however long.
class TestSmallScreens : public QObject
{
    Q_OBJECT
private:
    // The controls a user acts on: buttons, boxes, sliders and the status
    // line, as the forms place and name them.
    static bool isControl(const QWidget *w)
    {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            return false;
        return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
            || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
            || qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QStatusBar *>(w);
    }

    // The controls on the current pages that cannot be brought onto the
    // screen: each is scrolled into view as the scroll bars would bring it,
    // and must then show whole on the window and on the screen (as much of
    // it as the view can hold, where it is wider than the view).
    static QStringList unreachable(QWidget *window)
    {
        const QRect area = window->screen()->availableGeometry();
        QStringList out;
        for (QWidget *c : window->findChildren<QWidget *>()) {
            if (c->window() != window || !c->isVisibleTo(window) || !isControl(c))
                continue;
            QRect seen = window->geometry();
            for (QWidget *p = c->parentWidget(); p && p != window; p = p->parentWidget())
                if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
                    const QPoint middle = c->mapTo(scroll->widget(), c->rect().center());
                    // One more each way: Qt leaves the far edge a pixel short.
                    scroll->ensureVisible(middle.x(), middle.y(), c->width() / 2 + 1, c->height() / 2 + 1);
                    QCoreApplication::processEvents();
                    seen &= QRect(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
                }
            const QRect onScreen(c->mapToGlobal(QPoint(0, 0)), c->size());
            const QRect shown = onScreen & seen & area;
            if (shown.width() < std::min(onScreen.width(), seen.width())
                || shown.height() < std::min(onScreen.height(), seen.height()))
                out << QStringLiteral("%1 (%2,%3 %4 x %5 in %6,%7 %8 x %9)")
                           .arg(c->objectName())
                           .arg(onScreen.x())
                           .arg(onScreen.y())
                           .arg(onScreen.width())
                           .arg(onScreen.height())
                           .arg(seen.x())
                           .arg(seen.y())
                           .arg(seen.width())
                           .arg(seen.height());
        }
        return out;
    }

    static QStringList unreachableOnAnyPage(QWidget *window)
    {
        const QList<QTabWidget *> tabs = window->findChildren<QTabWidget *>();
        if (tabs.isEmpty())
            return unreachable(window);
        QStringList out;
        for (QTabWidget *t : tabs)
            for (int i = 0; i < t->count(); ++i) {
                t->setCurrentIndex(i);
                out << unreachable(window);
            }
        out.removeDuplicates();
        return out;
    }

    // The windows by name, each in its own surroundings.
    struct Opened
    {
        std::unique_ptr<ViewerTestEnv> viewer;
        std::unique_ptr<MediaEnv> media;
        std::unique_ptr<QWidget> side;
        QWidget *window = nullptr;
    };
    static void open(const QString &name, Opened &o)
    {
        if (name == QLatin1String("main") || name == QLatin1String("settings")) {
            o.viewer = std::make_unique<ViewerTestEnv>();
            Tmainform *w = o.viewer->start();
            o.window = w;
            if (name == QLatin1String("settings")) {
                Formunits->show();
                o.window = Formunits;
            }
        } else {
            o.media = std::make_unique<MediaEnv>();
            if (name == QLatin1String("graphs"))
                o.side = std::make_unique<TFormgraphs>();
            else if (name == QLatin1String("lightning"))
                o.side = std::make_unique<TFormnexstorm>();
            else if (name == QLatin1String("image viewer"))
                o.side = std::make_unique<TFormimageview>();
            else if (name == QLatin1String("browser"))
                o.side = std::make_unique<TFormweb>();
            else
                o.side = std::make_unique<TFormwebcam>();
            o.side->show();
            o.window = o.side.get();
        }
        QCoreApplication::processEvents();
    }

private slots:
    void init() { REQUIRE_ISOLATED_NETWORK(); }

    void windows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("design");
        QTest::newRow("main") << "main" << QSize(813, 684);
        QTest::newRow("settings") << "settings" << QSize(614, 416);
        QTest::newRow("graphs") << "graphs" << QSize(473, 723);
        QTest::newRow("lightning") << "lightning" << QSize(1056, 624);
        QTest::newRow("image viewer") << "image viewer" << QSize(1224, 665);
        QTest::newRow("browser") << "browser" << QSize(1230, 728);
        QTest::newRow("movie") << "movie" << QSize(792, 573);
    }

    void everyControlCanBeReached_data() { windows_data(); }
    void everyControlCanBeReached()
    {
        QFETCH(QString, name);
        Opened o;
        open(name, o);
        const QRect area = o.window->screen()->availableGeometry();
        QVERIFY2(area.contains(o.window->frameGeometry()),
                 qPrintable(QStringLiteral("%1 x %2 at %3,%4 on %5 x %6")
                                .arg(o.window->width())
                                .arg(o.window->height())
                                .arg(o.window->x())
                                .arg(o.window->y())
                                .arg(area.width())
                                .arg(area.height())));
        const QStringList out = unreachableOnAnyPage(o.window);
        QVERIFY2(out.isEmpty(), qPrintable("out of reach: " + out.join(", ")));
        if (o.viewer)
            QCOMPARE(o.viewer->errors.messages, QStringList());
        else
            QCOMPARE(o.media->errors.messages, QStringList());
    }

    // Where the design size fits, nothing of the fitting shows.
    void largeScreenKeepsTheDesign_data() { windows_data(); }
    void largeScreenKeepsTheDesign()
    {
        QFETCH(QString, name);
        QFETCH(QSize, design);
        const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
        if (design.width() > area.width() || design.height() > area.height())
            QSKIP("the window does not fit this screen");
        Opened o;
        open(name, o);
        QCOMPARE(o.window->size(), design);
        for (QScrollArea *s : o.window->findChildren<QScrollArea *>())
            QVERIFY2(!s->verticalScrollBar()->isVisible() && !s->horizontalScrollBar()->isVisible(),
                     qPrintable(s->objectName()));
    }

    // A command to copy into a terminal (the port error's setcap line)
    // shows whole on one line, however long the program's path, as far as
    // the screen is wide, and can be selected.
    void errorBoxShowsACommandWhole()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QFont font = QApplication::font("QMessageBox");
        const QFontMetrics fm(font);
        QString command = QStringLiteral("  sudo setcap cap_net_bind_service=+ep /opt");
        while (fm.horizontalAdvance(command) < std::min(area.width() - 200, 1100))
            command += QStringLiteral("/weather");
        command += QStringLiteral("/skyglass");
        const QString message = QStringLiteral("Weather data cannot be received on UDP port 333.\n\nAllow it with:\n")
            + command;
        MessageBoxErrorHandler handler;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            seen = true;
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            [&] {
                QVERIFY(label);
                // The command's line, from the label's left edge, inside the label and the box.
                const int needed = label->fontMetrics().horizontalAdvance(command);
                const QPoint left = label->mapTo(box, label->contentsRect().topLeft());
                QVERIFY2(label->contentsRect().width() >= needed && left.x() + needed <= box->width(),
                         qPrintable(QStringLiteral("label %1 px from %2 in a box of %3 px, command %4 px")
                                        .arg(label->contentsRect().width())
                                        .arg(left.x())
                                        .arg(box->width())
                                        .arg(needed)));
                QVERIFY2(area.contains(box->geometry()), "the box leaves the screen");
                QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
            }();
            box->close();
        });
        handler.showError(message);
        QVERIFY2(seen, "no box opened");
    }

    // A program folder so long that the command is wider than the screen
    // (the was 156 characters): the paragraphs still wrap inside
    // the box, which stays on the screen, and the command wraps there too
    // with no break of its own, so every word of both can be read and a
    // copied command holds no line break.
    void errorBoxKeepsEveryWordOnTheScreen_data()
    {
        QTest::addColumn<QString>("program");
        QString folder = QStringLiteral("/home/observer");
        while (folder.size() < 156)
            folder += QStringLiteral("/weather station");
        folder.truncate(156);
        QTest::newRow("156-character folder") << folder + "/skyglass";
        QTest::newRow("one name wider than the screen") << "/opt/" + QString(300, QLatin1Char('w')) + "/skyglass";
    }
    void errorBoxKeepsEveryWordOnTheScreen()
    {
        QFETCH(QString, program);
        // The port error as the program words it, with this long path in it.
        const QString message = MulticastReceiver::bindFailureMessage(333, QStringLiteral("Permission denied"))
                                    .replace(QCoreApplication::applicationFilePath(), program);
        const QString command = "  sudo setcap cap_net_bind_service=+ep " + program;
        QVERIFY(message.split(QLatin1Char('\n')).contains(command));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        MessageBoxErrorHandler handler;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            seen = true;
            [&] {
                auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                QVERIFY(label);
                QVERIFY2(area.contains(box->geometry()), "the box leaves the screen");
                const QRect labelInBox(label->mapTo(box, QPoint(0, 0)), label->size());
                QVERIFY2(box->rect().contains(labelInBox),
                         qPrintable(QStringLiteral("label %1 px wide at %2 in a box of %3 px")
                                        .arg(label->width())
                                        .arg(labelInBox.x())
                                        .arg(box->width())));
                // The text as the label lays it out when it paints: every
                // line within the label's width, every line within its height.
                label->grab();
                auto *document = label->findChild<QTextDocument *>();
                QVERIFY2(document, "the label has no laid-out text to look at");
                QCOMPARE(document->toPlainText(), message);
                const qreal width = document->textWidth();
                QVERIFY2(width > 0 && width <= label->contentsRect().width(), qPrintable(QString::number(width)));
                QVERIFY2(document->size().height() <= label->contentsRect().height() + 1,
                         qPrintable(QStringLiteral("text %1 px high in a label of %2 px")
                                        .arg(document->size().height())
                                        .arg(label->contentsRect().height())));
                for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                    const QTextLayout *layout = block.layout();
                    const QString text = block.text();
                    const bool isCommand = text.startsWith(QLatin1String("  "));
                    for (int i = 0; i < layout->lineCount(); ++i) {
                        const QTextLine line = layout->lineAt(i);
                        const QString shown = text.mid(line.textStart(), line.textLength());
                        QVERIFY2(line.x() + line.naturalTextWidth() <= width + 0.5,
                                 qPrintable(QStringLiteral("\"%1\" is %2 px in a line of %3 px")
                                                .arg(shown)
                                                .arg(line.naturalTextWidth())
                                                .arg(width)));
                        // A paragraph breaks between words, not inside one.
                        const int end = line.textStart() + line.textLength();
                        if (!isCommand && end < text.size())
                            QVERIFY2(!(text.at(end - 1).isLetter() && text.at(end).isLetter()),
                                     qPrintable(QStringLiteral("a word is broken after \"%1\"").arg(shown)));
                    }
                }
            }();
            box->close();
        });
        handler.showError(message);
        QVERIFY2(seen, "no box opened");
    }
};

int main(int argc, char **argv)
{
    QTemporaryFile config;
    if (!useTestScreen(config, "1280x1024"))
        return 2;
    QApplication app(argc, argv);
    TestSmallScreens test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallscreens.moc"
