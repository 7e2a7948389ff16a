#pragma once

#include "modalwindow.h"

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

    Ui::TFormwebcam *ui;
    VideoPlayer *VideoGrabber1;
    WebView *WebBrowser1;
    // Runs from opening a file until its first picture or an error. The
    // media framework at times neither plays a damaged file nor reports it;
    // when this runs out, the window reports the file and stops the player.
    // Ten seconds by default; tests shorten it.
    QTimer *playWatch;

    void FormCreate();
    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button5Click();
    void Button4Click();
    void Button3Click();
    void Button6Click();
    void CheckBox1Click();
    void TrackBar2Change();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();

    // The settings section of remembered file n (1 to 3).
    static QString movieSection(int n);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitCaptions();
    void chooseFile(int n);
    void loadNow(int n);
    void showFlashPage(int n);
    void showView(bool flash);
    void openPlayer();
    void playWatchTimeout();
};
