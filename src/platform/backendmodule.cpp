#include "backendmodule.h"

#include "apperror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#ifndef SKYGLASS_BACKEND_MODULE
#define SKYGLASS_BACKEND_MODULE ""
#endif

namespace {
QLibrary &library()
{
    static QLibrary module;
    return module;
}
} // namespace

// Beside the program first; then where the build put it, for the tests and
// tools that run from folders of their own.
QFunctionPointer backendFunction(const char *name)
{
    QLibrary &module = library();
    if (!module.isLoaded()) {
        const QString fileName = QStringLiteral("libskyglass_backends.so");
        QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
        if (!QFileInfo::exists(path))
            path = QString::fromUtf8(SKYGLASS_BACKEND_MODULE);
        module.setFileName(path);
        if (!module.load())
            throw AppError(QStringLiteral("Cannot load %1: %2").arg(fileName, module.errorString()));
    }
    const QFunctionPointer f = module.resolve(name);
    if (!f)
        throw AppError(module.errorString());
    return f;
}

bool backendLoaded()
{
    return library().isLoaded();
}
