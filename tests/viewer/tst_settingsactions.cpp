/*
 * Tests the settings window's actions that take effect at once: the file pickers, the custom-tags
 * folder picker, the colour buttons, the local-settings button, the pause of HTTP while the
 * address box is in use, and the session-autostart boxes. Each test builds its own ViewerTestEnv
 * and sets the next dialog outcome with env.scripted (answer or cancel) before it clicks. It then
 * checks the settings file on disk, the program's globals and controls, and env.errors.messages.
 * Helper functions read keys back through IniFile, read raw file bytes, and parse a desktop
 * entry's Exec line the way a launcher does.
 */
#include "viewer/formunits.h"
#include "platform/autostart.h"
#include "instruments/gauge.h"
#include "instruments/led.h"
#include "instruments/minitrend.h"
#include "shared/settingsrules.h"
#include "ui_formunits.h"
#include "ui_mainform.h"
#include "viewertestenv.h"

// The settings window's actions that take effect the moment they are used.
class TestSettingsActions : public QObject
{
    Q_OBJECT
private:
    static QString key(const ViewerTestEnv &env, const char *section, const QString &name)
    {
        // Reads the key from the settings file on disk, so it shows what was written and not what
        // the program holds in memory.
        return IniFile(env.settingsPath()).readString(QLatin1String(section), name);
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        // A file that is missing, or that cannot be opened because it is a folder, gives an empty
        // array, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // WindowText is the palette role labels paint their text with.
    static QColor textColour(QWidget *w) { return w->palette().color(QPalette::WindowText); }

    // A few controls of each colour setting's targets.
    static QList<QColor> targets(const QString &setting)
    {
        // Reads through the global mainform, so env.start() must have run first.
        Ui::Tmainform *m = mainform->ui;
        if (setting == "temp line")
            return {m->trend->signalColor(1)};
        if (setting == "hum line")
            return {m->trend->signalColor(2)};
        if (setting == "wind line")
            return {m->trend2->signalColor(2)};
        if (setting == "dir line")
            return {m->trend2->signalColor(1)};
        if (setting == "background")
            return {m->centralwidget->palette().color(QPalette::Window),
                    m->direction_disp->palette().color(QPalette::Window),
                    m->cloudheight->outerBevelColor(),
                    m->cloudheight->valueBevelColor(),
                    m->AbCompass1->outerBevelColor(),
                    m->windchill->valueBevelColor()};
        if (setting == "numbers")
            return {m->trend->fontColor(),         m->trend2->fontColor(),          textColour(m->Label1),
                    textColour(m->direction_disp), m->raintoday->unitFontColor(),   m->cloudheight->scaleFontColor(),
                    m->windchill->valueFontColor()};
        // Any other name, "headings" included, falls through to the heading controls.
        return {textColour(m->Label20),         textColour(m->stationname),     m->datainled->fontColor(),
                m->indoortempdial->fontColor(), m->cloudheight->scaleColor(),   m->AbCompass1->scaleColor()};
    }

    // The program an entry's Exec line starts, read back as a launcher reads
    // it: the key file's string escapes, then the field codes ("%%" is a
    // literal "%", any other "%" a code), then one double-quoted argument
    // whose backslash escapes "\"", "`", "$" and "\\". Null when malformed.
    static QString execProgram(const QByteArray &entry)
    {
        // The last Exec= line wins. With no such line exec stays empty, and the quote check below
        // then returns null.
        QString exec;
        for (const QByteArray &line : entry.split('\n'))
            if (line.startsWith("Exec="))
                exec = QString::fromUtf8(line.mid(5));
        QString unescaped;
        for (qsizetype i = 0; i < exec.size(); ++i) {
            QChar c = exec[i];
            // Key-file escapes: \s, \n and \t become blank, newline and tab, and any other escaped
            // character stands for itself. A lone trailing backslash is kept.
            if (c == '\\' && i + 1 < exec.size()) {
                c = exec[++i];
                c = c == 's' ? QChar(' ') : c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c;
            }
            unescaped += c;
        }
        QString literal;
        for (qsizetype i = 0; i < unescaped.size(); ++i) {
            // The ++i moves past the second '%', so "100%%" gives "100%". A '%' at the end, or one
            // followed by anything else, is a field code and makes the line malformed.
            if (unescaped[i] == '%' && (i + 1 == unescaped.size() || unescaped[++i] != '%'))
                return {};
            literal += unescaped[i];
        }
        // The whole command must be one double-quoted argument. Fewer than two characters, or a
        // missing opening or closing quote, returns null.
        if (literal.size() < 2 || !literal.startsWith('"') || !literal.endsWith('"'))
            return {};
        QString program;
        const QString inner = literal.mid(1, literal.size() - 2);
        for (qsizetype i = 0; i < inner.size(); ++i) {
            // A bare quote inside would split the command into more than one argument.
            if (inner[i] == '"')
                return {};
            // The backslash is dropped only before one of the four characters, so "\$HOME" reads
            // "$HOME" but "\w" keeps both characters.
            if (inner[i] == '\\' && i + 1 < inner.size() && QStringLiteral("\"`$\\").contains(inner[i + 1]))
                ++i;
            program += inner[i];
        }
        return program;
    }

private slots:
    // Runs before every test function.
    void init() { REQUIRE_ISOLATED_NETWORK(); }

    void filePickerWritesItsKeyFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("bookmark");
        // Row 0 is the record-file picker. Rows 1 to 5 are the bookmark buttons, whose keys
        // "location bookmarkN" share the "clientrawfile" section with it.
        QTest::newRow("record file") << "Button5" << "location" << 0;
        for (int n = 1; n <= 5; ++n)
            QTest::addRow("bookmark %d", n) << QString("SpeedButton%1").arg(n) << QString("location bookmark%1").arg(n)
                                            << n;
    }
    void filePickerWritesItsKeyFirst()
    {
        QFETCH(QString, button);
        QFETCH(QString, location);
        QFETCH(int, bookmark);
        ViewerTestEnv env;
        env.start();
        // Returns a reference into the global path, so each call sees its current value.
        auto path = [&]() -> const QString & { return bookmark ? bookmarkPath(bookmark) : clientrawPath; };
        QLabel *caption = Formunits->ui->Labelclientrawlocation;
        auto *picker = Formunits->findChild<QAbstractButton *>(button);
        QVERIFY(picker);

        // Cancelling leaves the path empty and creates no settings file at all.
        env.scripted.cancel();
        picker->click();
        QCOMPARE(path(), QString());
        QCOMPARE(env.settingsBytes(), QByteArray());

        // The blank, the quotes and the percent sign must all survive the round trip through the
        // ini file.
        const QString chosen = QStringLiteral("/srv/weather station/\"club\" 100%/clientraw.txt");
        env.scripted.answer(chosen);
        picker->click();
        QCOMPARE(key(env, "clientrawfile", location), chosen);
        QCOMPARE(path(), chosen);
        // Only the record-file picker shows its path in the caption; a bookmark leaves the caption
        // empty.
        QCOMPARE(caption->text(), bookmark ? QString() : chosen);

        // A folder where the settings file should be refuses the write.
        QVERIFY(QFile::remove(env.settingsPath()));
        // A folder in place of the settings file makes the write fail.
        QVERIFY(QDir().mkpath(env.settingsPath()));
        env.scripted.answer(QStringLiteral("/elsewhere/clientraw.txt"));
        picker->click();
        // The failure gives exactly one error, and the lines that follow show the earlier choice
        // stays in memory and in the caption. The key is written before the value in memory
        // changes.
        QCOMPARE(env.errors.messages, QStringList{"Unable to write to " + env.settingsPath() + ": is a folder"});
        QCOMPARE(path(), chosen);
        QCOMPARE(caption->text(), bookmark ? QString() : chosen);
    }

    void folderOfThePickedFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("folder");
        QTest::newRow("posix") << "/home/wx/web files/tags.htx" << "/home/wx/web files/";
        QTest::newRow("windows") << "C:\\Program Files\\WX\\webfiles\\customtags.txt"
                                 << "C:\\Program Files\\WX\\webfiles\\";
        // Here the last separator is '\', after "web". Whichever kind comes last ends the folder,
        // and the separator is kept.
        QTest::newRow("both separators, the last counts") << "\\\\nas\\wx/web\\tags.txt" << "\\\\nas\\wx/web\\";
        // A 5000-character file name still yields only its folder.
        QTest::newRow("very long name") << "/srv/wx/" + QString(5000, 'n') + ".txt" << "/srv/wx/";
    }
    void folderOfThePickedFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, folder);
        ViewerTestEnv env;
        env.start();
        const QString before = customFolder;
        env.scripted.cancel();
        // Button6 picks the custom tags file. A cancel must change neither the folder nor the
        // settings file.
        Formunits->ui->Button6->click();
        QCOMPARE(customFolder, before);
        QCOMPARE(env.settingsBytes(), QByteArray());

        env.scripted.answer(file);
        Formunits->ui->Button6->click();
        // The folder is stored, not the file picked.
        QCOMPARE(customFolder, folder);
        QCOMPARE(key(env, "customfile", "location"), folder);
        QVERIFY(env.errors.messages.isEmpty());
    }

    void colourButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("opensOn");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("stored");
        // Red in the low byte, blue in the high byte. A line colour never
        // stored opens on the colour the line is drawn in; the scheme colours
        // on their defaults.
        QTest::newRow("temp line, red") << "Button1" << "temp line" << "#ff503c" << QColor(255, 0, 0) << "255";
        // Worked example for yellow: red 255 plus green 255 × 256 = 65280 gives 65535. White adds
        // blue 255 × 65536, giving 16777215.
        QTest::newRow("hum line, yellow") << "Button2" << "hum line" << "#28aaff" << QColor(255, 255, 0) << "65535";
        QTest::newRow("wind line, green") << "Button3" << "wind line" << "#28aaff" << QColor(0, 255, 0) << "65280";
        QTest::newRow("dir line, white") << "Button4" << "dir line" << "#ff503c" << QColor(255, 255, 255)
                                         << "16777215";
        QTest::newRow("background, red") << "Button20" << "background" << "#000000" << QColor(255, 0, 0) << "255";
        QTest::newRow("numbers, yellow") << "Button21" << "numbers" << "#00ff00" << QColor(255, 255, 0) << "65535";
        QTest::newRow("headings, green") << "Button22" << "headings" << "#ffffff" << QColor(0, 255, 0) << "65280";
    }
    void colourButton()
    {
        QFETCH(QString, button);
        QFETCH(QString, setting);
        QFETCH(QString, opensOn);
        QFETCH(QColor, colour);
        QFETCH(QString, stored);
        ViewerTestEnv env;
        Tmainform *w = env.start();
        auto *b = Formunits->findChild<QPushButton *>(button);
        QVERIFY(b);

        // The dialog opens on the colour the window shows.
        QCOMPARE(targets(setting).first().name(), opensOn);
        env.scripted.answer(colour);
        b->click();
        // The scripted dialog logs its opening colour as "colour: #rrggbb".
        QCOMPARE(env.scripted.log().last(), "colour: " + opensOn);
        QCOMPARE(key(env, "Weather dials colour", setting), stored);
        // Every listed target control must take the chosen colour, not only the first.
        for (const QColor &c : targets(setting))
            QCOMPARE(c, colour);
        if (setting == "headings") {
            // The button's heading set is narrower than the first showing's.
            QCOMPARE(textColour(w->ui->Label31), QColor(Qt::white));
            QCOMPARE(w->ui->heatindexdial->fontColor(), QColor(Qt::white));
        }

        // The dialog keeps the chosen colour and opens on it next time.
        env.scripted.cancel();
        b->click();
        QCOMPARE(env.scripted.log().last(), "colour: " + colour.name());
        QVERIFY(env.errors.messages.isEmpty());
    }

    void colourCancelChangesNothing()
    {
        ViewerTestEnv env;
        // Two settings are stored beforehand, so a cancel must also leave non-default colours
        // alone.
        env.writeSettings("[Weather dials colour]\r\nhum line=16711680\r\nnumbers=255\r\n");
        Tmainform *w = env.start();
        const QByteArray bytes = env.settingsBytes();
        const QStringList settings{"temp line", "hum line",  "wind line", "dir line",
                                   "background", "numbers", "headings"};
        QList<QList<QColor>> before;
        for (const QString &s : settings)
            before.append(targets(s));
        // Shows that the trend line was given a colour at start-up, so the snapshot holds applied
        // colours.
        QVERIFY(w->ui->trend->signalColor(1) != QColor(Qt::black));

        for (QPushButton *b : {Formunits->ui->Button1, Formunits->ui->Button2, Formunits->ui->Button3,
                               Formunits->ui->Button4, Formunits->ui->Button20, Formunits->ui->Button21,
                               Formunits->ui->Button22}) {
            env.scripted.cancel();
            b->click();
        }
        // Seven entries: one dialog per click, and no other scripted prompt.
        QCOMPARE(env.scripted.log().size(), 7);
        QCOMPARE(env.settingsBytes(), bytes);
        for (int i = 0; i < settings.size(); ++i)
            QCOMPARE(targets(settings[i]), before[i]);
    }

    void localSettings_data()
    {
        QTest::addColumn<QByteArray>("settings");      // empty: no settings file yet
        QTest::addColumn<QByteArray>("besideProgram"); // empty: none there
        // "copy" puts a folder where the copy would go; "marker" puts one where the marker file
        // would go.
        QTest::addColumn<QString>("blocked");          // a folder in the way: "", "copy" or "marker"
        QTest::addColumn<bool>("copied");
        QTest::addColumn<bool>("marked");
        const QByteArray mine("[New units]\r\nwind=mph\r\n");
        const QByteArray theirs("[New units]\r\nwind=kts\r\n");
        QTest::newRow("copies the settings, then marks") << mine << QByteArray() << "" << true << true;
        QTest::newRow("a file beside the program already: only the marker") << mine << theirs << "" << false << true;
        QTest::newRow("no settings file yet: only the marker") << QByteArray() << QByteArray() << "" << false << true;
        QTest::newRow("refused copy: reported, no marker") << mine << QByteArray() << "copy" << false << false;
        // A marker that cannot be written still leaves the copy in place.
        QTest::newRow("refused marker: reported") << mine << QByteArray() << "marker" << true << false;
    }
    void localSettings()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, besideProgram);
        QFETCH(QString, blocked);
        QFETCH(bool, copied);
        QFETCH(bool, marked);
        ViewerTestEnv env;
        if (!settings.isEmpty())
            env.writeSettings(settings);
        env.start();
        const QString target = programFolder + "crvviewer.ini";
        const QString marker = programFolder + "localsettings.txt";
        // programFolder must end in a separator for this concatenation to match the env's program
        // folder.
        QCOMPARE(target, env.program.path() + "/crvviewer.ini");
        if (!besideProgram.isEmpty()) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(besideProgram);
        }
        // A folder made at the file's path makes the write there fail.
        if (blocked == "copy")
            QVERIFY(QDir().mkpath(target));
        if (blocked == "marker")
            QVERIFY(QDir().mkpath(marker));

        // SpeedButton6 is the local-settings button.
        Formunits->ui->SpeedButton6->click();

        // A failed copy names both paths; a failed marker gives only "File access denied".
        if (blocked == "copy")
            QCOMPARE(env.errors.messages,
                     QStringList{QString("Unable to copy %1 to %2").arg(env.settingsPath(), target)});
        else if (blocked == "marker")
            QCOMPARE(env.errors.messages, QStringList{"File access denied"});
        else
            QCOMPARE(env.errors.messages, QStringList());
        QCOMPARE(QFileInfo(marker).isFile(), marked);
        if (marked) {
            QCOMPARE(bytesOf(marker), QByteArray("do not delete\r\n"));
            // Once the marker exists, the store location points the viewer's ini at the copy
            // beside the program.
            QCOMPARE(settingsStoreLocation(programFolder).viewer, target);
        }
        if (copied)
            QCOMPARE(bytesOf(target), settings);
        else if (!besideProgram.isEmpty())
            QCOMPARE(bytesOf(target), besideProgram);
        else if (blocked.isEmpty())
            QVERIFY(!QFileInfo::exists(target));
        // The running program keeps the settings where they are until the next start.
        QCOMPARE(viewerIni->fileName(), env.settingsPath());
        QCOMPARE(env.settingsBytes(), settings);
    }

    void clickIntoTheAddressPausesUntilTheWindowGoes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "ok";
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("title bar") << "close";
        // Each of the four ways hides the window; each must end the pause.
        QTest::newRow("hidden") << "hide";
    }
    void clickIntoTheAddressPausesUntilTheWindowGoes()
    {
        QFETCH(QString, how);
        ViewerTestEnv env;
        env.start();
        Formunits->show();
        QVERIFY(!httpPaused);
        // A click into the address box sets the global httpPaused.
        QTest::mouseClick(Formunits->ui->Editurl, Qt::LeftButton);
        QVERIFY(httpPaused);
        if (how == "ok")
            Formunits->ui->BitBtn1->click();
        else if (how == "cancel")
            Formunits->ui->BitBtn2->click();
        else if (how == "close")
            Formunits->close();
        else
            Formunits->hide();
        QVERIFY(!Formunits->isVisible());
        QVERIFY(!httpPaused);
        QVERIFY(env.errors.messages.isEmpty());
    }

    void autostartEntryWithAwkwardPaths_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("blanks") << "/opt/weather tools/sky glass";
        QTest::newRow("quotes") << "/opt/\"wx\"/sky'glass";
        QTest::newRow("percent") << "/opt/100% wx/skyglass %f";
        // Each row holds characters that a desktop entry must escape or quote, so execProgram has
        // to read the path back unchanged.
        QTest::newRow("dollar, backtick, backslash") << "/opt/$HOME/`id`\\wx/skyglass";
    }
    void autostartEntryWithAwkwardPaths()
    {
        QFETCH(QString, program);
        QTemporaryDir config;
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        // Points the autostart folder at a temporary directory for this test. The old value is put
        // back at the end.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        Autostart a(program);
        a.setAutostart(true);
        // The entry is named skyglass.desktop whatever the program's path.
        const QString entry = config.path() + "/autostart/skyglass.desktop";
        QVERIFY(a.isAutostart());
        QVERIFY(bytesOf(entry).startsWith("[Desktop Entry]\n"));
        // The Exec line must start exactly the given program, however awkward its path.
        QCOMPARE(execProgram(bytesOf(entry)), program);
        // Turning autostart off deletes the entry file.
        a.setAutostart(false);
        QVERIFY(!QFileInfo::exists(entry));
        qputenv("XDG_CONFIG_HOME", saved);
    }

    void startWithTheSessionThroughTheBoxes()
    {
        ViewerTestEnv env;
        env.start();
        // The env's own config folder is where the autostart entry goes.
        const QString entry = env.config.path() + "/autostart/skyglass.desktop";
        Ui::TFormunits *u = Formunits->ui;
        QVERIFY(!QFileInfo::exists(entry));
        u->CheckBox1->click();
        // Ticking the first box writes an entry for the running test program itself.
        QCOMPARE(execProgram(bytesOf(entry)), QCoreApplication::applicationFilePath());
        u->CheckBox1->click();
        QVERIFY(!QFileInfo::exists(entry));
        // "Start minimised" or "Start hidden" with the first box unticked removes an entry that is there.
        for (QCheckBox *box : {u->CheckBox2, u->CheckBoxhide}) {
            // Writes the entry directly, without the first box, so that box stays unticked when
            // the next box is clicked.
            Autostart().setAutostart(true);
            QVERIFY(QFileInfo::exists(entry));
            box->click();
            QVERIFY(!QFileInfo::exists(entry));
        }
        QVERIFY(env.errors.messages.isEmpty());
    }
};

// Generates main(), which runs every private slot; the moc include below is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestSettingsActions)
#include "tst_settingsactions.moc"
