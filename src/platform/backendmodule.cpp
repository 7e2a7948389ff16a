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
// start when Qt::AA_ShareOpenGLContexts is set before the application, which
// loads the GL driver: measured under X, a run that never opens a web view
// then takes about twice as long to show its window and 57 MB more memory.
// So it is made here, before the module (and with it the web engine) is
// loaded; nothing of ours uses GL before that. The attribute itself stays
// unset: set now, Qt would warn that it comes too late, and the web engine
// and its views need only the context. Qt offers no public way to hand over
// a context made after the application, so this one call is Qt's own
// exported function. A context that cannot be created (no GL at all) is
// still set, as Qt does: the web engine then draws in software.
QOpenGLContext *ownShareContext = nullptr;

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
