#pragma once

#include "mainformaccess.h"
#include "queuedcalls.h"
#include "viewer/mainform.h"
#include "platform/apperror.h"
#include "scripteddialogs.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "shared/viewerstate.h"
#include "viewer/mainstate.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// A main window over temporary folders: the user's real settings are never
// touched. The multicast listener joins its group at every showing, and a
// join must not reach the real network, so window tests run only inside a
// private network namespace with nothing but loopback (as .ci/run runs them).
struct ViewerTestEnv
{
    QTemporaryDir config;
    QTemporaryDir program;
    RecordingErrorHandler errors;
    ScriptedDialogs scripted;
    std::unique_ptr<Tmainform> window;

    static bool isolatedNetwork()
    {
        for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
            if (!(i.flags() & QNetworkInterface::IsLoopBack))
                return false;
        return true;
    }

    ViewerTestEnv()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        setExecutableFolderOverride(program.path());
        setErrorHandler(&errors);
        setDialogs(&scripted);
    }
    ~ViewerTestEnv()
    {
        window.reset();
        setErrorHandler(nullptr);
        setDialogs(nullptr);
        setExecutableFolderOverride(QString());
    }

    QString settingsPath() const { return config.path() + "/skyglass/crvviewer.ini"; }

    void writeSettings(const QByteArray &bytes) const
    {
        QDir().mkpath(config.path() + "/skyglass");
        QFile f(settingsPath());
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QByteArray settingsBytes() const
    {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Creates and shows the main window, which creates the settings window.
    Tmainform *start()
    {
        window = std::make_unique<Tmainform>();
        window->show();
        QCoreApplication::processEvents();
        return window.get();
    }
};

#define REQUIRE_ISOLATED_NETWORK()                                                                           \
    if (!ViewerTestEnv::isolatedNetwork())                                                                   \
    QSKIP("the multicast listener needs a private network namespace with only loopback (run as .ci/run does)")
