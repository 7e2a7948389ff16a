#include "sidewindows/formwebcam.h"

#include "sidewindows/flashpage.h"
#include "platform/colours.h"
#include "platform/screenfit.h"
#include "platform/apperror.h"
#include "platform/designfont.h"
#include "platform/designstyle.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "platform/videoplayer.h"
#include "platform/webview.h"
#include "ui_formwebcam.h"
#include "shared/viewerstate.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace {
const QString firstSection = QStringLiteral("movie image to use");
const QString fileKey = QStringLiteral("filename");

// A file as the window's checks see it: there, and not a folder.
bool fileExists(const QString &name)
{
    return !name.isEmpty() && QFileInfo(name).isFile();
}

// The style's transport glyphs are drawn in black whatever the palette; on a
// dark desktop they vanish into the buttons, so they take the buttons' text
// colour (the disabled look is still derived from the result).
QIcon glyph(const QIcon &icon, const QColor &colour, bool mirror = false)
{
    QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (mirror)
        image = image.mirrored(true, false);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), colour);
    p.end();
    return QIcon(QPixmap::fromImage(image));
}
} // namespace

// The stand-in face is wider than the design's, and this window's longest
// captions fill their buttons to the pixel: those take the condensed cut,
// a pixel smaller if need be, rather than lose their first letters.
void TFormwebcam::fitCaptions()
{
    for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
        if (b->text().isEmpty())
            continue;
        QFont f = b->font();
        f.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
        while (b->sizeHint().width() > b->width() && f.pixelSize() > designFontPixels - 2) {
            b->setFont(f);
            if (b->sizeHint().width() > b->width())
                f.setPixelSize(f.pixelSize() - 1);
        }
    }
}

QString TFormwebcam::movieSection(int n)
{
    return n == 1 ? firstSection : firstSection + QString::number(n);
}

TFormwebcam::TFormwebcam(QWidget *parent)
    : ModalWindow(parent)
    , ui(new Ui::TFormwebcam)
{
    ui->setupUi(this);
    // A dark desktop reaches our dialogs, not the colours and style this
    // window was designed in: its texts would turn light on the faces it
    // paints itself, or stay black on a dark style's faces.
    setPalette(designPalette());
    useDesignStyle(this);
    useDesignFont(this, QStringLiteral("MS Sans Serif"));
    fitCaptions();
    setFixedSize(size());

    VideoGrabber1 = createVideoPlayer(this);
    VideoGrabber1->setObjectName(QStringLiteral("VideoGrabber1"));
    VideoGrabber1->setGeometry(24, 8, 312, 313);
    VideoGrabber1->setPlayerTrackBar(ui->TrackBar1);
    // The browser lies over the player's area and is shown only for Flash.
    WebBrowser1 = createWebView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(0, 8, 369, 321);
    WebBrowser1->hide();
    // With a video widget in the same window the first page must load
    // before the window is shown; a later first load brings the window down
    // on some X servers.
    WebBrowser1->prepare();

    QStyle *s = style();
    const QColor ink = ui->SpeedButton2->palette().color(QPalette::Active, QPalette::ButtonText);
    ui->SpeedButton1->setIcon(glyph(s->standardIcon(QStyle::SP_MediaPlay), ink, true));
    ui->SpeedButton2->setIcon(glyph(s->standardIcon(QStyle::SP_MediaPause), ink));
    ui->SpeedButton3->setIcon(glyph(s->standardIcon(QStyle::SP_MediaStop), ink));
    ui->SpeedButton4->setIcon(glyph(s->standardIcon(QStyle::SP_MediaPlay), ink));
    ui->SpeedButton5->setIcon(glyph(s->standardIcon(QStyle::SP_MediaSeekBackward), ink));
    ui->SpeedButton6->setIcon(glyph(s->standardIcon(QStyle::SP_MediaSeekForward), ink));
    if (!VideoGrabber1->canPlayBackwards()) {
        ui->SpeedButton1->setEnabled(false);
        ui->SpeedButton1->setToolTip(QStringLiteral("play backwards (this player cannot play backwards)"));
    }

    connect(ui->Button1, &QPushButton::clicked, this, guard(this, &TFormwebcam::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this, guard(this, &TFormwebcam::Button2Click));
    connect(ui->Button5, &QPushButton::clicked, this, guard(this, &TFormwebcam::Button5Click));
    connect(ui->Button4, &QPushButton::clicked, this, guard(this, &TFormwebcam::Button4Click));
    connect(ui->Button3, &QPushButton::clicked, this, guard(this, &TFormwebcam::Button3Click));
    connect(ui->Button6, &QPushButton::clicked, this, guard(this, &TFormwebcam::Button6Click));
    // toggled and valueChanged: creation and showing set both from code and
    // rely on the handlers running as for the user's own change.
    connect(ui->CheckBox1, &QCheckBox::toggled, this, guard(this, &TFormwebcam::CheckBox1Click));
    connect(ui->TrackBar2, &QSlider::valueChanged, this, guard(this, &TFormwebcam::TrackBar2Change));
    connect(ui->SpeedButton1, &QToolButton::clicked, this, guard(this, &TFormwebcam::SpeedButton1Click));
    connect(ui->SpeedButton2, &QToolButton::clicked, this, guard(this, &TFormwebcam::SpeedButton2Click));
    connect(ui->SpeedButton3, &QToolButton::clicked, this, guard(this, &TFormwebcam::SpeedButton3Click));
    connect(ui->SpeedButton4, &QToolButton::clicked, this, guard(this, &TFormwebcam::SpeedButton4Click));
    connect(ui->SpeedButton5, &QToolButton::clicked, this, guard(this, &TFormwebcam::SpeedButton5Click));
    connect(ui->SpeedButton6, &QToolButton::clicked, this, guard(this, &TFormwebcam::SpeedButton6Click));
    // The player's complaints are shown where the page errors are, as text.
    playWatch = new QTimer(this);
    playWatch->setSingleShot(true);
    playWatch->setInterval(10000);
    connect(playWatch, &QTimer::timeout, this, guard(this, &TFormwebcam::playWatchTimeout));
    connect(VideoGrabber1, &VideoPlayer::errorText, this, [this](const QString &text) {
        playWatch->stop();
        ui->Memoerror->appendPlainText(text);
    });
    // A clip that plays makes the complaints about earlier ones stale.
    connect(VideoGrabber1, &VideoPlayer::pictureShown, this, [this] {
        playWatch->stop();
        ui->Memoerror->clear();
    });

    guarded([this] { FormCreate(); });
    // At the design position, kept on the screen; on a screen smaller than
    // the window its content scrolls.
    ScreenFit::placeInReach(this, QPoint(136, 27));
}

TFormwebcam::~TFormwebcam()
{
    delete ui;
}

void TFormwebcam::FormCreate()
{
    ui->CheckBox1->setChecked(viewerIni->readString(firstSection, QStringLiteral("flash")) == QLatin1String("yes"));
}

void TFormwebcam::showEvent(QShowEvent *event)
{
    ModalWindow::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

// A zoom that is not a number ends the steps here: no file is set and the
// player is not opened.
void TFormwebcam::FormShow()
{
    const QString zoom = viewerIni->readString(firstSection, QStringLiteral("size of capture image"));
    if (!zoom.isEmpty()) {
        const int position = strToInt(zoom);
        ui->TrackBar2->setValue(std::clamp(position, ui->TrackBar2->minimum(), ui->TrackBar2->maximum()));
        VideoGrabber1->setPreviewZoomSize(ui->TrackBar2->value());
    }
    VideoGrabber1->setPlayerFileName(viewerIni->readString(firstSection, fileKey));
    if (ui->CheckBox1->isChecked())
        Button4Click();
    else
        openPlayer();
}

// File #2 is opened in the player also in Flash mode, as the design has it.
void TFormwebcam::chooseFile(int n)
{
    const std::optional<QString> chosen = dialogs().openFile(this, QStringLiteral("Open"), QString(), QString());
    if (!chosen || !fileExists(*chosen))
        return;
    VideoGrabber1->setPlayerFileName(*chosen);
    viewerIni->writeString(movieSection(n), fileKey, *chosen);
    const bool flash = ui->CheckBox1->isChecked();
    if (n == 2 || !flash)
        openPlayer();
    if (flash) {
        const QString page = programFolder + QStringLiteral("video%1.html").arg(n);
        writeFlashPage(page, *chosen);
        showFlashPage(n);
    }
}

// Opens the page as it is on disk; it is not written here.
void TFormwebcam::loadNow(int n)
{
    const QString file = viewerIni->readString(movieSection(n), fileKey);
    if (!fileExists(file)) {
        // A clip moved or deleted since it was chosen: say so where the
        // player's complaints go, or the button seems to do nothing. With
        // none chosen yet (as at a first showing in Flash mode) there is
        // nothing to say.
        if (!file.isEmpty())
            ui->Memoerror->appendPlainText(QStringLiteral("Cannot play %1: the file is missing; choose it again with "
                                                          "its button.")
                                               .arg(QDir::toNativeSeparators(file)));
        return;
    }
    VideoGrabber1->setPlayerFileName(file);
    openPlayer();
    if (ui->CheckBox1->isChecked())
        showFlashPage(n);
}

// The watch starts before the player opens: a player that refuses the file
// at once reports it within OpenPlayer(), which stops the watch again.
void TFormwebcam::openPlayer()
{
    playWatch->stop();
    if (!VideoGrabber1->PlayerFileName().isEmpty())
        playWatch->start();
    VideoGrabber1->OpenPlayer();
}

void TFormwebcam::playWatchTimeout()
{
    const QString state = VideoGrabber1->stateText();
    const QString seconds = QString::number(qMax(1, playWatch->interval() / 1000));
    QString why = QStringLiteral("no picture and no error came from the player within %1 s").arg(seconds);
    if (!state.isEmpty())
        why += QStringLiteral(" (%1)").arg(state);
    VideoGrabber1->stop();
    ui->Memoerror->appendPlainText(QStringLiteral("Cannot play %1: %2").arg(VideoGrabber1->PlayerFileName(), why));
}

void TFormwebcam::showFlashPage(int n)
{
    try {
        WebBrowser1->navigate(programFolder + QStringLiteral("video%1.html").arg(n));
    } catch (const AppError &e) {
        ui->Memoerror->appendPlainText(e.message());
    }
}

void TFormwebcam::Button1Click()
{
    chooseFile(1);
}

void TFormwebcam::Button2Click()
{
    chooseFile(2);
}

void TFormwebcam::Button5Click()
{
    chooseFile(3);
}

void TFormwebcam::Button4Click()
{
    loadNow(1);
}

void TFormwebcam::Button3Click()
{
    loadNow(2);
}

void TFormwebcam::Button6Click()
{
    loadNow(3);
}

void TFormwebcam::showView(bool flash)
{
    WebBrowser1->setVisible(flash);
    VideoGrabber1->setVisible(!flash);
}

void TFormwebcam::CheckBox1Click()
{
    const bool flash = ui->CheckBox1->isChecked();
    viewerIni->writeString(firstSection, QStringLiteral("flash"), flash ? QStringLiteral("yes") : QStringLiteral("no"));
    showView(flash);
}

void TFormwebcam::TrackBar2Change()
{
    VideoGrabber1->setPreviewZoomSize(ui->TrackBar2->value());
    viewerIni->writeString(firstSection, QStringLiteral("size of capture image"), QString::number(ui->TrackBar2->value()));
}

void TFormwebcam::SpeedButton1Click()
{
    VideoGrabber1->playBackwards();
}

void TFormwebcam::SpeedButton2Click()
{
    VideoGrabber1->pause();
}

void TFormwebcam::SpeedButton3Click()
{
    VideoGrabber1->stop();
}

// "play" only shows the view the Flash box calls for; the player plays from
// the moment a file is opened.
void TFormwebcam::SpeedButton4Click()
{
    showView(ui->CheckBox1->isChecked());
}

void TFormwebcam::SpeedButton5Click()
{
    VideoGrabber1->rewind();
}

void TFormwebcam::SpeedButton6Click()
{
    VideoGrabber1->fastForward();
}
