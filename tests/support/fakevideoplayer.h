#pragma once

#include "platform/videoplayer.h"

#include <QStringList>

// Stands in for the media framework in tests: logs each call as
// "open <file>", "zoom <n>", "pause", ... and does nothing else; it never
// reports a picture or an error unless a test emits them.
class FakeVideoPlayer : public VideoPlayer
{
    Q_OBJECT
public:
    using VideoPlayer::VideoPlayer;

    void OpenPlayer() override { calls.append(QStringLiteral("open ") + PlayerFileName()); }
    void setPreviewZoomSize(int percent) override;
    int PreviewZoomSize() const override { return zoom; }
    void setPlayerTrackBar(QSlider *bar) override { trackBar = bar; }
    bool canPlayBackwards() const override { return backwards; }
    void playBackwards() override { calls.append(QStringLiteral("backwards")); }
    void pause() override { calls.append(QStringLiteral("pause")); }
    void stop() override { calls.append(QStringLiteral("stop")); }
    void rewind() override { calls.append(QStringLiteral("rewind")); }
    void fastForward() override { calls.append(QStringLiteral("fast forward")); }
    QString stateText() const override { return state; }

    QStringList calls;
    int zoom = 100;
    QSlider *trackBar = nullptr;
    bool backwards = false;
    QString state;
};
