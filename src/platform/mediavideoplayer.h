#pragma once

#include "platform/videoplayer.h"

#include <QPointer>
#include <QVideoFrame>

class QMediaPlayer;
class QVideoSink;

// The media framework's player (GStreamer underneath). Created by the movie
// window only, so the framework starts when that window opens, never with
// the main window.
class MediaVideoPlayer : public VideoPlayer
{
    Q_OBJECT
public:
    explicit MediaVideoPlayer(QWidget *parent = nullptr);
    ~MediaVideoPlayer() override;

    void OpenPlayer() override;
    void setPreviewZoomSize(int percent) override;
    int PreviewZoomSize() const override { return m_zoom; }
    void setPlayerTrackBar(QSlider *bar) override;

    // GStreamer plays backwards only with some demuxers, and the media
    // framework of this Qt gives no way to ask for it.
    bool canPlayBackwards() const override { return false; }
    void playBackwards() override {}
    void pause() override;
    void stop() override;
    void rewind() override;
    void fastForward() override;
    QString stateText() const override;

    QMediaPlayer *mediaPlayer() const { return m_player; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect videoArea() const;
    void showDuration(qint64 ms);
    void showPosition(qint64 ms);

    QMediaPlayer *m_player;
    QVideoSink *m_sink;
    QVideoFrame m_frame;
    QPointer<QSlider> m_bar;
    int m_zoom = 100;
    bool m_pictureShown = false;
};
