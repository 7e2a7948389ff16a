/*
 * Keeps the requested zoom for PreviewZoomSize and logs it.
 */
#include "fakevideoplayer.h"

void FakeVideoPlayer::setPreviewZoomSize(int percent)
{
    zoom = percent;
    calls.append(QStringLiteral("zoom %1").arg(percent));
}
