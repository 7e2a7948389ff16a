#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryFile>

// Gives the offscreen platform the one screen SKYGLASS_TEST_SCREEN names
// (WIDTHxHEIGHT, with @SCALE for a desktop scaled to that factor), or
// fallback; the platform takes its screens from a file named on its command
// line, so this runs before the application starts, and config must live
// as long as it. False for a name that is not of that form.
inline bool useTestScreen(QTemporaryFile &config, const QByteArray &fallback)
{
    const QByteArray screen =
        qEnvironmentVariableIsSet("SKYGLASS_TEST_SCREEN") ? qgetenv("SKYGLASS_TEST_SCREEN") : fallback;
    const QList<QByteArray> scaled = screen.split('@');
    const QList<QByteArray> sides = scaled[0].split('x');
    const int scale = scaled.size() > 1 ? scaled[1].toInt() : 1;
    config.setFileTemplate(QDir::tempPath() + QStringLiteral("/screens-XXXXXX.json"));
    if (sides.size() != 2 || scale < 1 || !config.open())
        return false;
    // A desktop scaled to twice reports twice the dpi; Qt then lays our
    // windows out in pixels of twice the size.
    config.write("{\"screens\":[{\"name\":\"test\",\"x\":0,\"y\":0,\"width\":" + sides[0] + ",\"height\":" + sides[1]
                 + ",\"logicalDpi\":" + QByteArray::number(96 * scale) + ",\"logicalBaseDpi\":96,\"dpr\":1}]}");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    return true;
}
