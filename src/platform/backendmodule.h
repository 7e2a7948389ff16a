#pragma once

#include <QFunctionPointer>

// The web engine and the media framework are large libraries: linked into
// the program they would be loaded and relocated at every start, before the
// main window shows, for windows that most runs never open. So their views
// live in a module of their own beside the program, loaded at the first
// window that needs one.

// An entry point of that module; raises AppError when the module or the
// entry cannot be loaded.
QFunctionPointer backendFunction(const char *name);

// Whether the module has been loaded in this process (tests, probes).
bool backendLoaded();
