/*
 * Tests the image viewer window against a MediaEnv that supplies a temporary settings file,
 * picture files, scripted dialog answers and recorded error messages. Each test builds the
 * environment and writes any settings before it creates and shows the window, so that showing
 * reads them. Buttons are clicked through inside(w).ui, and results are checked in the stored
 * settings and in the labels' pixmaps, sizes and positions. Each data-driven test pairs a _data
 * table with the slot of the same name.
 */
#include "mediaenv.h"
#include "imageviewaccess.h"
#include "ui_formimageview.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

// The image viewer: pictures through the one loader, names stored only
// after a load, positions stored at closing whichever way it closes.
class TestFormimageview : public QObject
{
    Q_OBJECT
private:
    // Encodes a solid-filled image of the given size in the named format, in memory through a
    // QBuffer, so tests get valid picture bytes that env.file can write out.
    static QByteArray picture(const char *format, QSize size = QSize(40, 30))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }
    // A bitmap whose header claims more pixels than any picture may have.
    static QByteArray hugeBitmap()
    {
        // Starts from a real 2x2 bitmap so that everything but the size is well formed. In the BMP
        // info header the width and height are 32-bit fields at byte offsets 18 and 22, so both
        // become 20000 and claim 400,000,000 pixels while the pixel data stays tiny.
        QByteArray bmp = picture("BMP", QSize(2, 2));
        const qint32 side = 20000;
        memcpy(bmp.data() + 18, &side, 4);
        memcpy(bmp.data() + 22, &side, 4);
        return bmp;
    }

private slots:
    void choosePicture1_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // In the error column, an empty string means the load must succeed, "*" means exactly one
        // message of any text, and anything else is the exact message. The extension check ignores
        // case for .JPG, and the message for .PNG keeps the spelling as written.
        QTest::newRow("JPG in capitals") << "cam.JPG" << picture("JPG") << "";
        QTest::newRow("jpeg") << "cam.jpeg" << picture("JPG") << "";
        QTest::newRow("bmp") << "cam.bmp" << picture("BMP") << "";
        QTest::newRow("png offered but refused") << "cam.png" << picture("PNG")
                                                 << "Unknown picture file extension (.png): pictures load from .jpg, .jpeg, .gif, .bmp and .ico files";
        QTest::newRow("PNG keeps its spelling") << "cam.PNG" << picture("PNG")
                                                << "Unknown picture file extension (.PNG): pictures load from .jpg, .jpeg, .gif, .bmp and .ico files";
        // The first 40 bytes of a JPEG end inside its headers, so the extension is accepted but
        // decoding fails.
        QTest::newRow("damaged jpeg") << "bad.jpg" << picture("JPG").left(40) << "*";
        QTest::newRow("larger than the loader allows") << "huge.bmp" << hugeBitmap() << "*";
    }
    void choosePicture1()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        MediaEnv env;
        // The location starts as "before" so that a failed load can be shown to leave the stored
        // name unchanged.
        env.writeSettings("[image view]\r\nlocation=before\r\n");
        TFormimageview w;
        w.show();
        const QString file = env.file(name, bytes);
        // Queues the file name as the answer to the file dialog that Button1 opens.
        env.scripted.answer(file);
        inside(w).ui->Button1->click();
        if (error.isEmpty()) {
            QCOMPARE(env.errors.messages, QStringList());
            QCOMPARE(env.value("image view", "location"), file);
            QCOMPARE(inside(w).ui->Image1->size(), QSize(40, 30));
            QVERIFY(!inside(w).ui->Image1->pixmap().isNull());
            // The control keeps its picture's size whatever asks it to change.
            inside(w).ui->Image1->resize(400, 300);
            QCOMPARE(inside(w).ui->Image1->size(), QSize(40, 30));
        } else {
            QCOMPARE(env.errors.messages.size(), 1);
            if (error != QLatin1String("*"))
                QCOMPARE(env.errors.messages.first(), error);
            // On any failure the stored name stays "before", no pixmap is set and the label keeps
            // its 369 x 313 size.
            QCOMPARE(env.value("image view", "location"), QStringLiteral("before"));
            QVERIFY(inside(w).ui->Image1->pixmap().isNull());
            QCOMPARE(inside(w).ui->Image1->size(), QSize(369, 313));
        }
    }

    void picture2AndCancel()
    {
        MediaEnv env;
        TFormimageview w;
        w.show();
        // A cancelled dialog must write nothing at all, so the settings stay empty. The answered
        // one that follows stores only location2, and the label takes the 12x9 size of that
        // picture.
        env.scripted.cancel();
        inside(w).ui->Button2->click();
        QCOMPARE(env.settingsBytes(), QByteArray());
        env.scripted.answer(env.file("two.bmp", picture("BMP", QSize(12, 9))));
        inside(w).ui->Button2->click();
        QCOMPARE(inside(w).ui->Image2->size(), QSize(12, 9));
        QVERIFY(env.value("image view", "location2").endsWith("two.bmp"));
        QVERIFY(!env.stored("image view", "location"));
    }

    // Showing loads what is there, skips what is gone, and stops at the
    // first position that is not a number.
    void showing_data()
    {
        QTest::addColumn<QByteArray>("positions");
        QTest::addColumn<QPoint>("at1");
        QTest::addColumn<QPoint>("at2");
        QTest::addColumn<QString>("error");
        // With nothing stored, the pictures sit at 8,8 and 560,8. In the bad row x1 becomes 100,
        // y1 fails on "2o", and x2 and y2 are never applied, so image 2 stays at 560,8.
        QTest::newRow("none stored") << QByteArray() << QPoint(8, 8) << QPoint(560, 8) << "";
        QTest::newRow("all stored") << QByteArray("last x1=100\r\nlast y1=20\r\nlast x2=-5\r\nlast y2=300\r\n")
                                    << QPoint(100, 20) << QPoint(-5, 300) << "";
        QTest::newRow("bad y1 stops there")
            << QByteArray("last x1=100\r\nlast y1=2o\r\nlast x2=7\r\nlast y2=7\r\n") << QPoint(100, 8)
            << QPoint(560, 8) << "'2o' is not a valid integer value";
    }
    void showing()
    {
        QFETCH(QByteArray, positions);
        QFETCH(QPoint, at1);
        QFETCH(QPoint, at2);
        QFETCH(QString, error);
        MediaEnv env;
        const QString one = env.file("one.jpg", picture("JPG"));
        // location names a real picture and location2 a file never written, so showing must load
        // one and skip the other without a message.
        env.writeSettings("[image view]\r\nlocation=" + one.toUtf8() + "\r\nlocation2=" + env.dir.filePath("gone.bmp").toUtf8()
                          + "\r\n" + positions);
        TFormimageview w;
        w.show();
        QCOMPARE(env.errors.messages, error.isEmpty() ? QStringList() : QStringList{error});
        QVERIFY(!inside(w).ui->Image1->pixmap().isNull());
        QVERIFY(inside(w).ui->Image2->pixmap().isNull());
        QCOMPARE(inside(w).ui->Image1->pos(), at1);
        QCOMPARE(inside(w).ui->Image2->pos(), at2);
    }

    // Escape and the window manager's close both run the close handler.
    void positionsStoredAtClosing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("window manager") << false;
    }
    void positionsStoredAtClosing()
    {
        QFETCH(bool, escape);
        MediaEnv env;
        TFormimageview w;
        w.show();
        // Waits for the window to be exposed so that the key click reaches a mapped window.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        inside(w).ui->Image1->move(30, 44);
        if (escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.close();
        QVERIFY(!w.isVisible());
        // Image 2 never moved, yet its default 560,8 is written too. No location key appears
        // because nothing was loaded.
        QCOMPARE(env.settingsBytes(), QByteArray("[image view]\r\nlast x1=30\r\nlast y1=44\r\nlast x2=560\r\nlast y2=8\r\n"));
    }

    // Shift over a picture moves it, and its place is stored at closing;
    // Ctrl leaves its size as the picture's.
    void rearrangedByTheComponent_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("moved");
        // The two mouse steps, 10,4 and 15,10, sum to 25,14. Added to the default 8,8 this gives
        // 33,22, which is what must be stored at closing. The Ctrl row expects no movement.
        QTest::newRow("Shift moves") << int(Qt::Key_Shift) << QPoint(25, 14);
        QTest::newRow("Ctrl keeps the size") << int(Qt::Key_Control) << QPoint(0, 0);
    }
    void rearrangedByTheComponent()
    {
        QFETCH(int, key);
        QFETCH(QPoint, moved);
        MediaEnv env;
        const QString one = env.file("one.bmp", picture("BMP"));
        env.writeSettings("[image view]\r\nlocation=" + one.toUtf8() + "\r\n");
        TFormimageview w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWindow *handle = w.windowHandle();
        QLabel *image = inside(w).ui->Image1;
        // Qt drops a move to where the pointer already is: start from a corner of no control.
        QTest::mouseMove(handle, QPoint(w.width() - 2, w.height() - 2));
        // The pointer goes 5,5 inside the picture, in window coordinates, before the key press, so
        // that the picture is under the pointer when the key goes down.
        QPoint p = image->mapTo(&w, QPoint(5, 5));
        QTest::mouseMove(handle, p);
        QTest::keyPress(handle, Qt::Key(key));
        for (QPoint step : {QPoint(10, 4), QPoint(15, 10)}) {
            p += step;
            QTest::mouseMove(handle, p);
        }
        QTest::keyRelease(handle, Qt::Key(key));
        QCOMPARE(image->pos(), QPoint(8, 8) + moved);
        QCOMPARE(image->size(), QSize(40, 30));
        w.close();
        QCOMPARE(env.value("image view", "last x1"), QString::number(8 + moved.x()));
        QCOMPARE(env.value("image view", "last y1"), QString::number(8 + moved.y()));
    }

    // A save that fails at closing is shown, and the window closes anyway.
    void failedSaveStillCloses()
    {
        MediaEnv env;
        // A directory made at the settings file's own path makes the write at closing fail.
        QVERIFY(QDir().mkdir(env.ini->fileName()));
        TFormimageview w;
        w.show();
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(env.errors.messages.size(), 1);
        QVERIFY(env.errors.messages.first().startsWith("Unable to write to"));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every private slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFormimageview)
#include "tst_formimageview.moc"
