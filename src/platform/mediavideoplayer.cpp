#include "platform/mediavideoplayer.h"

#include <QFileInfo>
#include <QMediaPlayer>
#include <QPainter>
#include <QPaintEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QUrl>
#include <QVideoSink>
#include <algorithm>
#include <limits>

MediaVideoPlayer::MediaVideoPlayer(QWidget *parent)
    : VideoPlayer(parent)
    , m_player(new QMediaPlayer(this))
    , m_sink(new QVideoSink(this))
{
    // The frames are painted here rather than by the framework's video
    // widget. That widget hands GStreamer the window's OpenGL context, and
    // with GL done in software (Mesa's, as on a virtual display) the
    // pipeline stalled before its first frame: the movie stayed black and
    // its clock at zero. A sink with no
    // GL context gets frames in memory; webcam clips are small, so painting
    // them costs little.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_player->setVideoOutput(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        const bool first = frame.isValid() && !m_pictureShown;
        m_frame = frame;
        update(videoArea());
        if (first) {
            m_pictureShown = true;
            emit pictureShown();
        }
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &why) {
        const QString name = PlayerFileName();
        emit errorText(why.isEmpty() ? QStringLiteral("Cannot play %1").arg(name)
                                     : QStringLiteral("Cannot play %1: %2").arg(name, why));
    });
    connect(m_player, &QMediaPlayer::durationChanged, this, &MediaVideoPlayer::showDuration);
    connect(m_player, &QMediaPlayer::positionChanged, this, &MediaVideoPlayer::showPosition);
}

MediaVideoPlayer::~MediaVideoPlayer()
{
    // Stopped before the sink goes, so no frame arrives at a sink that is
    // being torn down.
    m_player->stop();
    m_player->setVideoOutput(nullptr);
}

void MediaVideoPlayer::OpenPlayer()
{
    m_player->stop();
    m_player->setPlaybackRate(1.0);
    // The last file's picture must not stand in for one that fails to open.
    m_frame = QVideoFrame();
    m_pictureShown = false;
    update();
    const QString name = PlayerFileName();
    if (name.isEmpty()) {
        m_player->setSource(QUrl());
        return;
    }
    // A file that is not there is reported here: the framework would report
    // it only as a vague resource error, or not at all.
    const QFileInfo info(name);
    if (!info.isFile()) {
        m_player->setSource(QUrl());
        emit errorText(QStringLiteral("Cannot play %1: no such file").arg(name));
        return;
    }
    m_player->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    m_player->play();
}

QString MediaVideoPlayer::stateText() const
{
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::NoMedia:
        return QStringLiteral("nothing was opened");
    case QMediaPlayer::LoadingMedia:
        return QStringLiteral("the file did not finish loading");
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
        return QStringLiteral("the file opened, but no picture came from it");
    case QMediaPlayer::StalledMedia:
        return QStringLiteral("playing stalled");
    case QMediaPlayer::EndOfMedia:
        return QStringLiteral("it ended without a picture");
    case QMediaPlayer::InvalidMedia:
        return QStringLiteral("it is not a movie this player can play");
    }
    return QString();
}

void MediaVideoPlayer::setPreviewZoomSize(int percent)
{
    m_zoom = std::clamp(percent, 1, 500);
    update();
}

// The picture keeps the middle of the area: smaller zooms leave a black
// frame, larger ones show the middle of a larger picture.
QRect MediaVideoPlayer::videoArea() const
{
    const int w = std::max(1, width() * m_zoom / 100);
    const int h = std::max(1, height() * m_zoom / 100);
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void MediaVideoPlayer::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), Qt::black);
    if (!m_frame.isValid())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QVideoFrame::PaintOptions options;
    options.aspectRatioMode = Qt::KeepAspectRatio;
    m_frame.paint(&p, videoArea(), options);
}

void MediaVideoPlayer::setPlayerTrackBar(QSlider *bar)
{
    if (m_bar)
        m_bar->disconnect(this);
    m_bar = bar;
    if (!bar)
        return;
    // actionTriggered comes from the user only (drag, click, keys), never
    // from the position updates below.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this] {
        if (m_bar)
            m_player->setPosition(m_bar->sliderPosition());
    });
    showDuration(m_player->duration());
}

void MediaVideoPlayer::showDuration(qint64 ms)
{
    if (!m_bar || ms <= 0)
        return;
    const QSignalBlocker block(m_bar);
    m_bar->setRange(0, int(std::min<qint64>(ms, std::numeric_limits<int>::max())));
}

void MediaVideoPlayer::showPosition(qint64 ms)
{
    if (!m_bar || m_bar->isSliderDown())
        return;
    const QSignalBlocker block(m_bar);
    m_bar->setValue(int(std::min<qint64>(ms, std::numeric_limits<int>::max())));
}

void MediaVideoPlayer::pause()
{
    if (m_player->playbackState() == QMediaPlayer::PausedState)
        m_player->play();
    else if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
}

void MediaVideoPlayer::stop()
{
    m_player->stop();
}

void MediaVideoPlayer::rewind()
{
    if (m_player->source().isEmpty())
        return;
    m_player->setPosition(0);
    m_player->play();
}

void MediaVideoPlayer::fastForward()
{
    if (m_player->source().isEmpty())
        return;
    m_player->setPlaybackRate(m_player->playbackRate() > 1.0 ? 1.0 : 2.0);
    m_player->play();
}
