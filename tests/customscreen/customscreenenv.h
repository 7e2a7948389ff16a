#pragma once

// The custom screen's test surroundings: a settings file, a custom-tags
// folder and a data folder of their own, recorded errors and dialogs, and a
// fake page view for the web panel.

#include "customaccess.h"
#include "platform/apperror.h"
#include "scripteddialogs.h"
#include "fakewebview.h"
#include "platform/inifile.h"
#include "platform/webview.h"
#include "shared/viewerstate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// A settings file, custom-tags folder and data folder of their own, and
// recorded errors and dialogs.
struct Env
{
    QTemporaryDir root;
    RecordingErrorHandler errors;
    ScriptedDialogs scripted;
    std::unique_ptr<IniFile> ini;
    // The last page view made; owned by its window.
    FakeWebView *web = nullptr;

    Env()
    {
        QDir(root.path()).mkpath("custom");
        QDir(root.path()).mkpath("data");
        ini = std::make_unique<IniFile>(root.path() + "/crvviewer.ini");
        viewerIni = ini.get();
        customFolder = root.path() + "/custom/";
        dataFolder = root.path() + "/data/";
        setErrorHandler(&errors);
        setDialogs(&scripted);
        // The web panel's page view: a fake that records what it opens.
        setWebViewFactory([this](QWidget *parent) {
            web = new FakeWebView(parent);
            return web;
        });
    }
    ~Env()
    {
        viewerIni = nullptr;
        setErrorHandler(nullptr);
        setDialogs(nullptr);
        setWebViewFactory({});
    }
    QString iniPath() const { return root.path() + "/crvviewer.ini"; }
    void writeSettings(const QByteArray &bytes) const
    {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray settingsBytes() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void set(const QString &key, const QString &value) const
    {
        viewerIni->writeString(QStringLiteral("custom viewclient"), key, value);
    }
    int number(const QString &key) const { return viewerIni->readInteger(QStringLiteral("custom viewclient"), key, -99999); }

    std::unique_ptr<TFormcustom2> open() const
    {
        auto w = std::make_unique<TFormcustom2>();
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
};

void writePicture(const QString &path, QSize size, QColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QVERIFY(img.save(path, "BMP"));
}
} // namespace
