#include "platform/backendmodule.h"

#include "platform/apperror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>

// Exported by Qt Gui under the public version tag, but declared only in its
// private headers; the getter is public as QOpenGLContext::globalShareContext.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

#ifndef SKYGLASS_BACKEND_MODULE
#define SKYGLASS_BACKEND_MODULE ""
#endif

namespace {
QLibrary &library()
{
    static QLibrary module;
    return module;
}

// The web engine's views share textures with a context that every GL
// context of the process shares with. Qt makes that context at application
// start when Qt::AA_ShareOpenGLContexts is set, which loads the GL driver
// and costs a run that never opens a web view about twice its start-up time
// and 60 MB under X. So it is made here, as the web engine would make it
// itself, before the module (and with it the web engine) is loaded; nothing
// of ours uses GL before that. A context that cannot be created (no GL at
// all) is still set, as Qt does: the web engine then draws in software.
QOpenGLContext *ownShareContext = nullptr;
QtMessageHandler previousHandler = nullptr;

// Run while the application is closing, before its windowing system goes.
void deleteShareContext()
{
    qt_gl_set_global_share_context(nullptr);
    delete ownShareContext;
    ownShareContext = nullptr;
}

void ensureGlobalShareContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    ownShareContext = context;
    qAddPostRoutine(deleteShareContext);
    // Qt's GL widgets read the attribute to share with the context above.
    // Set this late, Qt warns that it belongs before the application; the
    // web engine sets it this same way when it makes the context itself,
    // and that warning would only mislead whoever reads the log.
    previousHandler = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &where, const QString &text) {
            if (!text.contains(QLatin1String("AA_ShareOpenGLContexts")) && previousHandler)
                previousHandler(type, where, text);
        });
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previousHandler);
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
        ensureGlobalShareContext();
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
