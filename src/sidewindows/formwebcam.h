#pragma once

#include "sidewindows/modalwindow.h"

namespace Ui {
class TFormwebcam;
}

class QTimer;
class VideoPlayer;
class WebView;

// Plays one of three remembered movie files, or shows a Flash movie through
// a page it writes beside the program and opens in its browser control.
class TFormwebcam : public ModalWindow
{
    Q_OBJECT
public:
    explicit TFormwebcam(QWidget *parent = nullptr);
    ~TFormwebcam() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Tests reach the window's inner state through this one accessor
    // (tests/support/webcamaccess.h), not through public members.
    friend struct TFormwebcamTestAccess;

    // --- The layout's controls ---

    Ui::TFormwebcam *ui;
    VideoPlayer *VideoGrabber1;
    WebView *WebBrowser1;
    // Runs from opening a file until its first picture or an error. The
    // media framework at times neither plays a damaged file nor reports it;
    // when this runs out, the window reports the file and stops the player.
    // Ten seconds by default; tests shorten it.
    QTimer *playWatch;

    // The settings section of remembered file n (1 to 3).
    static QString movieSection(int n);

    // --- Handlers only the window's own controls and events run ---

    // The constructor, once: the stored Flash choice.
    void FormCreate();
    // Every showing: the stored zoom, then file #1 in the player (or its
    // Flash page).
    void FormShow();
    // "Choose movie file to play/ load image".
    void Button1Click();
    // "Choose #2  movie file to play/ load image".
    void Button2Click();
    // "Choose #3  movie file to play/ load image".
    void Button5Click();
    // "Load now" of file #1.
    void Button4Click();
    // "Load now" of file #2.
    void Button3Click();
    // "Load now" of file #3.
    void Button6Click();
    // "Its a flash movie file".
    void CheckBox1Click();
    // The slider of the capture image's size.
    void TrackBar2Change();
    // The "player control" buttons, by their hints.
    // "play backwards".
    void SpeedButton1Click();
    // "pause".
    void SpeedButton2Click();
    // "stop".
    void SpeedButton3Click();
    // "play".
    void SpeedButton4Click();
    // "rewinds".
    void SpeedButton5Click();
    // "fast forwards".
    void SpeedButton6Click();

    // --- Helpers only the window uses ---

    void fitCaptions();
    void chooseFile(int n);
    void loadNow(int n);
    void showFlashPage(int n);
    void showView(bool flash);
    void openPlayer();
    void playWatchTimeout();
};
