/*
 * Tests the IniFile settings store by writing real files into one temporary folder and checking
 * what reads return and which bytes end up on disk. Row-driven slots build a file with put(), read
 * or write through IniFile, then compare values, raised AppError messages, fault() text or the raw
 * bytes returned by get(). The slots cover trimming and case rules, integer parsing, where new
 * keys and sections land, line-end handling, rejected values, and non-regular, oversized or
 * read-only files. Batch slots check that writes are held until commit and that ReplaceCount and
 * the inode show a single replacement.
 */
#include "platform/apperror.h"
#include "platform/atomicfile.h"
#include "platform/inifile.h"
#include "replacecount.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <sys/stat.h>
#include <cerrno>
#include <QTemporaryDir>
#include <QtTest>

// Each slot uses its own file names in the shared folder, so slots do not disturb each other; rows
// of one slot reuse a name and clear it first where the previous row's file would matter.
class TestIniFile : public QObject
{
    Q_OBJECT
private:
    // Created once per test object and removed with it, so every file made by put() or by IniFile
    // lives only for the run.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    // QVERIFY returns from this helper, not from the calling slot, so a failed open marks the test
    // failed but the caller still carries on.
    void put(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The "<missing>" sentinel lets rows compare an absent file with a plain byte array, as the
    // writes and line-break slots do.
    QByteArray get(const QString &name)
    {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return f.readAll();
    }

private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Holds padding around "wind = mph  ", a key whose stored value is only a space, and a
        // second section that reuses the key name, so one base serves most rows.
        const QByteArray base = "; comment\r\n[New units]\r\nwind = mph  \r\nblank= \r\n[Other]\r\nwind=kts\r\n";
        QTest::newRow("trimmed") << base << "New units" << "wind" << "mph";
        QTest::newRow("names ignore case") << base << "NEW UNITS" << "WIND" << "mph";
        QTest::newRow("names trimmed") << base << " New units " << " wind" << "mph";
        QTest::newRow("other section") << base << "other" << "wind" << "kts";
        // "blank= " trims to an empty string, and it is returned as stored rather than replaced by
        // the default.
        QTest::newRow("stored blank reads empty") << base << "New units" << "blank" << "";
        QTest::newRow("missing key gives default") << base << "New units" << "temp" << "<default>";
        QTest::newRow("missing section gives default") << base << "Nope" << "wind" << "<default>";
        QTest::newRow("LF line ends") << QByteArray("[a]\nk=v\n") << "a" << "k" << "v";
        QTest::newRow("no line end at the end") << QByteArray("[a]\nk=v") << "a" << "k" << "v";
        QTest::newRow("value with '='") << QByteArray("[a]\nk=x=y\n") << "a" << "k" << "x=y";
        // 3000 'x' bytes come back as the first 2047 only.
        QTest::newRow("capped at 2047") << QByteArray("[a]\nk=" + QByteArray(3000, 'x') + "\n") << "a" << "k"
                                        << QString(2047, QLatin1Char('x'));
        // The lone byte 0xB0 is read as Windows-1252, so it becomes U+00B0 rather than an invalid
        // UTF-8 sequence.
        QTest::newRow("Windows-1252 degree sign") << QByteArray("[a]\nk=20 \xB0" "C\n") << "a" << "k"
                                                  << QStringLiteral("20 \u00B0C");
        // "k" and "K" match the same key because names ignore case, and the earlier line wins.
        QTest::newRow("first of two equal keys") << QByteArray("[a]\nk=1\nK=2\n") << "a" << "k" << "1";
    }
    void reads()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        put("r.ini", file);
        IniFile ini(path("r.ini"));
        QCOMPARE(ini.readString(section, key, "<default>"), expected);
    }

    void readsIntegers_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << "333" << 333;
        QTest::newRow("negative") << "-20" << -20;
        QTest::newRow("hexadecimal 0x") << "0x1F" << 31;
        QTest::newRow("hexadecimal capital X") << "0XfF" << 255;
        // All 32 bits set read as the signed int -1, while 0x100000000 below needs a 33rd bit and
        // falls back to the default 77.
        QTest::newRow("hexadecimal full pattern") << "0xFFFFFFFF" << -1;
        QTest::newRow("negative hexadecimal") << "-0x10" << -16;
        QTest::newRow("hexadecimal past 32 bits") << "0x100000000" << 77;
        QTest::newRow("0x alone") << "0x" << 77;
        QTest::newRow("sign after 0x") << "0x-1" << 77;
        QTest::newRow("dollar is no hex prefix") << "$1F" << 77;
        QTest::newRow("empty") << "" << 77;
        QTest::newRow("malformed") << "12abc" << 77;
        QTest::newRow("real") << "1.5" << 77;
        QTest::newRow("too large") << "99999999999" << 77;
        QTest::newRow("missing") << "<none>" << 77;
    }
    void readsIntegers()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        put("i.ini", stored == "<none>" ? QByteArray("[s]\n") : "[s]\nk=" + stored.toLatin1() + "\n");
        QCOMPARE(IniFile(path("i.ini")).readInteger("s", "k", 77), expected);
    }

    void writes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        const QByteArray base = "; keep me\r\n[New units]\r\nwind=kts\r\nodd line\r\n\r\n[graphs]\r\nx=1\r\n";
        // The key takes the caller's spelling "WIND" while the section header keeps its stored
        // case; the comment, the line without '=' and the blank line pass through untouched.
        QTest::newRow("replaces only that line, other lines kept")
            << base << "new UNITS" << "WIND" << "mph"
            << QByteArray("; keep me\r\n[New units]\r\nWIND=mph\r\nodd line\r\n\r\n[graphs]\r\nx=1\r\n");
        // The new key goes after the section's last non-blank line, so the blank line stays
        // between it and "[graphs]".
        QTest::newRow("new key at the end of its section")
            << base << "New units" << "temp" << "faren"
            << QByteArray("; keep me\r\n[New units]\r\nwind=kts\r\nodd line\r\ntemp=faren\r\n\r\n[graphs]\r\nx=1\r\n");
        QTest::newRow("new section at the end")
            << base << "screen saver" << "data" << "a b"
            << QByteArray(base + "[screen saver]\r\ndata=a b\r\n");
        QTest::newRow("new file") << QByteArray("<missing>") << "s" << "k" << "v" << QByteArray("[s]\r\nk=v\r\n");
        QTest::newRow("LF file keeps LF") << QByteArray("[s]\nk=1") << "s" << "j" << "2"
                                          << QByteArray("[s]\nk=1\nj=2\n");
        // The trailing lone CR gets its LF first, giving "x=1\r\n", before "k=v\r\n" is appended
        // in the file's CR LF style.
        QTest::newRow("last line cut after a CR is ended first")
            << QByteArray("[a]\r\nx=1\r") << "a" << "k" << "v" << QByteArray("[a]\r\nx=1\r\nk=v\r\n");
        QTest::newRow("degree sign written as one byte")
            << QByteArray("<missing>") << "s" << "t" << QStringLiteral("\u00B0F") << QByteArray("[s]\r\nt=\xB0" "F\r\n");
    }
    void writes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        // Cleared before each row so a "<missing>" row really starts with no file.
        QFile::remove(path("w.ini"));
        if (before != "<missing>")
            put("w.ini", before);
        IniFile ini(path("w.ini"));
        ini.writeString(section, key, value);
        QCOMPARE(get("w.ini"), after);
        // Reading back through the same object checks that the write is visible at once; the value
        // is trimmed because reads trim.
        QCOMPARE(ini.readString(section, key), value.trimmed());
    }

    void refusedWriteRaisesAndKeepsNothingHalfDone()
    {
        // Root ignores permissions: a folder where the file should be refuses every write.
        const QString p = path("blocked.ini");
        // mkpath creates a folder at the very path the settings file should have.
        QVERIFY(QDir().mkpath(p));
        IniFile ini(p);
        try {
            ini.writeString("s", "k", "v");
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QStringLiteral("Unable to write to %1: is a folder").arg(p));
        }
        // The refused write left nothing readable behind, so the default comes back.
        QCOMPARE(ini.readString("s", "k", "none"), QStringLiteral("none"));
        // A missing folder refuses too, with the system's reason.
        IniFile gone(path("no/such/folder/x.ini"));
        try {
            gone.writeString("s", "k", "v");
            QFAIL("no error raised");
        } catch (const AppError &e) {
            // The expected text is built with AtomicFile::reason for ENOENT, so the test follows
            // the platform's own wording instead of fixing it here.
            QCOMPARE(e.message(), QStringLiteral("Unable to write to %1: %2")
                                      .arg(gone.fileName(), AtomicFile::reason(ENOENT)));
        }
    }

    // A line break in a value would start lines of its own in the file: a
    // picture's file name holding "\n[New units]\nwind=bft" would add a key
    // to another section at the next load.
    void lineBreaksNeverReachTheFile_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("LF starting a section") << "a.jpg\n[New units]\nwind=bft" << true;
        QTest::newRow("CR alone") << "a\rb" << true;
        QTest::newRow("CR LF") << "a\r\nb" << true;
        QTest::newRow("LF at the end, which trimming would hide") << "a.jpg\n" << true;
        QTest::newRow("LF into a file not yet made") << "a\nb" << false;
    }
    void lineBreaksNeverReachTheFile()
    {
        QFETCH(QString, value);
        QFETCH(bool, fileExists);
        const QByteArray before = "[New units]\r\nwind=kts\r\n[pictures]\r\nfile1=old.jpg\r\n";
        QFile::remove(path("nl.ini"));
        if (fileExists)
            put("nl.ini", before);
        IniFile ini(path("nl.ini"));
        try {
            ini.writeString("pictures", "file1", value);
            QFAIL("no error raised");
        } catch (const AppError &e) {
            // The message must name the key, and it must not be the write-refusal message, which
            // shows the value is rejected before any file access.
            QVERIFY2(e.message().contains(QLatin1String("\"file1\"")), qPrintable(e.message()));
            QVERIFY(!e.message().startsWith(QLatin1String("Unable to write to")));
        }
        // Bytes identical to before, or still no file, so a rejected value creates and changes
        // nothing.
        QCOMPARE(get("nl.ini"), fileExists ? before : QByteArray("<missing>"));
        // With no file the read falls back to readString's default, compared here as an empty
        // QString.
        QCOMPARE(ini.readString("New units", "wind"), fileExists ? QStringLiteral("kts") : QString());
    }

    // Two objects on one path: a's second read must see b's write, so no object keeps a stale copy
    // of the file.
    void everyReadGoesToTheFile()
    {
        put("live.ini", "[s]\nk=1\n");
        IniFile a(path("live.ini"));
        IniFile b(path("live.ini"));
        QCOMPARE(a.readString("s", "k"), QStringLiteral("1"));
        b.writeString("s", "k", "2");
        QCOMPARE(a.readString("s", "k"), QStringLiteral("2"));
    }

    // Another program may rewrite the file in place with a value of the same
    // size, within the same second, or long after the store last read it:
    // the next read sees it.
    void rewriteOfTheSameSizeIsSeen_data()
    {
        QTest::addColumn<int>("settleMs");
        QTest::newRow("at once") << 0;
        // Past the time after which a file that keeps its identity is not read again.
        QTest::newRow("after the file settled") << 2200;
    }
    void rewriteOfTheSameSizeIsSeen()
    {
        QFETCH(int, settleMs);
        put("same.ini", "[s]\nk=1\n");
        IniFile ini(path("same.ini"));
        QCOMPARE(ini.readString("s", "k"), QStringLiteral("1"));
        // Sleeping 2200 ms takes the file past the settling time the row comment describes, before
        // it is rewritten.
        QTest::qSleep(settleMs);
        QCOMPARE(ini.readString("s", "k"), QStringLiteral("1"));
        for (const char *value : {"2", "3"}) {
            QFile f(path("same.ini"));
            QVERIFY(f.open(QIODevice::ReadWrite)); // in place: same inode, same size
            // In "[s]\nk=1\n" offset 6 is the digit after "k=", so one byte changes and size and
            // inode stay the same.
            QVERIFY(f.seek(6));
            QCOMPARE(f.write(value, 1), qint64(1));
            f.close();
            QCOMPARE(ini.readString("s", "k"), QString::fromLatin1(value));
        }
        QVERIFY(QFile::remove(path("same.ini")));
        // Once the file is deleted, reads give the default and not the last value seen.
        QCOMPARE(ini.readString("s", "k", "gone"), QStringLiteral("gone"));
    }

    // A settings file of line breaks or of many short lines stalled the
    // start: every key read split the whole file again. A read costs the
    // file's bytes at most, whatever the number of keys read.
    void manyLinesCostTheirBytesOnce_data()
    {
        QTest::addColumn<QByteArray>("filler");
        QTest::newRow("1 MB of line breaks") << QByteArray(1000 * 1000, '\n');
        QByteArray shortLines;
        for (int i = 0; i < 209000; ++i)
            shortLines += "k" + QByteArray::number(i % 10) + "\n";
        QTest::newRow("209,000 short lines") << shortLines;
    }
    void manyLinesCostTheirBytesOnce()
    {
        QFETCH(QByteArray, filler);
        // The filler sits between the two sections, so reaching "[graphs]" means passing every
        // filler byte.
        put("lines.ini", "[New units]\r\nwind=mph\r\n" + filler + "[graphs]\r\nspan=180\r\n");
        IniFile ini(path("lines.ini"));
        QElapsedTimer clock;
        clock.start();
        // 300 rounds of three reads make 900 reads; the last one uses a new key name each time, so
        // each lookup misses and must look at the whole section.
        for (int i = 0; i < 300; ++i) {
            QCOMPARE(ini.readString("New units", "wind"), QStringLiteral("mph"));
            QCOMPARE(ini.readInteger("graphs", "span", 0), 180);
            QCOMPARE(ini.readString("graphs", QStringLiteral("missing%1").arg(i), "none"), QStringLiteral("none"));
        }
        // The old store took minutes here.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    }

    // A FIFO hung the start, a link to /dev/zero read gigabytes, a 30 MB
    // file took 40 s: none is read, none is written over, and fault() says why.
    void notAPlainFileIsNeitherReadNorWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why"); // in fault(); empty when the file is read
        QTest::addColumn<QString>("refusal"); // after "Unable to write to <file>: "
        QTest::newRow("FIFO") << "fifo" << "not a regular file" << "not a regular file";
        QTest::newRow("link to /dev/zero") << "zero" << "not a regular file" << "not a regular file";
        QTest::newRow("folder") << "folder" << "not a regular file" << "is a folder";
        QTest::newRow("30 MB") << "huge" << "larger than 1024 KiB" << "the file is larger than 1024 KiB";
        QTest::newRow("one byte past the bound")
            << "over" << "larger than 1024 KiB" << "the file is larger than 1024 KiB";
        QTest::newRow("at the bound") << "bound" << "" << "the settings would be larger than 1024 KiB";
    }
    void notAPlainFileIsNeitherReadNorWritten()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QFETCH(QString, refusal);
        const QString refused = QStringLiteral("Unable to write to %1: %2").arg(path("odd-" + kind + ".ini"), refusal);
        const QString p = path("odd-" + kind + ".ini");
        const QByteArray head = "[New units]\r\nwind=kts\r\n";
        // Builds a file of exactly size bytes: head is 23 bytes, so padded(100) adds 75 ';' and
        // "\r\n" to reach 100.
        auto padded = [&](qint64 size) { return head + QByteArray(size - head.size() - 2, ';') + "\r\n"; };
        QByteArray content;
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(p).constData(), 0644), 0);
        else if (kind == "zero")
            QVERIFY(QFile::link("/dev/zero", p));
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(p));
        else
            content = padded(kind == "huge" ? 30 * 1024 * 1024 : IniFile::maxFileBytes + (kind == "over" ? 1 : 0));
        // Only the sized kinds have content; the FIFO, link and folder already exist on disk.
        if (!content.isEmpty())
            put("odd-" + kind + ".ini", content);
        IniFile ini(p);
        QElapsedTimer clock;
        clock.start();
        const QString wind = ini.readString("New units", "wind", "default");
        // Under a second means the FIFO was not waited on and neither /dev/zero nor the large file
        // was read through.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        // The "bound" row: the file is read normally, and replacing "kts" with "mph" keeps the
        // same length, so the file stays exactly at the bound and the write is allowed.
        if (why.isEmpty()) {
            QCOMPARE(wind, QStringLiteral("kts"));
            QCOMPARE(ini.fault(), QString());
            ini.writeString("New units", "wind", "mph");
            QCOMPARE(ini.readString("New units", "wind"), QStringLiteral("mph"));
            // A write that would take the file past the bound would lose
            // every setting at the next read: it is refused.
            const QByteArray atBound = get("odd-" + kind + ".ini");
            try {
                // Adding "rain=mm" would push the file past the bound, so it is refused with the
                // "settings would be larger" message.
                ini.writeString("New units", "rain", "mm");
                QFAIL("no error raised");
            } catch (const AppError &e) {
                QCOMPARE(e.message(), refused);
            }
            QCOMPARE(get("odd-" + kind + ".ini"), atBound);
            return;
        }
        QCOMPARE(wind, QStringLiteral("default"));
        // fault() must give both the reason and the path, so the user knows which file to look at.
        QVERIFY2(ini.fault().contains(why) && ini.fault().contains(p), qPrintable(ini.fault()));
        try {
            ini.writeString("New units", "wind", "mph");
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), refused);
        }
        // Still what it was.
        const QFileInfo after(p);
        // Each kind is checked for what it was: the FIFO is still neither file nor folder, the
        // link still points at /dev/zero, the folder remains, and sized files keep their bytes.
        if (kind == "fifo")
            QCOMPARE(after.isFile() || after.isDir(), false);
        else if (kind == "zero")
            QCOMPARE(after.symLinkTarget(), QStringLiteral("/dev/zero"));
        else if (kind == "folder")
            QVERIFY(after.isDir());
        else
            QCOMPARE(get("odd-" + kind + ".ini"), content);
    }

    void missingFileIsNoFault()
    {
        // A file that is absent is not a fault; only files that exist but cannot be used report
        // one.
        QCOMPARE(IniFile(path("not-there.ini")).fault(), QString());
    }

    // As a normal user the rename replaced a file the user could not write;
    // a read-only file is refused as a plain write would refuse it, and the
    // message says why and which file the user has to mend.
    void readOnlyFileIsNotReplaced_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("file") << false;
        QTest::newRow("link to a read-only file") << true;
    }
    void readOnlyFileIsNotReplaced()
    {
        QFETCH(bool, link);
        const QByteArray before = "[New units]\r\nwind=kts\r\n";
        // In the link row the real file is ro-real.ini and ro.ini is a symbolic link to it;
        // otherwise ro.ini is the file itself.
        const QString real = path(link ? "ro-real.ini" : "ro.ini");
        QFile::remove(real);
        QFile::remove(path("ro.ini"));
        // put() takes a name inside the folder, so only the file name is passed.
        put(QFileInfo(real).fileName(), before);
        const QString p = path("ro.ini");
        if (link)
            QVERIFY(QFile::link(real, p));
        // No write bit is left for owner, group or others.
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Through a link the message names both the link and the read-only file it points to.
        const QString message = link ? QStringLiteral("Unable to write to %1: the file it stands for, %2, is read-only")
                                           .arg(p, real)
                                     : QStringLiteral("Unable to write to %1: the file is read-only").arg(p);
        IniFile ini(p);
        try {
            ini.writeString("New units", "wind", "mph");
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), message);
        }
        {
            // A batch hits the same refusal, but only at commit, because writes inside it are
            // held.
            IniFile::Batch batch(ini);
            ini.writeString("New units", "wind", "mph");
            ini.writeString("New units", "rain", "mm");
            try {
                batch.commit();
                QFAIL("no error raised");
            } catch (const AppError &e) {
                QCOMPARE(e.message(), message);
            }
        }
        QCOMPARE(get(QFileInfo(real).fileName()), before);
        // The permissions are unchanged: no write bit was added to get the write through.
        QCOMPARE(QFileInfo(real).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        // One file, or the link and its target, and nothing else matching the pattern, so no
        // temporary file was left next to it.
        QCOMPARE(QDir(dir.path()).entryList({"ro*.ini*"}, QDir::Files).size(), link ? 2 : 1);
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
    }

    // A window's keys go in one replacement: inside the batch the file is
    // untouched while reads see the pending values; the commit writes all.
    void batchWritesOnce()
    {
        put("batch.ini", "[keep]\r\nme=1\r\n");
        const QString p = path("batch.ini");
        IniFile ini(p);
        IniFile other(p);
        // Gives the inode of p, or 0 if stat fails; a new inode after commit shows the file was
        // replaced rather than rewritten in place.
        const auto inode = [&] {
            struct stat st;
            return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_ino : 0;
        };
        ReplaceCount replaced(p);
        QVERIFY(replaced.isValid());
        for (int i = 0; i < 3; ++i)
            ini.writeInteger("single", "key", i);
        // The three single writes count as three replacements, one per write.
        QCOMPARE(replaced.take(), 3);
        const auto before = inode();
        {
            IniFile::Batch batch(ini);
            for (int i = 0; i < 100; ++i)
                ini.writeInteger("custom", QStringLiteral("label%1").arg(i), i);
            {
                // A nested batch's commit writes nothing itself; its value joins the outer batch,
                // as the unchanged inode below shows.
                IniFile::Batch inner(ini);
                ini.writeString("custom", "inner", "yes");
                inner.commit();
            }
            QCOMPARE(ini.readInteger("custom", "label42", -1), 42);
            QCOMPARE(ini.readString("custom", "inner"), QStringLiteral("yes"));
            // other has no batch and reads the file, which does not yet hold the pending values.
            QCOMPARE(other.readString("custom", "label42", "not yet"), QStringLiteral("not yet"));
            QCOMPARE(inode(), before);
            batch.commit();
        }
        QVERIFY(inode() != before);
        // The batch with 101 keys counts as a single replacement.
        QCOMPARE(replaced.take(), 1);
        QCOMPARE(other.readInteger("custom", "label99", -1), 99);
        QCOMPARE(other.readString("custom", "inner"), QStringLiteral("yes"));
        QCOMPARE(other.readString("keep", "me"), QStringLiteral("1"));
        // After the batch every read and write goes to the file again.
        other.writeString("keep", "me", "2");
        QCOMPARE(ini.readString("keep", "me"), QStringLiteral("2"));
    }

    // An error inside a window's save ends the batch: what was written
    // before it is kept, as separate writes would have kept it, and the
    // refused value is not.
    void batchEndedByAnErrorKeepsWhatCameBefore()
    {
        put("err.ini", "[s]\r\nold=1\r\n");
        IniFile ini(path("err.ini"));
        try {
            IniFile::Batch batch(ini);
            ini.writeString("s", "first", "kept");
            // The line break is refused in writeString itself, so the throw leaves the try block
            // before commit; the expected bytes show "first" was written anyway and "second" was
            // not.
            ini.writeString("s", "second", "a\nb");
            batch.commit();
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QVERIFY(e.message().contains("\"second\""));
        }
        QCOMPARE(get("err.ini"), QByteArray("[s]\r\nold=1\r\nfirst=kept\r\n"));
    }

    // A batch on a file that cannot be written raises at its commit and
    // leaves nothing behind.
    void refusedBatchRaisesAtCommit()
    {
        const QString p = path("blocked-batch.ini");
        QVERIFY(QDir().mkpath(p));
        IniFile ini(p);
        // The batch is created outside the try, so it is still alive when the catch block runs.
        IniFile::Batch batch(ini);
        try {
            ini.writeString("s", "k", "v");
            batch.commit();
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), QStringLiteral("Unable to write to %1: is a folder").arg(p));
        }
        // The folder is still there, so the refused commit did not remove or replace it.
        QVERIFY(QFileInfo(p).isDir());
    }
};

// Runs the slots without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
