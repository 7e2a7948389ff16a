#pragma once

#include "platform/apperror.h"
#include "scripteddialogs.h"
#include "fakevideoplayer.h"
#include "fakewebview.h"
#include "platform/inifile.h"
#include "shared/viewerstate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// The side windows over temporary folders, without a main window: a
// settings store and a program folder of their own, scripted dialogs, a
// recording error handler, and (unless told otherwise) fakes in place of
// the web engine and the media framework.
struct MediaEnv
{
    enum Backends { Fakes, Real };

    QTemporaryDir dir;
    RecordingErrorHandler errors;
    ScriptedDialogs scripted;
    std::unique_ptr<IniFile> ini;
    IniFile *oldIni = viewerIni;
    QString oldProgramFolder = programFolder;

    explicit MediaEnv(Backends backends = Fakes)
    {
        QDir(dir.path()).mkdir(QStringLiteral("program"));
        programFolder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
        ini = std::make_unique<IniFile>(dir.filePath(QStringLiteral("crvviewer.ini")));
        viewerIni = ini.get();
        setErrorHandler(&errors);
        setDialogs(&scripted);
        if (backends == Fakes) {
            setWebViewFactory([](QWidget *parent) { return new FakeWebView(parent); });
            setVideoPlayerFactory([](QWidget *parent) { return new FakeVideoPlayer(parent); });
        }
    }
    ~MediaEnv()
    {
        setWebViewFactory({});
        setVideoPlayerFactory({});
        setErrorHandler(nullptr);
        setDialogs(nullptr);
        viewerIni = oldIni;
        programFolder = oldProgramFolder;
    }

    void writeSettings(const QByteArray &bytes) const
    {
        QFile f(ini->fileName());
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QByteArray settingsBytes() const
    {
        QFile f(ini->fileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Whether a key is in the file at all (written, even empty).
    bool stored(const QString &section, const QString &key) const
    {
        QString value;
        return IniFile::lookup(settingsBytes(), section, key, value);
    }
    QString value(const QString &section, const QString &key) const { return ini->readString(section, key); }

    // A file under the temporary folder holding bytes.
    QString file(const QString &name, const QByteArray &bytes = "data") const
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }
};
