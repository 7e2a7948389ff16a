/*
 * Drives the custom screen window through its menus, its tag picker, the mouse and the keyboard.
 * It then checks the in-memory tag slots, the labels' captions, sizes and places, and what reaches
 * the settings file. Every test slot except webPanelTarget builds its own Env, so the settings,
 * folders, scripted dialog answers and fake page view start fresh. Answers are queued on
 * env.scripted before the action that opens a dialog, and env.errors collects the reported errors.
 * The window's members are reached through inside(w), and the globals tagSlots, pickerSlot and
 * webAddress are set or read directly.
 */
#include "customscreenenv.h"
#include "customscreen/customstate.h"
#include "customscreen/fonttext.h"
#include "customscreen/taglist.h"
#include "shared/webaddress.h"
#include "platform/colours.h"
#include "platform/picturebox.h"
#include "ui_formcustom2.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QMouseEvent>
#include <QDateTime>
#include <QRegularExpression>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A missing file reads as "<missing>", so a comparison tells an absent file apart from an
    // empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAnswer(int slot, const QByteArray &value)
{
    // The file holds the value the screen shows for a slot. labelTexts writes "12.5" here and
    // expects it between the texts before and after, so the CRLF line ending is written as the
    // screen reads it.
    QFile f(customFolder + QStringLiteral("viewercustomtempout%1.txt").arg(slot));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(value + "\r\n");
}

QAction *itemOf(QMenu *menu, int index)
{
    // The label menus keep a fixed order, as menuTexts checks: 0 font, 1 tag, 2 text before and 3
    // text after. at() expects an index that exists.
    return menu->actions().at(index);
}

QAction *named(TFormcustom2 *w, const char *name)
{
    // A missing action is only warned about and gives null; showItems checks its result with
    // QVERIFY.
    auto *a = w->findChild<QAction *>(QString::fromLatin1(name));
    if (!a)
        qWarning() << "no action" << name;
    return a;
}

// A real click on the list line that reads exactly text.
void clickLine(QListWidget *list, const QString &text)
{
    // Only an exact match counts, so a picker line that carries help text must be passed whole,
    // blanks and dots included.
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    // The item is scrolled into view first, so visualItemRect lies inside the viewport and the
    // click lands on that line rather than off screen.
    list->scrollToItem(found.first());
    const QRect r = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

QString stored(const QString &key)
{
    // The default "<missing>" tells an absent key apart from one stored empty.
    return viewerIni->readString(customViewSection(), key, QStringLiteral("<missing>"));
}
} // namespace

class TestCustomEditing : public QObject
{
    Q_OBJECT
private slots:
    // One click in the picker for slot 3, whose tag was "%old%".
    void picker_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("slot");     // pickerSlot; 0: never set
        QTest::addColumn<QVariant>("answer"); // the report name typed; invalid: Cancel
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("tag");  // slot 3's tag afterwards
        QTest::addColumn<bool>("listOpen");
        // A plain tag line is taken at once, without a question. The line with help text keeps
        // only the tag, "%time%".
        QTest::newRow("tag line") << "%sunrise%" << 3 << QVariant() << false << "%sunrise%" << false;
        QTest::newRow("tag line with help") << "%time% .....................current time" << 3 << QVariant()
                                            << false << "%time%" << false;
        // A heading or an underline clears the slot to an empty tag and also closes the list.
        QTest::newRow("heading") << "US Navy" << 3 << QVariant() << false << "" << false;
        QTest::newRow("underline") << QString(40, '=') << 3 << QVariant() << false << "" << false;
        // A report line asks for a report name and joins it to its tag; the list then closes.
        QTest::newRow("report, OK") << "%metar/report=%NZAA.MET     Insert downloaded METARS or weather reports/warnings."
                                    << 3 << QVariant("NZWN.MET") << true << "%metar/report=%NZWN.MET" << false;
        // Cancel at the report question keeps "%old%" and leaves the list open.
        QTest::newRow("report, Cancel") << "%metar/report=%NZAA.MET     Insert downloaded METARS or weather reports/warnings."
                                        << 3 << QVariant() << true << "%old%" << true;
        // The uncoded report line is taken as its tag alone, without asking for a name.
        QTest::newRow("uncoded report") << "%uncodedmetar/report=%NZAA.MET     Un decoded (raw) only" << 3 << QVariant()
                                        << false << "%uncodedmetar/report=%" << false;
        // With pickerSlot 0 the list is shown directly; the click changes no slot and the list
        // stays open.
        QTest::newRow("no slot chosen") << "%sunrise%" << 0 << QVariant() << false << "%old%" << true;
    }
    void picker()
    {
        QFETCH(QString, line);
        QFETCH(int, slot);
        QFETCH(QVariant, answer);
        QFETCH(bool, asked);
        QFETCH(QString, tag);
        QFETCH(bool, listOpen);
        Env env;
        // Slot 3 starts with a tag, a text before it ("B") and a visible label, so the captions
        // checked below come from a known state.
        env.set("cust tag3 string", "%old%");
        env.set("cust tag3 string before", "B");
        env.set("custtag3 vis", "yes");
        // pickerSlot is a global that outlives each window, so it is reset before opening.
        pickerSlot = 0;
        auto w = env.open();
        // The request file is removed so that a refresh which writes nothing leaves it reading
        // "<missing>".
        QFile::remove(customFolder + "viewercustomtemp3.txt");
        // Item 1 of the label menu is the tag item, which opens the picker for that slot and sets
        // pickerSlot.
        if (slot)
            itemOf(inside(w).labelMenu(slot), 1)->trigger();
        else
            inside(w).ui->ListBoxtags->show();
        QVERIFY(inside(w).ui->ListBoxtags->isVisible());
        if (asked) {
            // The answer is queued before the click because the input box opens inside the click's
            // handler.
            if (answer.isValid())
                env.scripted.answer(answer);
            else
                env.scripted.cancel();
        }
        clickLine(inside(w).ui->ListBoxtags, line);
        // The log holds each prompt shown; only report lines put up exactly one input box.
        QCOMPARE(env.scripted.log(),
                 asked ? QStringList{"inputBox: Please type in the metar to use (e.g NZAA.MET, then press ENTER"}
                       : QStringList());
        // tagSlots is zero-based, so slot 3 is index 2. The memory, the settings and the picker's
        // visibility are all compared.
        QCOMPARE(tagSlots[2].tagText, tag);
        QCOMPARE(stored("cust tag3 string"), tag);
        QCOMPARE(inside(w).ui->ListBoxtags->isVisible(), listOpen);
        QCOMPARE(pickerSlot, qint16(slot));
        // The refresh ran at once: the request holds the tag, the label its caption.
        if (tag.isEmpty()) {
            // A cleared tag empties the caption and sends no request.
            QCOMPARE(inside(w).tagLabel(3)->text(), QString());
            QCOMPARE(fileBytes(customFolder + "viewercustomtemp3.txt"), QByteArray("<missing>"));
        } else if (!(asked && !answer.isValid())) {
            // The caption is the text before, "B", followed by " --- ", since no answer file was
            // written for slot 3. The request file holds the tag with a CRLF ending.
            QCOMPARE(inside(w).tagLabel(3)->text(), QStringLiteral("B --- "));
            QCOMPARE(fileBytes(customFolder + "viewercustomtemp3.txt"), tag.toLatin1() + "\r\n");
        }
        QCOMPARE(env.errors.messages, QStringList());
    }

    // The title placeholder goes to the first title slot without a text before.
    void titlePlaceholder_data()
    {
        QTest::addColumn<QString>("slot2Before");
        QTest::addColumn<int>("placeholderSlot");
        // Slot 2 has no text before, so it takes the placeholder even though the picker was opened
        // for slot 7.
        QTest::newRow("a lower slot takes it") << "" << 2;
        // With "Title" before slot 2, slot 7, the slot the picker was opened for, takes it.
        QTest::newRow("the chosen slot takes it") << "Title" << 7;
    }
    void titlePlaceholder()
    {
        QFETCH(QString, slot2Before);
        QFETCH(int, placeholderSlot);
        Env env;
        env.set("cust tag2 string", "%customscreenownlabelusethistag%");
        env.set("cust tag2 string before", slot2Before);
        auto w = env.open();
        itemOf(inside(w).labelMenu(7), 1)->trigger();
        clickLine(inside(w).ui->ListBoxtags,
                  "%customscreenownlabelusethistag%  Use this tag for a title/description label on the custom screen");
        // The placeholder caption is "temptag" followed by the slot number.
        QCOMPARE(inside(w).tagLabel(placeholderSlot)->text(), QStringLiteral("temptag%1").arg(placeholderSlot));
        const int other = placeholderSlot == 2 ? 7 : 2;
        // The other slot keeps its usual caption: its text before, or nothing for slot 7, followed
        // by " --- ".
        QCOMPARE(inside(w).tagLabel(other)->text(), (other == 2 ? slot2Before : QString()) + " --- ");
        // Its label fits the placeholder, as it fits every caption.
        QCOMPARE(inside(w).tagLabel(placeholderSlot)->width(), inside(w).tagLabel(placeholderSlot)->sizeHint().width());
        // A refresh replaces the placeholder with the normal caption.
        inside(w).customnow();
        QCOMPARE(inside(w).tagLabel(placeholderSlot)->text(),
                 (placeholderSlot == 2 ? slot2Before : QString()) + " --- ");
    }

    void menuTexts_data()
    {
        QTest::addColumn<int>("label");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<bool>>("enabled");
        // The layouts differ in wording: B writes "the" before the text after, and C writes it
        // before both texts.
        const QList<bool> all{true, true, true, true};
        QTest::newRow("layout A") << 1
                                  << QStringList{"Set font type/colour/size", "Set the tag to use",
                                                 "Set label before the tag", "Set label after the tag"}
                                  << all;
        QTest::newRow("layout B") << 15
                                  << QStringList{"Set font type/colour/size", "Set the tag to use",
                                                 "Set label before the tag", "Set the label after the tag"}
                                  << all;
        const QStringList c{"Set font type/colour/size", "Set the tag to use", "Set the label before the tag",
                            "Set the label after the tag"};
        QTest::newRow("layout C") << 16 << c << all;
        // Label 25's menu shows the same items as layout C, while acting on slot 23 as labelTexts
        // and fontItem check.
        QTest::newRow("label 25 carries menu 23") << 25 << c << all;
        // Label 31's menu has all four items, but only the font item is enabled.
        QTest::newRow("layout C, font only") << 31 << c << QList<bool>{true, false, false, false};
        // Label 26 carries a fifth item for typing a tag, and only its font item is enabled.
        QTest::newRow("layout D") << 26 << (QStringList(c) << "Type in the tag to use")
                                  << QList<bool>{true, false, false, false, false};
    }
    void menuTexts()
    {
        QFETCH(int, label);
        QFETCH(QStringList, texts);
        QFETCH(QList<bool>, enabled);
        Env env;
        auto w = env.open();
        QStringList got;
        QList<bool> on;
        for (QAction *a : inside(w).labelMenu(label)->actions()) {
            got << a->text();
            on << a->isEnabled();
        }
        QCOMPARE(got, texts);
        QCOMPARE(on, enabled);
    }

    // Texts before and after the value, for slot 4 through its own menu and
    // for slot 23 through label 25's.
    void labelTexts_data()
    {
        QTest::addColumn<int>("label");
        QTest::addColumn<int>("item"); // 2 before, 3 after
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key"); // stored afterwards
        QTest::addColumn<QString>("error");
        QTest::newRow("before, OK") << 4 << 2 << QVariant("Temp:") << "Temp: 12.5 C" << "Temp:" << "";
        QTest::newRow("after, OK") << 4 << 3 << QVariant("deg") << "old 12.5 deg" << "deg" << "";
        QTest::newRow("before, OK empty") << 4 << 2 << QVariant("") << " 12.5 C" << "" << "";
        // Cancel runs no refresh, so the label keeps its initial caption "Customtag4" and the old
        // stored text.
        QTest::newRow("before, Cancel") << 4 << 2 << QVariant() << "Customtag4" << "old" << "";
        QTest::newRow("after, Cancel") << 4 << 3 << QVariant() << "Customtag4" << "C" << "";
        // A value with a line break is refused with one error, nothing is stored, and the caption
        // is not refreshed.
        QTest::newRow("before, line break") << 4 << 2 << QVariant("a\nb") << "Customtag4" << "old"
                                            << "The value of \"cust tag4 string before\" holds a line break and cannot be written to ";
        QTest::newRow("label 25, before") << 25 << 2 << QVariant("Gust") << "Gust 12.5 C" << "Gust" << "";
    }
    void labelTexts()
    {
        QFETCH(int, label);
        QFETCH(int, item);
        QFETCH(QVariant, answer);
        QFETCH(QString, caption);
        QFETCH(QString, key);
        QFETCH(QString, error);
        Env env;
        // Label 25 acts on slot 23, as in tagItem and fontItem.
        const int slot = label == 25 ? 23 : label;
        const QString tag = QStringLiteral("cust tag%1 string").arg(slot);
        env.set(tag + " before", "old");
        env.set(tag + " after", "C");
        auto w = env.open();
        // The tag comes after the opening, so the caption stays as it was
        // until an item's refresh.
        tagSlots[slot - 1].tagText = "%temp%";
        // The tag was set after opening, so the caption only shows "12.5" once an item's refresh
        // reads this answer file.
        writeAnswer(slot, "12.5");
        // This snapshot of the settings file proves that Cancel and a refused value write nothing
        // at all.
        const QByteArray before = env.settingsBytes();
        if (answer.isValid())
            env.scripted.answer(answer);
        else
            env.scripted.cancel();
        itemOf(inside(w).labelMenu(label), item)->trigger();
        // On OK the caption is rebuilt as text before, value and text after; an empty text before
        // leaves a leading blank.
        QCOMPARE(inside(w).tagLabel(slot)->text(), caption);
        QCOMPARE(stored(tag + (item == 2 ? " before" : " after")), key);
        // Only the before item changes textBefore; after an after item, textBefore is still "old".
        QCOMPARE(tagSlots[slot - 1].textBefore, item == 2 ? key : QStringLiteral("old"));
        if (!answer.isValid() || !error.isEmpty())
            QCOMPARE(env.settingsBytes(), before);
        QCOMPARE(env.errors.messages.size(), error.isEmpty() ? 0 : 1);
        if (!error.isEmpty())
            QVERIFY(env.errors.messages.first().startsWith(error));
        // The label is resized to fit its new caption in every row, including Cancel and the error
        // row.
        QCOMPARE(inside(w).tagLabel(slot)->width(), inside(w).tagLabel(slot)->sizeHint().width());
    }

    // The font item stores font and colour as text that reads back to the
    // same font; Cancel writes nothing.
    void fontItem_data()
    {
        QTest::addColumn<int>("label");
        QTest::addColumn<bool>("ok");
        QTest::newRow("slot 2") << 2 << true;
        QTest::newRow("label 25 acts on slot 23") << 25 << true;
        QTest::newRow("slot 30, font only menu") << 30 << true;
        QTest::newRow("Cancel") << 2 << false;
    }
    void fontItem()
    {
        QFETCH(int, label);
        QFETCH(bool, ok);
        Env env;
        const int slot = label == 25 ? 23 : label;
        const QString key = QStringLiteral("cust tag%1 font value").arg(slot);
        // The chosen font is kept outside the block so the second window can be compared with it
        // after the first has closed.
        std::optional<QFont> chosen;
        {
            auto w = env.open();
            const QFont was = inside(w).tagLabel(slot)->font();
            // A font unlikely to be the label's default, with pixel size, bold and italic set, so
            // each part of the stored text can be checked.
            QFont f(QStringLiteral("DejaVu Serif"));
            f.setPixelSize(20);
            f.setBold(true);
            f.setItalic(true);
            // The font dialog's answer is a list of the font and the colour.
            if (ok)
                env.scripted.answer(QVariantList{f, QColor(255, 0, 0)});
            else
                env.scripted.cancel();
            const QByteArray before = env.settingsBytes();
            // The before snapshot is taken just before the trigger, so Cancel must leave the file
            // byte for byte the same.
            itemOf(inside(w).labelMenu(label), 0)->trigger();
            if (!ok) {
                QCOMPARE(env.settingsBytes(), before);
                QCOMPARE(inside(w).tagLabel(slot)->font(), was);
                return;
            }
            FontDescription read;
            StrToFont(stored(key), read);
            // The colour is stored as an integer with red in the low byte: (255, 0, 0) gives 255,
            // as (0, 0, 128) gives 128 x 65536 = 8388608 in background.
            QCOMPARE(read.colour, 255);
            QVERIFY(read.bold && read.italic && !read.underline);
            QCOMPARE(read.name, QStringLiteral("DejaVu Serif"));
            QCOMPARE(inside(w).tagLabel(slot)->font().pixelSize(), 20);
            QCOMPARE(inside(w).tagLabel(slot)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            // The window's per-slot font description equals what StrToFont reads back from the
            // stored text.
            QCOMPARE(inside(w).FontDialogcusttag[slot - 1].Font, read);
            chosen = inside(w).tagLabel(slot)->font();
            // The next font dialog starts from the chosen font and colour.
            env.scripted.cancel();
            itemOf(inside(w).labelMenu(label), 0)->trigger();
            // The next dialog's log line shows it started from the chosen colour and font.
            QVERIFY(env.scripted.log().last().endsWith(" #ff0000"));
            QVERIFY(env.scripted.log().last().contains("DejaVu Serif"));
            // Closing the window ends this block, and the reopened window below must rebuild the
            // font and colour from the settings alone.
            w->close();
        }
        auto w = env.open();
        QCOMPARE(inside(w).tagLabel(slot)->font(), *chosen);
        QCOMPARE(inside(w).tagLabel(slot)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(env.errors.messages, QStringList());
    }

    // The tag item opens the picker at the label's place, also for label 25
    // (slot 23's, while label 23 is hidden) and after a drag.
    void tagItem()
    {
        Env env;
        // Label 25 is shown while label 23 is not, so the picker's place must come from the hidden
        // slot 23 label.
        env.set("custtag25 vis", "yes");
        env.set("custtag6 vis", "yes");
        auto w = env.open();
        QVERIFY(!inside(w).tagLabel(23)->isVisible());
        itemOf(inside(w).labelMenu(25), 1)->trigger();
        QCOMPARE(pickerSlot, qint16(23));
        QCOMPARE(inside(w).ui->ListBoxtags->pos(), inside(w).tagLabel(23)->pos());
        QVERIFY(inside(w).ui->ListBoxtags->isVisible());
        // The picker always opens at a fixed size of 337 x 425.
        QCOMPARE(inside(w).ui->ListBoxtags->size(), QSize(337, 425));
        QLabel *six = inside(w).tagLabel(6);
        // The press at (2, 2) and the move to (42, 32) drag label 6 by (40, 30).
        QTest::mousePress(six, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseMove(six, QPoint(42, 32));
        QTest::mouseRelease(six, Qt::LeftButton, {}, QPoint(2, 2));
        itemOf(inside(w).labelMenu(6), 1)->trigger();
        QCOMPARE(pickerSlot, qint16(6));
        // The picker opens at label 6's place, (361, 271) plus the drag's (40, 30).
        QCOMPARE(inside(w).ui->ListBoxtags->pos(), QPoint(361 + 40, 271 + 30));
    }

    void showItems_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("item");
        QTest::newRow("label 3") << 3 << "Showcustomtag31";
        // Each label's show item has its own action name, which is why they are given per row.
        QTest::newRow("label 24") << 24 << "Showcustomtag24shadowtext1";
    }
    void showItems()
    {
        QFETCH(int, slot);
        QFETCH(QString, item);
        Env env;
        auto w = env.open();
        QAction *a = named(w.get(), item.toLatin1().constData());
        QVERIFY(a);
        const QString key = QStringLiteral("custtag%1 vis").arg(slot);
        // Each trigger toggles the setting, starting from a hidden label: yes, no and yes again,
        // with the label's visibility following.
        for (const char *expected : {"yes", "no", "yes"}) {
            a->trigger();
            QCOMPARE(stored(key), QString::fromLatin1(expected));
            QCOMPARE(inside(w).tagLabel(slot)->isVisible(), QByteArray(expected) == "yes");
        }
    }

    // Dragging by QTest mouse events: the point pressed stays under the
    // pointer, the release ends the drag, a right release opens the menu.
    void dragging_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("label, left") << "customtag5" << Qt::LeftButton;
        QTest::newRow("label, right") << "customtag5" << Qt::RightButton;
        QTest::newRow("label 30, right") << "Customtag30" << Qt::RightButton;
        QTest::newRow("shadow label") << "customtag24" << Qt::LeftButton;
        QTest::newRow("picture, right") << "Image1" << Qt::RightButton;
        QTest::newRow("web button, left") << "Button1" << Qt::LeftButton;
        QTest::newRow("web button, right") << "Button1" << Qt::RightButton;
    }
    void dragging()
    {
        QFETCH(QString, object);
        QFETCH(Qt::MouseButton, button);
        Env env;
        // Every object the rows drag is made visible before opening, as hidden ones could not be
        // pressed.
        for (const char *k : {"custtag5 vis", "custtag30 vis", "custtag24 vis", "image1 vis", "web vis"})
            env.set(QString::fromLatin1(k), "yes");
        auto w = env.open();
        auto *o = inside(w).ui->canvas->findChild<QWidget *>(object);
        QVERIFY(o && o->isVisible());
        const QPoint start = o->pos();
        // The web panel's place is kept so the check below can show whether it moved along.
        const QPoint web = inside(w).ui->Web->pos();
        // Pressing with either button at (5, 6) starts the drag.
        QTest::mousePress(o, button, {}, QPoint(5, 6));
        QVERIFY(inside(w).dragActive);
        // The desktop's context-menu event, which comes with a right press,
        // neither ends the drag nor opens the screen's menu.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 6), o->mapToGlobal(QPoint(5, 6)));
        // The context-menu event is sent by hand, as the desktop sends one with a right press.
        QApplication::sendEvent(o, &menuEvent);
        QVERIFY(inside(w).dragActive);
        QVERIFY(!inside(w).PopupMenuweb->isVisible());
        QTest::mouseMove(o, QPoint(15, 26));
        // The pointer moved from (5, 6) to (15, 26), so the object moves by the same (10, 20).
        QCOMPARE(o->pos(), start + QPoint(10, 20));
        // The pointer's place is now (5, 6) in the moved object again.
        QTest::mouseMove(o, QPoint(-5, 6));
        // The move to (-5, 6) is relative to the object's new place, so the pointer went back 10
        // and the object lands at start plus (0, 20).
        QCOMPARE(o->pos(), start + QPoint(0, 20));
        // Dragging the web button moves the web panel with it; any other object leaves the panel
        // alone.
        QCOMPARE(inside(w).ui->Web->pos(), object == "Button1" ? web + QPoint(0, 20) : web);
        QTest::mouseRelease(o, button, {}, QPoint(5, 6));
        QVERIFY(!inside(w).dragActive);
        // After the release, moves no longer move the object.
        QTest::mouseMove(o, QPoint(50, 50));
        QCOMPARE(o->pos(), start + QPoint(0, 20));
        // The menu name is taken from the object name: mid(9) turns "customtag5" into 5 and
        // "Customtag30" into 30.
        QMenu *menu = object == "Button1" ? inside(w).PopupMenuweb2
                      : object == "Image1" ? inside(w).PopupMenuimage[0]
                                           : inside(w).labelMenu(object.mid(9).toInt());
        QCOMPARE(menu->isVisible(), button == Qt::RightButton);
        menu->hide();
        // A moved object's place reaches the settings with the layout save.
        w->close();
        // Only label objects are checked, using the "last custtag<n> top" key that the close
        // writes.
        if (object.contains("tag"))
            QCOMPARE(env.number(QStringLiteral("last custtag%1 top").arg(object.mid(9).toInt())), start.y() + 20);
    }

    // Load image: natural size for the load, then a size that sticks; the
    // name stored; Cancel, a failed load and a refused name.
    void loadPicture_data()
    {
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("file"); // in the test folder; empty: Cancel
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("error");
        QTest::newRow("picture 1") << 1 << "a.bmp" << true << true << "";
        QTest::newRow("picture 2") << 2 << "a.bmp" << true << true << "";
        QTest::newRow("picture 3") << 3 << "a.bmp" << true << true << "";
        QTest::newRow("picture 4") << 4 << "a.bmp" << true << true << "";
        QTest::newRow("Cancel") << 2 << "" << false << false << "";
        QTest::newRow("unknown extension") << 2 << "a.png" << false << false << "Unknown picture file extension (.png)";
        QTest::newRow("damaged") << 2 << "broken.bmp" << false << false << "Cannot read picture file";
        QTest::newRow("line feed in the name") << 2 << "two\nlines.bmp" << true << false
                                               << "The value of \"last image2 name\" holds a line break";
    }
    void loadPicture()
    {
        QFETCH(int, picture);
        QFETCH(QString, file);
        QFETCH(bool, loads);
        QFETCH(bool, stored);
        QFETCH(QString, error);
        Env env;
        const QString dir = env.root.path() + "/";
        // The stored picture is an 8 x 8 blue one, and the new file is a 40 x 30 red one, so both
        // the colour and the size show which one is loaded.
        writePicture(dir + "old.bmp", QSize(8, 8), Qt::blue);
        writePicture(dir + "a.bmp", QSize(40, 30), Qt::red);
        writePicture(dir + "two\nlines.bmp", QSize(40, 30), Qt::red);
        // The same bytes under a .png name are refused by extension alone.
        QFile::copy(dir + "a.bmp", dir + "a.png");
        QFile::copy(dir + "a.bmp", dir + "broken.bmp");
        // A copy cut to 40 bytes no longer reads as a picture.
        QFile::resize(dir + "broken.bmp", 40);
        const QString key = QStringLiteral("last image%1 name").arg(picture);
        env.set(key, dir + "old.bmp");
        // The stored size, 100 x 90, is the size a failed load or Cancel must keep.
        env.set(QStringLiteral("last image%1 width").arg(picture), "100");
        env.set(QStringLiteral("last image%1 height").arg(picture), "90");
        auto w = env.open();
        PictureBox *box = inside(w).picture(picture);
        // A picture without a visible key starts hidden, and loading must not show it.
        QVERIFY(!box->isVisible());
        if (file.isEmpty())
            env.scripted.cancel();
        else
            env.scripted.answer(dir + file);
        // The load item for each picture has its own action name, taken by picture number.
        const char *items[] = {"Loadimage1", "Loadimage2", "MenuItem99", "MenuItem102"};
        named(w.get(), items[picture - 1])->trigger();
        // The colour of pixel (0, 0) shows which file the box holds.
        QCOMPARE(box->picture().pixelColor(0, 0), loads ? QColor(Qt::red) : QColor(Qt::blue));
        // A successful load takes the file's own size, 40 x 30.
        QCOMPARE(box->size(), loads ? QSize(40, 30) : QSize(100, 90));
        // A local bool named stored hides the helper, hence ::stored. A name with a line feed
        // loads the picture but is refused, so the old name stays stored.
        QCOMPARE(stored ? dir + file : dir + "old.bmp", ::stored(key));
        // A hidden picture stays hidden; a later size sticks.
        QVERIFY(!box->isVisible());
        // After the load the box is no longer sized automatically, so a width set later stays.
        QVERIFY(!box->autoSize());
        box->setWidth(70);
        QCOMPARE(box->width(), 70);
        if (error.isEmpty())
            QCOMPARE(env.errors.messages, QStringList());
        else
            QVERIFY2(env.errors.messages.size() == 1 && env.errors.messages.first().startsWith(error),
                     qPrintable(env.errors.messages.join('|')));
    }

    void reloadOptions_data()
    {
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        // The yes and no actions have irregular names, so they are given per picture.
        QTest::newRow("1") << 1 << "Yes7" << "No5";
        QTest::newRow("2") << 2 << "Yes8" << "No6";
        QTest::newRow("3") << 3 << "Yes9" << "no9";
        QTest::newRow("4") << 4 << "Yes11" << "No7";
    }
    void reloadOptions()
    {
        QFETCH(int, picture);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        Env env;
        auto w = env.open();
        const QString key = QStringLiteral("update image %1 each").arg(picture);
        named(w.get(), yes.toLatin1().constData())->trigger();
        QCOMPARE(stored(key), QStringLiteral("yes"));
        QVERIFY(inside(w).reloadYes(picture)->isChecked());
        named(w.get(), no.toLatin1().constData())->trigger();
        QCOMPARE(stored(key), QStringLiteral("no"));
        QVERIFY(!inside(w).reloadYes(picture)->isChecked());
    }

    void background()
    {
        Env env;
        // A 300 x 200 picture, so its size can be checked after the load.
        writePicture(env.root.path() + "/back.bmp", QSize(300, 200), Qt::darkGreen);
        auto w = env.open();
        QVERIFY(!inside(w).ui->Imageback->isVisible());
        env.scripted.answer(env.root.path() + "/back.bmp");
        named(w.get(), "Setloadbackgroundimageofthisscreen1")->trigger();
        // The background's name is stored under "custom screenclient", not in the section that
        // stored() reads.
        QCOMPARE(viewerIni->readString("custom screenclient", "custom background"), env.root.path() + "/back.bmp");
        // The background takes the picture's own size but stays hidden until Showbackgroundimage1
        // is triggered.
        QCOMPARE(inside(w).ui->Imageback->size(), QSize(300, 200));
        QVERIFY(!inside(w).ui->Imageback->isVisible());
        named(w.get(), "Showbackgroundimage1")->trigger();
        QVERIFY(inside(w).ui->Imageback->isVisible());

        // Colour: Cancel changes nothing, OK stores the colour integer.
        const QColor was = inside(w).ui->canvas->palette().color(QPalette::Window);
        env.scripted.cancel();
        named(w.get(), "Setbackgroundcolour1")->trigger();
        // Cancel writes no colour key at all.
        QCOMPARE(stored("back colour"), QStringLiteral("<missing>"));
        QCOMPARE(inside(w).ui->canvas->palette().color(QPalette::Window), was);
        env.scripted.answer(QColor(0, 0, 128));
        named(w.get(), "Setbackgroundcolour1")->trigger();
        // The stored integer puts blue in the high byte: 128 x 65536 = 8388608.
        QCOMPARE(stored("back colour"), QStringLiteral("8388608"));
        QCOMPARE(inside(w).ui->canvas->palette().color(QPalette::Window), QColor(0, 0, 128));
        // The dialog starts from the colour it holds.
        env.scripted.cancel();
        named(w.get(), "Setbackgroundcolour1")->trigger();
        // The log line shows the dialog starting from the colour now held.
        QCOMPARE(env.scripted.log().last(), QStringLiteral("colour: #000080"));
        QCOMPARE(env.errors.messages, QStringList());
    }

    void webToggle()
    {
        Env env;
        auto w = env.open();
        // A hidden web panel is sized 0 x 0 rather than hidden, and its button is hidden.
        QCOMPARE(inside(w).ui->Web->size(), QSize(0, 0));
        QAction *show = named(w.get(), "Showwebwindow1");
        show->trigger();
        // Shown, the panel takes 513 x 433 and its button appears.
        QCOMPARE(inside(w).ui->Web->size(), QSize(513, 433));
        QVERIFY(inside(w).ui->Button1->isVisible());
        QCOMPARE(stored("web vis"), QStringLiteral("yes"));
        show->trigger();
        QCOMPARE(inside(w).ui->Web->size(), QSize(0, 0));
        QVERIFY(!inside(w).ui->Button1->isVisible());
        QCOMPARE(stored("web vis"), QStringLiteral("no"));
        // The panel keeps its place, (272, 17), through both toggles.
        QCOMPARE(inside(w).ui->Web->pos(), QPoint(272, 17));
    }

    void webPanelTarget_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("target"); // empty: refused
        // An existing file gives its fully encoded file URL; the blank in "page one.html" becomes
        // %20.
        QTest::newRow("existing file") << "<file>" << "<file url>";
        QTest::newRow("host name") << "www.example.com" << "http://www.example.com";
        QTest::newRow("full address") << "https://example.com/a%20b" << "https://example.com/a%20b";
        // An empty address gives "about:blank" instead of being refused.
        QTest::newRow("empty") << "" << "about:blank";
        // These rows are refused with an AppError whose message contains the address.
        QTest::newRow("unclosed bracket") << "http://[::1" << "";
        QTest::newRow("blank in the host") << "http://exa mple.com" << "";
        QTest::newRow("no host") << "http://" << "";
        QTest::newRow("words") << "a b c" << "";
    }
    void webPanelTarget()
    {
        QFETCH(QString, address);
        QFETCH(QString, target);
        QTemporaryDir dir;
        // The placeholder row is replaced by a real file that is created here, because the target
        // depends on the temporary folder's path.
        if (address == "<file>") {
            address = dir.path() + "/page one.html";
            QFile f(address);
            QVERIFY(f.open(QIODevice::WriteOnly));
            target = QUrl::fromLocalFile(address).toString(QUrl::FullyEncoded);
        }
        if (target.isEmpty()) {
            // The test slot has the same name as the function, hence the :: qualifier.
            try {
                ::webPanelTarget(address);
                QFAIL("accepted");
            } catch (const AppError &e) {
                QVERIFY(e.message().contains(address));
            }
            return;
        }
        QCOMPARE(::webPanelTarget(address), target);
    }

    // The web panel's menu: typed addresses, Cancel, a refused address,
    // a page on disk, remembering and refreshing.
    void webMenu()
    {
        Env env;
        auto w = env.open();
        // webAddress is a global, preset so that it shows whether Cancel or a refused address
        // overwrote it.
        webAddress = "kept";
        env.scripted.cancel();
        named(w.get(), "Loadimagefrominternetyouneedtobealreadyconnected1")->trigger();
        QCOMPARE(webAddress, QStringLiteral("kept"));
        // The page view may not have been made yet, so either no view or one with no navigations
        // passes.
        QVERIFY(!env.web || env.web->navigated.isEmpty());

        env.scripted.answer(QStringLiteral("http://[::1"));
        named(w.get(), "Loadimagefrominternetyouneedtobealreadyconnected1")->trigger();
        QCOMPARE(webAddress, QStringLiteral("kept"));
        // The refused address is reported once, and the kept address and the empty navigation list
        // show that nothing was applied.
        QCOMPARE(env.errors.messages.size(), 1);
        QVERIFY(!env.web || env.web->navigated.isEmpty());

        env.scripted.answer(QStringLiteral("www.example.com"));
        named(w.get(), "Loadimagefrominternetyouneedtobealreadyconnected1")->trigger();
        QCOMPARE(webAddress, QStringLiteral("www.example.com"));
        QVERIFY(env.web);
        // The factory's page view is parented to the Web panel.
        QCOMPARE(env.web->parentWidget(), inside(w).ui->Web);
        QCOMPARE(env.web->navigated, QStringList{"http://www.example.com"});

        const QString page = env.root.path() + "/page.html";
        QFile f(page);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        env.scripted.answer(page);
        named(w.get(), "Loadwebpageonyourharddrive1")->trigger();
        QCOMPARE(webAddress, page);
        // A page on disk is opened as its file URL, and webAddress keeps the plain path.
        QCOMPARE(env.web->navigated.last(), QUrl::fromLocalFile(page).toString());

        named(w.get(), "Refreshloadimage1")->trigger();
        // The refresh navigates again, giving three: the host, the file and the refresh.
        QCOMPARE(env.web->navigated.size(), 3);
        named(w.get(), "Rememberlastviewedimage1")->trigger();
        QCOMPARE(stored("last view web"), page);
        // No2 turns automatic loading off, and the close below writes the state used by the next
        // opening.
        named(w.get(), "No2")->trigger();
        QCOMPARE(stored("web image auto"), QStringLiteral("no"));
        w->close();

        // Auto load off: the next opening opens nothing; on, the remembered page.
        env.web = nullptr;
        // env.web was cleared just before this line, so a page view made by this opening would
        // show up as non-null.
        auto off = env.open();
        QVERIFY(!env.web);
        // With auto load stored as yes, the next opening makes a page view and opens the
        // remembered page in it; both windows stay open.
        env.set("web image auto", "yes");
        auto on = env.open();
        QVERIFY(env.web);
        QCOMPARE(env.web->navigated, QStringList{QUrl::fromLocalFile(page).toString()});
    }

    // Where objects overlap, the later in the stacking order takes the press.
    void stacking_data()
    {
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::newRow("picture 1 over the background") << "Imageback" << "Image1";
        QTest::newRow("picture 2 over picture 1") << "Image1" << "Image2";
        QTest::newRow("label 1 over picture 2") << "Image2" << "customtag1";
        QTest::newRow("picture 3 over label 24") << "customtag24" << "Image3";
        QTest::newRow("label 25 over picture 4") << "Image4" << "Customtag25";
        QTest::newRow("clock over label 27") << "Customtag27" << "clock";
        QTest::newRow("label 28 over the clock") << "clock" << "Customtag28";
        QTest::newRow("web panel over label 35") << "Customtag35" << "Web";
        QTest::newRow("web button over the panel") << "Web" << "Button1";
    }
    void stacking()
    {
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        Env env;
        // Every object in the rows is made visible, since an object that is not visible cannot be
        // found by childAt.
        for (const char *k : {"custtag1 vis", "custtag24 vis", "custtag25 vis", "custtag27 vis", "custtag28 vis",
                              "custtag35 vis", "clock vis", "image1 vis", "image2 vis", "image3 vis", "image4 vis",
                              "imageback vis", "web vis"})
            env.set(QString::fromLatin1(k), "yes");
        // The four pictures and the background get a real file, so each has a size and shows.
        writePicture(env.root.path() + "/p.bmp", QSize(60, 60), Qt::gray);
        for (const char *k : {"last image1 name", "last image2 name", "last image3 name", "last image4 name"})
            env.set(QString::fromLatin1(k), env.root.path() + "/p.bmp");
        // The background key is emptied in the view section and set in "custom screenclient",
        // where background reads it.
        env.set("custom background", "");
        viewerIni->writeString("custom screenclient", "custom background", env.root.path() + "/p.bmp");
        auto w = env.open();
        for (const QString &name : {lower, upper}) {
            auto *o = inside(w).ui->canvas->findChild<QWidget *>(name);
            QVERIFY(o && o->isVisible());
            // Both objects are moved to the same point. Small ones are grown to at least 20 x 10,
            // so (605, 405) lies inside each of them.
            o->move(600, 400);
            if (o->width() < 20 || o->height() < 10)
                o->resize(qMax(o->width(), 20), qMax(o->height(), 10));
        }
        // childAt returns the topmost widget there, which must be the later one in the stacking
        // order.
        QCOMPARE(inside(w).ui->canvas->childAt(605, 405)->objectName(), upper);
    }

    // With the sizeable frame a shown object beyond the visible part brings
    // the scroll bars, and dragging past the edge extends the area; with the
    // fixed frame there are none.
    void scrollBars_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("object");
        QTest::addColumn<bool>("sizeable");
        // Each of the four objects is tried with both the fixed frame (No1) and the sizeable one
        // (Yes1).
        for (const char *object : {"customtag5", "Imageback", "Web", "clock"}) {
            QTest::addRow("No, %s", object) << "No1" << object << false;
            QTest::addRow("Yes, %s", object) << "Yes1" << object << true;
        }
    }
    void scrollBars()
    {
        QFETCH(QString, item);
        QFETCH(QString, object);
        QFETCH(bool, sizeable);
        Env env;
        // The stored setting starts opposite to the item's, so triggering the item always switches
        // the frame.
        env.set("show screen scroll bars", sizeable ? "no" : "yes");
        for (const char *k : {"custtag5 vis", "imageback vis", "web vis", "clock vis"})
            env.set(QString::fromLatin1(k), "yes");
        env.set("last window width", "600");
        env.set("last window height", "400");
        // The far object, and the others within the visible part.
        env.set("last custtag5 left", object == "customtag5" ? "1300" : "10");
        // Only the object under test is placed beyond the 600 x 400 window; the others lie inside
        // it.
        env.set("last custtag5 top", object == "customtag5" ? "950" : "10");
        env.set("last web left", object == "Web" ? "1100" : "20");
        env.set("last web top", object == "Web" ? "700" : "20");
        env.set("last web width", object == "Web" ? "300" : "50");
        env.set("last web height", object == "Web" ? "250" : "50");
        env.set("last clock left", object == "clock" ? "1250" : "30");
        env.set("last clock top", object == "clock" ? "900" : "30");
        env.set("last background width", object == "Imageback" ? "1200" : "100");
        env.set("last background height", object == "Imageback" ? "900" : "100");
        auto w = env.open();
        const QSize size = w->size();
        named(w.get(), item.toLatin1().constData())->trigger();
        // The events are processed so that the scroll area relays itself out before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(stored("show screen scroll bars"), QString::fromLatin1(sizeable ? "yes" : "no"));
        QCOMPARE(inside(w).sizeable(), sizeable);
        // A fixed frame pins the minimum and maximum sizes together.
        QCOMPARE(w->minimumSize() == w->maximumSize(), !sizeable);
        // Switching the frame keeps the window's size.
        QCOMPARE(w->size(), size);
        QScrollBar *across = inside(w).ui->scrollArea->horizontalScrollBar();
        QScrollBar *down = inside(w).ui->scrollArea->verticalScrollBar();
        QCOMPARE(across->isVisible(), sizeable);
        QCOMPARE(down->isVisible(), sizeable);
        if (!sizeable)
            return;
        // The far object can be scrolled into view.
        auto *o = inside(w).ui->canvas->findChild<QWidget *>(object);
        // With both bars at their maximum, the far object's bottom right corner must lie in the
        // visible part, mapped into canvas coordinates.
        QVERIFY(o);
        across->setValue(across->maximum());
        down->setValue(down->maximum());
        const QRect seen(inside(w).ui->canvas->mapFrom(inside(w).ui->scrollArea->viewport(), QPoint(0, 0)),
                         inside(w).ui->scrollArea->viewport()->size());
        QVERIFY2(seen.contains(o->geometry().bottomRight()), qPrintable(QString("%1,%2").arg(across->value()).arg(down->value())));
        // Dragging the label past the edge extends the area.
        QLabel *label = inside(w).tagLabel(5);
        const int before = across->maximum();
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(2, 2));
        // The pointer is moved by 1700 minus the label's x, so with the press at (2, 2) the
        // label's left edge lands at x 1700.
        QTest::mouseMove(label, QPoint(2 + 1700 - label->x(), 2));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(2, 2));
        QCoreApplication::processEvents();
        QCOMPARE(label->x(), 1700);
        // The area grows to cover the label's right edge past the old maximum.
        QVERIFY(across->maximum() > before);
        QVERIFY(across->maximum() >= 1700 + label->width() - inside(w).ui->scrollArea->viewport()->width());
    }

    // Hidden objects and the hidden web panel (0 x 0) do not widen the area.
    void hiddenObjectsDoNotScroll()
    {
        Env env;
        env.set("last window width", "600");
        env.set("last window height", "400");
        // Label 5 and picture 1 are hidden by default, and the web panel is hidden explicitly, so
        // none of them may widen the area despite their far places.
        env.set("last custtag5 left", "1300");
        env.set("last image1 left", "1300");
        env.set("last web left", "1300");
        env.set("web vis", "no");
        auto w = env.open();
        QCoreApplication::processEvents();
        QVERIFY(!inside(w).ui->scrollArea->horizontalScrollBar()->isVisible());
        // Showing picture 1 at x 1300 brings the horizontal bar.
        named(w.get(), "Showcustomimage11")->trigger();
        QCoreApplication::processEvents();
        QVERIFY(inside(w).ui->scrollArea->horizontalScrollBar()->isVisible());
    }

    // The picker from the keyboard: it takes the focus, typing jumps to a
    // tag, arrows move, Enter takes the tag as a click does, and Escape
    // closes the list, not the screen.
    void pickerKeyboard()
    {
        Env env;
        env.set("custtag3 vis", "yes");
        auto w = env.open();
        QListWidget *list = inside(w).ui->ListBoxtags;
        itemOf(inside(w).labelMenu(3), 1)->trigger();
        QVERIFY(list->isVisible());
        // The picker takes the keyboard focus as it opens, so the typed keys below reach it.
        QCOMPARE(QApplication::focusWidget(), list);
        // Typing "sunr" jumps to the first line starting with those letters.
        QTest::keyClicks(list, "sunr");
        QVERIFY2(list->currentItem()->text().startsWith("%sunrise%"), qPrintable(list->currentItem()->text()));
        QTest::keyClick(list, Qt::Key_Down);
        const QString next = list->currentItem()->text();
        QTest::keyClick(list, Qt::Key_Return);
        // Enter takes the tag as a click on that line would, in memory and in the settings, and
        // closes the list.
        QCOMPARE(tagSlots[2].tagText, tagFromLine(next));
        QCOMPARE(stored("cust tag3 string"), tagFromLine(next));
        QVERIFY(!list->isVisible());
        QVERIFY(w->isVisible());

        itemOf(inside(w).labelMenu(3), 1)->trigger();
        QVERIFY(list->isVisible());
        // Escape in the list closes only the list and keeps the tag taken before.
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(!list->isVisible());
        QVERIFY(w->isVisible());
        QCOMPARE(tagSlots[2].tagText, tagFromLine(next));
        // Escape outside the list still closes the screen.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        // Escape sent to the window itself closes the screen.
        QVERIFY(!w->isVisible());
        QCOMPARE(env.errors.messages, QStringList());
    }

    // A double-click followed by a drag: the second press starts the drag.
    void doubleClickThenDrag_data()
    {
        QTest::addColumn<QString>("object");
        QTest::newRow("label") << "customtag5";
        QTest::newRow("picture") << "Image1";
        QTest::newRow("web button") << "Button1";
    }
    void doubleClickThenDrag()
    {
        QFETCH(QString, object);
        Env env;
        for (const char *k : {"custtag5 vis", "image1 vis", "web vis"})
            env.set(QString::fromLatin1(k), "yes");
        auto w = env.open();
        auto *o = inside(w).ui->canvas->findChild<QWidget *>(object);
        QVERIFY(o && o->isVisible());
        const QPoint start = o->pos();
        // The first press and release are the double-click's first half.
        QTest::mousePress(o, Qt::LeftButton, {}, QPoint(5, 6));
        QTest::mouseRelease(o, Qt::LeftButton, {}, QPoint(5, 6));
        // As the desktop sends a double-click: press, release, double-click, moves.
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            // Events are sent directly, so the double-click arrives as its own event after the
            // press and release, as the desktop delivers it.
            QMouseEvent e(type, QPointF(at), o->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, {});
            QApplication::sendEvent(o, &e);
        };
        // The double-click press alone starts the drag.
        send(QEvent::MouseButtonDblClick, QPoint(5, 6), Qt::LeftButton);
        QVERIFY(inside(w).dragActive);
        send(QEvent::MouseMove, QPoint(25, 16), Qt::LeftButton);
        // The move from (5, 6) to (25, 16) moves the object by (20, 10).
        QCOMPARE(o->pos(), start + QPoint(20, 10));
        // A release with no buttons still held ends the drag.
        send(QEvent::MouseButtonRelease, QPoint(5, 6), Qt::NoButton);
        QVERIFY(!inside(w).dragActive);
    }

    // The open dialogs start in the folder of the file they hold; a folder
    // that is not there (a name from Windows) leaves the dialog's own choice.
    void dialogStartFolder_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("key"); // "background": the background's key
        QTest::addColumn<bool>("fromWindows");
        // Each load item is paired with the key that holds its file; "background" stands for the
        // background key in its own section.
        const char *items[][2] = {{"Loadimage1", "last image1 name"},  {"Loadimage2", "last image2 name"},
                                  {"MenuItem99", "last image3 name"},  {"MenuItem102", "last image4 name"},
                                  {"Setloadbackgroundimageofthisscreen1", "background"},
                                  {"Loadwebpageonyourharddrive1", "last view web"}};
        for (const auto &i : items) {
            QTest::addRow("%s", i[0]) << i[0] << i[1] << false;
            QTest::addRow("%s, Windows name", i[0]) << i[0] << i[1] << true;
        }
    }
    void dialogStartFolder()
    {
        QFETCH(QString, item);
        QFETCH(QString, key);
        QFETCH(bool, fromWindows);
        Env env;
        // Auto load is off, so no page is opened while the window opens.
        env.set("web image auto", "no");
        const QString folder = env.root.path() + "/pictures/";
        QVERIFY(QDir().mkpath(folder));
        // A name with Windows separators whose folder does not exist here; no file is written for
        // it.
        const QString file = fromWindows ? QStringLiteral("C:\\\\crvhome\\\\pictures\\\\one.bmp") : folder + "one.bmp";
        if (!fromWindows)
            writePicture(file, QSize(4, 4), Qt::red);
        if (key == "background")
            viewerIni->writeString("custom screenclient", "custom background", file);
        else
            env.set(key, file);
        auto w = env.open();
        env.scripted.cancel();
        named(w.get(), item.toLatin1().constData())->trigger();
        // Cancel leaves the start folder as it was: the stored file's folder, or empty for the
        // Windows name.
        QCOMPARE(env.scripted.lastStartFolder(), fromWindows ? QString() : folder);
        // A file chosen now is where the next dialog starts.
        const QString other = env.root.path() + "/other/";
        QVERIFY(QDir().mkpath(other));
        writePicture(other + "two.bmp", QSize(4, 4), Qt::red);
        env.scripted.answer(other + "two.bmp");
        // Picking a file in another folder, then cancelling the next dialog, shows that the new
        // folder is where the dialog now starts.
        named(w.get(), item.toLatin1().constData())->trigger();
        env.scripted.cancel();
        named(w.get(), item.toLatin1().constData())->trigger();
        QCOMPARE(env.scripted.lastStartFolder(), other);
    }

    // A right click over the web panel's page opens the screen's menu.
    void webPanelMenu()
    {
        Env env;
        env.set("web vis", "yes");
        env.set("last view web", "www.example.com");
        auto w = env.open();
        QVERIFY(env.web);
        // The page view is set to a custom context menu, so its signal is what opens the screen's
        // menu.
        QCOMPARE(env.web->contextMenuPolicy(), Qt::CustomContextMenu);
        emit env.web->customContextMenuRequested(QPoint(10, 10));
        QVERIFY(inside(w).PopupMenuweb->isVisible());
        inside(w).PopupMenuweb->hide();
    }

    // The clock shows the local time in the desktop's long format, with no
    // time zone and nothing left of what set the zone off.
    void clock_data()
    {
        QTest::addColumn<QString>("locale");
        // The locales cover different long time formats, including some that name the zone.
        for (const char *name : {"C", "en_US", "es_ES", "ca_ES", "hr_HR", "fa_IR", "ko_KR", "ja_JP", "de_DE"})
            QTest::newRow(name) << name;
    }
    void clock()
    {
        QFETCH(QString, locale);
        Env env;
        auto w = env.open();
        // The default locale is set only for the timer's update and is put back at once, so later
        // tests see the system locale.
        QLocale::setDefault(QLocale(locale));
        inside(w).Timer2Timer();
        QLocale::setDefault(QLocale::system());
        const QString text = inside(w).ui->clock->text();
        // The zone abbreviation of the current time is what the clock text must not contain.
        const QString zone = QDateTime::currentDateTime().timeZoneAbbreviation();
        QVERIFY2(!text.contains(zone), qPrintable(text));
        // Nothing of what set the zone off may remain: no brackets, no leading blank and no
        // trailing blank or comma.
        QVERIFY2(!text.contains(QRegularExpression("[()\\[\\]]|^\\s|[\\s,]$")), qPrintable(text));
        // The clock label is resized to fit its text.
        QCOMPARE(inside(w).ui->clock->width(), inside(w).ui->clock->sizeHint().width());
    }

    // The hidden memo keeps the last thousand failures, whatever the run's length.
    void errorMemoBounded()
    {
        Env env;
        const QString bad = env.root.path() + "/bad.bmp";
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A file that cannot be read as a picture, stored as picture 1's file.
        f.write("BM not a bitmap");
        f.close();
        env.set("last image1 name", bad);
        // Reloading on each refresh makes every customnow call retry the file and fail.
        env.set("update image 1 each", "yes");
        auto w = env.open();
        // 1100 refreshes give more failures than the memo keeps.
        for (int i = 0; i < 1100; ++i)
            inside(w).customnow();
        // Each failure is one block, and exactly the last 1000 remain.
        QCOMPARE(inside(w).ui->Memoerror->document()->blockCount(), 1000);
        // The last line names the bad file, so the newest failures are the ones kept.
        QVERIFY(inside(w).ui->Memoerror->toPlainText().section('\n', -1).contains("bad.bmp"));
        // These failures go to the memo only, never to the error handler.
        QCOMPARE(env.errors.messages, QStringList());
    }
};

// QTEST_MAIN supplies main and the application object that the windows need.
QTEST_MAIN(TestCustomEditing)
#include "tst_customediting.moc"
