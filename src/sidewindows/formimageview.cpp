#include "sidewindows/formimageview.h"

#include "platform/colours.h"
#include "platform/screenfit.h"
#include "platform/apperror.h"
#include "platform/compctrl.h"
#include "platform/designfont.h"
#include "platform/designstyle.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/numbers.h"
#include "platform/pictureloader.h"
#include "ui_formimageview.h"
#include "shared/viewerstate.h"

#include <QFileInfo>
#include <QPixmap>
#include <QShowEvent>

namespace {
const QString section = QStringLiteral("image view");
} // namespace

// The design's filter offered png, which no decoder here reads: the filter
// offers only what loads.
const QString TFormimageview::openDialog1Filter = PictureLoader::dialogFilter();

void loadPicture(QLabel *image, const QString &fileName)
{
    const QImage picture = PictureLoader::load(fileName);
    image->setPixmap(QPixmap::fromImage(picture));
    image->setFixedSize(picture.size());
}

TFormimageview::TFormimageview(QWidget *parent)
    : ModalWindow(parent)
    , ui(new Ui::TFormimageview)
{
    ui->setupUi(this);
    // A dark desktop reaches our dialogs, not the colours and style this
    // window was designed in: its texts would turn light on the faces it
    // paints itself, or stay black on a dark style's faces.
    setPalette(designPalette());
    useDesignStyle(this);
    useDesignFont(this, QStringLiteral("MS Sans Serif"));
    setFixedSize(size());
    // Without a picture a control shows nothing and keeps its design size.
    for (QLabel *image : {ui->Image1, ui->Image2})
        image->setFixedSize(image->size());
    // Shift moves a picture, F12 brings it to the front; Ctrl changes no
    // size, since each picture keeps its own.
    CompCtrl1 = new TCompCtrl(this);
    CompCtrl1->setEnableMove(true);
    CompCtrl1->setEnableSize(true);
    CompCtrl1->setEnableFront(true);
    connect(ui->Button1, &QPushButton::clicked, this, guard(this, &TFormimageview::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this, guard(this, &TFormimageview::Button2Click));
    // At the design position, kept on the screen; on a screen smaller than
    // the window its content scrolls.
    ScreenFit::placeInReach(this, QPoint(37, 41));
}

TFormimageview::~TFormimageview()
{
    delete ui;
}

void TFormimageview::showEvent(QShowEvent *event)
{
    ModalWindow::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

// A stored picture that is gone is skipped; one that fails to load, or a
// position that is not a number, ends the steps with its message. A stored
// position is kept within reach of the screen: a hand-edited 2000000000
// would put the picture where no Shift-drag can bring it back.
void TFormimageview::FormShow()
{
    const QString location = viewerIni->readString(section, QStringLiteral("location"));
    if (!location.isEmpty() && QFileInfo(location).isFile())
        loadPicture(ui->Image1, location);
    const QString location2 = viewerIni->readString(section, QStringLiteral("location2"));
    if (!location2.isEmpty() && QFileInfo(location2).isFile())
        loadPicture(ui->Image2, location2);
    const QString x1 = viewerIni->readString(section, QStringLiteral("last x1"));
    if (!x1.isEmpty())
        ui->Image1->move(ScreenFit::boundedPosition(QPoint(strToInt(x1), ui->Image1->y())));
    const QString y1 = viewerIni->readString(section, QStringLiteral("last y1"));
    if (!y1.isEmpty())
        ui->Image1->move(ScreenFit::boundedPosition(QPoint(ui->Image1->x(), strToInt(y1))));
    const QString x2 = viewerIni->readString(section, QStringLiteral("last x2"));
    if (!x2.isEmpty())
        ui->Image2->move(ScreenFit::boundedPosition(QPoint(strToInt(x2), ui->Image2->y())));
    const QString y2 = viewerIni->readString(section, QStringLiteral("last y2"));
    if (!y2.isEmpty())
        ui->Image2->move(ScreenFit::boundedPosition(QPoint(ui->Image2->x(), strToInt(y2))));
}

// The name is stored only once its picture has loaded.
void TFormimageview::choose(QLabel *image, const QString &filter, const QString &key)
{
    const std::optional<QString> file =
        dialogs().openFile(this, QStringLiteral("Select a image file to view"), QString(), filter);
    if (!file)
        return;
    loadPicture(image, *file);
    viewerIni->writeString(section, key, *file);
}

void TFormimageview::Button1Click()
{
    choose(ui->Image1, openDialog1Filter, QStringLiteral("location"));
}

void TFormimageview::Button2Click()
{
    choose(ui->Image2, QString(), QStringLiteral("location2"));
}

void TFormimageview::FormClose()
{
    IniFile::Batch batch(*viewerIni);
    viewerIni->writeInteger(section, QStringLiteral("last x1"), ui->Image1->x());
    viewerIni->writeInteger(section, QStringLiteral("last y1"), ui->Image1->y());
    viewerIni->writeInteger(section, QStringLiteral("last x2"), ui->Image2->x());
    viewerIni->writeInteger(section, QStringLiteral("last y2"), ui->Image2->y());
    batch.commit();
}
