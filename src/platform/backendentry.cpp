// The entry points of the module that holds the web engine's view and the
// media framework's player (see backendmodule.h).
#include "platform/enginewebview.h"
#include "platform/mediavideoplayer.h"

extern "C" Q_DECL_EXPORT WebView *skyglassCreateWebView(QWidget *parent)
{
    return new EngineWebView(parent);
}

extern "C" Q_DECL_EXPORT VideoPlayer *skyglassCreateVideoPlayer(QWidget *parent)
{
    return new MediaVideoPlayer(parent);
}
