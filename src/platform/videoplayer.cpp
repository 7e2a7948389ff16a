/*
 * Creates video players by a factory a test has set, if any, otherwise by the creation function
 * looked up in the backend module.
 */
#include "platform/videoplayer.h"

#include "platform/backendmodule.h"

namespace {
VideoPlayerFactory &factory()
{
    static VideoPlayerFactory f;
    return f;
}
} // namespace

VideoPlayer *createVideoPlayer(QWidget *parent)
{
    if (factory())
        return factory()(parent);
    using Create = VideoPlayer *(*)(QWidget *);
    return reinterpret_cast<Create>(backendFunction("skyglassCreateVideoPlayer"))(parent);
}

void setVideoPlayerFactory(VideoPlayerFactory f)
{
    factory() = std::move(f);
}
