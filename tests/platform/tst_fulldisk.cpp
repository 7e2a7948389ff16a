// Every writer on a file system that is full, or nearly full, or read-only:
// the old file must stay whole and the write must fail with its message.
//
// The file systems are real: as root, the test runs itself again inside a
// private mount namespace on a small tmpfs, which it can fill and remount
// at will without touching the machine's own mounts.
#include "../viewer/viewertestenv.h"
#include "../customscreen/customscreenenv.h"
#include "viewer/formunits.h"
#include "httpfixture.h"
#include "platform/apperror.h"
#include "platform/atomicfile.h"
#include "platform/autostart.h"
#include "platform/httpclient.h"
#include "platform/inifile.h"
#include "platform/textfiles.h"
#include "ui_mainform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char smallFsVariable[] = "SKYGLASS_SMALL_FS";

QString smallFs()
{
    return qEnvironmentVariable(smallFsVariable);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Fills the file system that holds dir, then gives back freeBytes of it.
void fill(const QString &dir, qint64 freeBytes)
{
    const QByteArray path = QFile::encodeName(dir + "/filler");
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    static const QByteArray block(65536, 'f');
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
        if (n <= 0)
            break;
        total += n;
    }
    QVERIFY(::ftruncate(fd, qMax<qint64>(0, total - freeBytes)) == 0);
    ::close(fd);
}

QByteArray record(const QByteArray &station)
{
    QList<QByteArray> f(40, "0");
    f[0] = "12345";
    f[32] = station;
    f[36] = "6";
    return f.join(' ') + "\r\n";
}

bool runCommand(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (smallFs().isEmpty())
            QSKIP("needs root for a private mount namespace with a small tmpfs (CI runs as root)");
    }

    void init()
    {
        // Each case gets an empty file system.
        QDir dir(smallFs());
        for (const QString &name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            QVERIFY(QFileInfo(dir.filePath(name)).isDir() ? QDir(dir.filePath(name)).removeRecursively()
                                                          : QFile::remove(dir.filePath(name)));
    }

    void everyWriterKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<qint64>("freeBytes"); // -1: the file system is read-only
        QTest::addColumn<QString>("reason");   // after "Unable to write to <file>: "
        // Nothing left, and a little left: less than the new file needs, so
        // the write fails part-way; and none to be had.
        for (qint64 free : {qint64(0), qint64(8192), qint64(-1)}) {
            const QByteArray room = free < 0 ? " (read-only)" : free ? " (8 KiB free)" : " (full)";
            const QString reason = free < 0 ? "read-only file system" : "disk full";
            for (const char *writer : {"settings store", "screen settings", "download", "local copy", "autostart entry"})
                QTest::newRow(QByteArray(writer) + room) << QString::fromLatin1(writer) << free << reason;
        }
    }
    void everyWriterKeepsTheOldFile()
    {
        QFETCH(QString, writer);
        QFETCH(qint64, freeBytes);
        QFETCH(QString, reason);
        const QString dir = smallFs();
        // New contents a little larger than the free space the row leaves,
        // small enough for a buffered writer to hold them all until its
        // final flush (the flush whose failure went unnoticed).
        const QByteArray bulk = QByteArray(std::max<qint64>(freeBytes, 0) + 4000, 'v');
        QString target;
        QByteArray old;
        std::function<QString()> write; // the failure text, empty on success

        if (writer == "settings store" || writer == "screen settings") {
            target = dir + (writer == "settings store" ? "/crvviewer.ini" : "/crvscreen.ini");
            old = writer == "settings store"
                ? QByteArray("[New units]\r\nwind=kts\r\ntemp=celsius\r\n[clientrawfile]\r\nlocation=/data/clientraw.txt\r\n")
                : QByteArray("[screen saver]\r\ndata=10.0 kts   E\r\n[other program]\r\nkept=yes\r\n");
            write = [target, bulk] {
                try {
                    IniFile(target).writeString("screen saver", "data", QString::fromLatin1(bulk));
                } catch (const AppError &e) {
                    return e.message();
                }
                return QString();
            };
        } else if (writer == "download") {
            target = dir + "/skyglassrawdata.txt";
            old = record("last good");
            write = [target, bulk] {
                HttpFixture server;
                server.body = record("new") + bulk;
                HttpClient client;
                client.setUrl(server.url());
                client.setLocalFile(target);
                QSignalSpy done(&client, &HttpClient::finished);
                QSignalSpy failed(&client, &HttpClient::error);
                client.get();
                if (!done.wait(5000))
                    return QStringLiteral("<no end>");
                return failed.isEmpty() ? QString() : failed.first().at(1).toString();
            };
        } else if (writer == "local copy") {
            target = dir + "/clientraw.txt";
            old = record("old copy");
            write = [target, bulk] {
                QTemporaryDir elsewhere;
                const QString source = elsewhere.filePath("live.txt");
                QFile f(source);
                if (!f.open(QIODevice::WriteOnly) || f.write(record("new") + bulk) < 0)
                    return QStringLiteral("<no source>");
                f.close();
                QString error;
                return replaceWithCopy(source, target, maxCopyBytes, &error) ? QString() : error;
            };
        } else {
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir + "/config"));
            target = Autostart().entryPath();
            Autostart first(QStringLiteral("/opt/skyglass/skyglass"));
            first.setAutostart(true);
            old = readFile(target);
            write = [bulk] {
                try {
                    Autostart(QStringLiteral("/opt/") + QString::fromLatin1(bulk) + "/skyglass").setAutostart(true);
                } catch (const AppError &e) {
                    return e.message();
                }
                return QString();
            };
        }
        if (writer != "autostart entry")
            writeFile(target, old);
        auto writable = qScopeGuard([dir] { runCommand("mount", {"-o", "remount,rw", dir}); });
        if (freeBytes < 0)
            QVERIFY(runCommand("mount", {"-o", "remount,ro", dir}));
        else
            fill(dir, freeBytes);

        const QString failure = write();
        qunsetenv("XDG_CONFIG_HOME");
        QVERIFY2(!failure.isEmpty(), "the write reported success on a full or read-only file system");
        // Each writer says the refused write's own reason after the same first words.
        QCOMPARE(failure, QStringLiteral("Unable to write to %1: %2").arg(target, reason));
        QCOMPARE(readFile(target), old);
        // Nothing of the failed write is left beside the file.
        const QStringList beside = QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : beside)
            QVERIFY2(!AtomicFile::isTemporaryOf(name, target), qPrintable(name));
    }

    // The same store writes once there is room again: the failure above is
    // the disk's, not a writer that has stopped working.
    void writesAgainOnceThereIsRoom()
    {
        const QString target = smallFs() + "/crvviewer.ini";
        writeFile(target, "[a]\r\nb=1\r\n");
        fill(smallFs(), 0);
        IniFile ini(target);
        QVERIFY_THROWS_EXCEPTION(AppError, ini.writeString("a", "b", QString(9000, 'x')));
        QVERIFY(QFile::remove(smallFs() + "/filler"));
        ini.writeString("a", "b", "2");
        QCOMPARE(ini.readString("a", "b"), QStringLiteral("2"));
    }

    // A read-only screen store: the live display goes on and says so once.
    void readOnlyScreenStoreLeavesTheDisplayLive()
    {
        REQUIRE_ISOLATED_NETWORK();
        ViewerTestEnv env;
        const QString record = env.program.path() + "/live.txt";
        writeFile(record, ::record("polled"));
        const QString settings = env.config.path() + "/skyglass";
        writeFile(settings + "/crvviewer.ini",
                  "[New units]\r\nscreen saver=yes\r\n[clientrawfile]\r\nuse=yes\r\nlocation=" + record.toUtf8() + "\r\n");
        writeFile(settings + "/crvscreen.ini", "[screen saver]\r\ndata=old line\r\n");
        QVERIFY(runCommand("mount", {"--bind", settings, settings}));
        QVERIFY(runCommand("mount", {"-o", "remount,bind,ro", settings}));
        auto unmount = qScopeGuard([&] { runCommand("umount", {settings}); });

        Tmainform *w = env.start();
        for (int tick = 0; tick < 3; ++tick) {
            inside(w).Timer1Timer();
            QCoreApplication::processEvents();
        }
        QCOMPARE(w->ui->stationname->text(), QStringLiteral("polled"));
        QCOMPARE(env.errors.messages,
                 QStringList{QStringLiteral("Unable to write to %1: read-only file system").arg(screenIni->fileName())});
        QCOMPARE(readFile(settings + "/crvscreen.ini"), QByteArray("[screen saver]\r\ndata=old line\r\n"));
        env.window.reset();
    }

    // The custom screen with its custom-tags and data folders on a full
    // disk: the layout and the tags load, each failure is shown once with
    // its file, the 5-second refresh adds no box, and room brings it back.
    void customScreenOnFullFolders()
    {
        Env env; // the custom screen's: its settings stay off the small disk
        customFolder = smallFs() + "/custom/";
        dataFolder = smallFs() + "/data/";
        QVERIFY(QDir().mkpath(customFolder) && QDir().mkpath(dataFolder));
        env.set("cust tag2 string", "%time%");
        env.set("custtag2 vis", "yes");
        env.set("last custtag2 left", "400");
        writeFile(customFolder + "viewercustomtempout2.txt", "12:34\r\n");
        fill(smallFs(), 0);
        auto w = env.open();
        const QStringList expected{"Cannot write " + customFolder + "viewercustomtemp.txt: Disk full",
                                   "Cannot write " + dataFolder + "plot1.inf: Disk full",
                                   "Cannot write " + customFolder + "webcamcustomtemp.txt: Disk full"};
        QCOMPARE(env.errors.messages, expected);
        QVERIFY(inside(w).layoutLoaded());
        QCOMPARE(inside(w).tagLabel(2)->x(), 400);
        QVERIFY(inside(w).tagLabel(2)->isVisible());
        // No request can be written, but the station's answer is there.
        QCOMPARE(inside(w).tagLabel(2)->text(), QStringLiteral(" 12:34 "));
        QVERIFY(QFile::remove(customFolder + "viewercustomtempout2.txt"));
        for (int i = 0; i < 3; ++i)
            inside(w).Timer3Timer();
        QCOMPARE(inside(w).tagLabel(2)->text(), QStringLiteral(" --- "));
        QCOMPARE(env.errors.messages, expected);
        QVERIFY(QFile::remove(smallFs() + "/filler"));
        inside(w).Timer3Timer();
        QCOMPARE(readFile(customFolder + "viewercustomtemp2.txt"), QByteArray("%time%\r\n"));
        inside(w).tagLabel(2)->move(410, 30);
        w->close();
        QCOMPARE(env.number("last custtag2 left"), 410);
        QCOMPARE(env.errors.messages, expected);
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestFullDisk test;
    if (smallFs().isEmpty() && ::geteuid() == 0) {
        // Run again inside a private mount namespace on a 1 MiB tmpfs.
        QTemporaryDir mountPoint;
        QStringList args{QStringLiteral("-m"),
                         QStringLiteral("sh"),
                         QStringLiteral("-c"),
                         QStringLiteral("mount -t tmpfs -o size=1m skyglass-test \"$0\" && %1=\"$0\" exec \"$@\"")
                             .arg(QLatin1String(smallFsVariable)),
                         mountPoint.path(),
                         QCoreApplication::applicationFilePath()};
        args += QCoreApplication::arguments().mid(1);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QStringLiteral("unshare"), args);
        if (child.waitForStarted() && child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit)
            return child.exitCode();
        qWarning("could not run in a private mount namespace: %s", qPrintable(child.errorString()));
        return 1;
    }
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fulldisk.moc"
