#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QSlider;

// A movie player that a window places like any other control, with what the
// movie window needs of one: a file to open, a zoom, a position bar it keeps
// up to date, and the transport operations. What opening a file does beyond
// showing it (it starts playing here) is the player's own affair.
class VideoPlayer : public QWidget
{
    Q_OBJECT
public:
    explicit VideoPlayer(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }

    void setPlayerFileName(const QString &name) { m_fileName = name; }
    const QString &PlayerFileName() const { return m_fileName; }
    // Opens PlayerFileName(); an empty name closes what was open.
    virtual void OpenPlayer() = 0;

    // The picture's size in percent of the player's area, 1 to 500.
    virtual void setPreviewZoomSize(int percent) = 0;
    virtual int PreviewZoomSize() const = 0;

    // The bar then shows the position and seeks when the user moves it.
    virtual void setPlayerTrackBar(QSlider *bar) = 0;

    // Whether playBackwards() can do anything here.
    virtual bool canPlayBackwards() const = 0;
    virtual void playBackwards() = 0;
    // Pauses, or goes on when paused.
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Back to the start, playing.
    virtual void rewind() = 0;
    // Twice the speed; again for the normal speed.
    virtual void fastForward() = 0;

    // What the player knows of the file it was last asked to open, for a
    // report when it neither shows it nor reports an error ("the file did
    // not finish loading"); empty when it knows nothing.
    virtual QString stateText() const { return QString(); }

signals:
    // A file that cannot be opened or played, as plain text.
    void errorText(const QString &text);
    // The first picture of the file last opened is shown.
    void pictureShown();

private:
    QString m_fileName;
};

// The player windows use: the media framework's, unless a test put another
// in place.
VideoPlayer *createVideoPlayer(QWidget *parent);
using VideoPlayerFactory = std::function<VideoPlayer *(QWidget *parent)>;
// An empty factory restores the media framework's.
void setVideoPlayerFactory(VideoPlayerFactory factory);
