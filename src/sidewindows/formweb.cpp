#include "sidewindows/formweb.h"

#include "shared/webaddress.h"
#include "platform/colours.h"
#include "platform/screenfit.h"
#include "platform/apperror.h"
#include "platform/designfont.h"
#include "platform/designstyle.h"
#include "platform/inifile.h"
#include "platform/webview.h"
#include "ui_formweb.h"
#include "shared/viewerstate.h"

#include <QLabel>
#include <QShowEvent>
#include <algorithm>

namespace {
const QString section = QStringLiteral("web view");
} // namespace

TFormweb::TFormweb(QWidget *parent)
    : ModalWindow(parent)
    , ui(new Ui::TFormweb)
{
    ui->setupUi(this);
    // A dark desktop reaches our dialogs, not the colours and style this
    // window was designed in: its texts would turn light on the faces it
    // paints itself, or stay black on a dark style's faces.
    setPalette(designPalette());
    useDesignStyle(this);
    useDesignFont(this, QStringLiteral("MS Sans Serif"));
    setFixedSize(size());
    WebBrowser1 = createWebView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(8, 8, 913, 697);
    // Pages and servers write the status text: never markup.
    statusText = new QLabel(ui->StatusBar1);
    statusText->setTextFormat(Qt::PlainText);
    ui->StatusBar1->addWidget(statusText, 1);
    for (QLabel *label : findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);

    connect(ui->Button1, &QPushButton::clicked, this, guard(this, &TFormweb::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this, guard(this, &TFormweb::Button2Click));
    connect(ui->Button3, &QPushButton::clicked, this, guard(this, &TFormweb::Button3Click));
    connect(ui->Button4, &QPushButton::clicked, this, guard(this, &TFormweb::Button4Click));
    // Enter in an address box loads it, as its "Load" does.
    for (const auto &[edit, button] : {std::pair{ui->Edit1, ui->Button1}, std::pair{ui->Edit2, ui->Button2},
                                       std::pair{ui->Edit3, ui->Button3}, std::pair{ui->Edit4, ui->Button4}})
        connect(edit, &QLineEdit::returnPressed, button, &QPushButton::click);
    connect(WebBrowser1, &WebView::statusTextChange, this, guard(this, &TFormweb::WebBrowser1StatusTextChange));
    connect(WebBrowser1, &WebView::progressChange, this, guard(this, &TFormweb::WebBrowser1ProgressChange));
    connect(WebBrowser1, &WebView::downloadComplete, this, guard(this, &TFormweb::WebBrowser1DownloadComplete));
    // At the design position, kept on the screen; on a screen smaller than
    // the window its content scrolls.
    ScreenFit::placeInReach(this, QPoint(24, 0));
}

TFormweb::~TFormweb()
{
    delete ui;
}

void TFormweb::showEvent(QShowEvent *event)
{
    ModalWindow::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

// Fills the boxes; no page is opened until a "Load" is pressed.
void TFormweb::FormShow()
{
    ui->Edit1->setText(viewerIni->readString(section, QStringLiteral("location")));
    ui->Edit2->setText(viewerIni->readString(section, QStringLiteral("location2")));
    ui->Edit3->setText(viewerIni->readString(section, QStringLiteral("location3")));
    ui->Edit4->setText(viewerIni->readString(section, QStringLiteral("location4")));
}

// The address is stored as typed, also when empty, before it is opened; an
// address that cannot be opened says why in the status line. It is read as
// the custom screen's web panel reads one: "www.example.com" is a web site,
// not a file in the working folder.
void TFormweb::loadBookmark(QLineEdit *edit, const QString &key)
{
    const QString address = edit->text();
    viewerIni->writeString(section, key, address);
    try {
        WebBrowser1->navigate(webPanelTarget(address));
    } catch (const AppError &e) {
        WebBrowser1StatusTextChange(e.message());
    }
}

void TFormweb::Button1Click()
{
    loadBookmark(ui->Edit1, QStringLiteral("location"));
}

void TFormweb::Button2Click()
{
    loadBookmark(ui->Edit2, QStringLiteral("location2"));
}

void TFormweb::Button3Click()
{
    loadBookmark(ui->Edit3, QStringLiteral("location3"));
}

void TFormweb::Button4Click()
{
    loadBookmark(ui->Edit4, QStringLiteral("location4"));
}

// One line: a status text with line breaks would spill out of the bar.
void TFormweb::WebBrowser1StatusTextChange(const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    statusText->setText(line);
}

// A maximum of 0 or less would turn the bar into a busy indicator, and the
// bar ignores a position outside its range rather than keep it inside.
void TFormweb::WebBrowser1ProgressChange(int progress, int maximum)
{
    const int top = std::max(1, maximum);
    ui->ProgressBar1->setMaximum(top);
    ui->ProgressBar1->setValue(std::clamp(progress, 0, top));
}

void TFormweb::WebBrowser1DownloadComplete()
{
    statusText->setText(QStringLiteral("Down load complete"));
}
