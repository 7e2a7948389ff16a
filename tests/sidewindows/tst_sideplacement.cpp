#include "mediaenv.h"
#include "testscreen.h"
#include "sidewindows/formgraphs.h"
#include "imageviewaccess.h"
#include "nexstormaccess.h"
#include "sidewindows/formnexstorm.h"
#include "sidewindows/formweb.h"
#include "sidewindows/formwebcam.h"
#include "ui_formimageview.h"
#include "ui_formnexstorm.h"

#include <QFile>
#include <QScreen>
#include <QTemporaryFile>
#include <QtTest>

// Where the side windows open, on a screen of the size SKYGLASS_TEST_SCREEN
// names (WIDTHxHEIGHT; ctest runs this once on a desktop of 1280 x 1000 and
// once on a small one): at their design positions wherever those lie on the
// screen, and otherwise moved onto it, top left corner first. Stored
// positions of the pictures inside them stay within reach.
class TestSidePlacement : public QObject
{
    Q_OBJECT
private:
    static std::unique_ptr<QWidget> create(const QString &name)
    {
        if (name == QLatin1String("graphs"))
            return std::make_unique<TFormgraphs>();
        if (name == QLatin1String("lightning"))
            return std::make_unique<TFormnexstorm>();
        if (name == QLatin1String("image viewer"))
            return std::make_unique<TFormimageview>();
        if (name == QLatin1String("web"))
            return std::make_unique<TFormweb>();
        return std::make_unique<TFormwebcam>();
    }

    // The window at the design position where it fits there; otherwise as
    // far on the screen as it goes, its top left corner on it.
    static void checkPlaced(int design, int at, int size, int areaStart, int areaSize, const char *axis)
    {
        const bool fits = design >= areaStart && design + size <= areaStart + areaSize;
        if (fits) {
            QVERIFY2(at == design, qPrintable(QStringLiteral("%1: at %2, design %3").arg(axis).arg(at).arg(design)));
            return;
        }
        QVERIFY2(at >= areaStart, axis);
        QVERIFY2(at + size <= areaStart + areaSize || at == areaStart, axis);
    }

private slots:
    void windowsOpenAtTheirDesignPositions_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("design");
        QTest::newRow("graphs") << "graphs" << QPoint(54, 8);
        QTest::newRow("lightning") << "lightning" << QPoint(73, 67);
        QTest::newRow("image viewer") << "image viewer" << QPoint(37, 41);
        QTest::newRow("web") << "web" << QPoint(24, 0);
        QTest::newRow("movie") << "movie" << QPoint(136, 27);
    }
    void windowsOpenAtTheirDesignPositions()
    {
        QFETCH(QString, window);
        QFETCH(QPoint, design);
        MediaEnv env;
        const std::unique_ptr<QWidget> w = create(window);
        const QSize size = w->size();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        checkPlaced(design.x(), w->x(), size.width(), area.x(), area.width(), "x");
        checkPlaced(design.y(), w->y(), size.height(), area.y(), area.height(), "y");
    }

    // A hand-edited position far off the window would leave a picture where
    // no Shift-drag brings it back.
    void storedPicturePositionsStayWithinReach_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("window");
        QTest::newRow("image viewer, far right and down")
            << QByteArray("[image view]\r\nlast x1=2000000000\r\nlast y1=2000000000\r\nlast x2=-2000000000\r\n"
                          "last y2=99999\r\n")
            << "image viewer";
        QTest::newRow("lightning map, far left and up")
            << QByteArray("[nexstorm]\r\nmap left=-2147483648\r\nmap top=-70000\r\n") << "lightning";
    }
    void storedPicturePositionsStayWithinReach()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, window);
        MediaEnv env;
        env.writeSettings(settings);
        const std::unique_ptr<QWidget> w = create(window);
        w->show();
        QList<QWidget *> pictures;
        if (auto *viewer = qobject_cast<TFormimageview *>(w.get()))
            pictures = {inside(viewer).ui->Image1, inside(viewer).ui->Image2};
        else
            pictures = {inside(static_cast<TFormnexstorm *>(w.get())).ui->Image2};
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        for (QWidget *picture : pictures) {
            QVERIFY2(qAbs(picture->x()) <= 2 * screen.width() && qAbs(picture->y()) <= 2 * screen.height(),
                     qPrintable(QStringLiteral("%1 at %2, %3").arg(picture->objectName()).arg(picture->x()).arg(picture->y())));
        }
        QCOMPARE(env.errors.messages, QStringList());
    }
};

int main(int argc, char **argv)
{
    QTemporaryFile config;
    if (!useTestScreen(config, "1280x1000"))
        return 2;
    QApplication app(argc, argv);
    TestSidePlacement test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sideplacement.moc"
