#pragma once

#include "sidewindows/modalwindow.h"

namespace Ui {
class TFormimageview;
}

class QLabel;
class TCompCtrl;

// Two pictures side by side, each chosen from a file, at the places the
// user moved them to; files and places are kept in section "image view".
class TFormimageview : public ModalWindow
{
    Q_OBJECT
public:
    explicit TFormimageview(QWidget *parent = nullptr);
    ~TFormimageview() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closing() override { FormClose(); }

private:
    // Tests reach the window's inner state through this one accessor
    // (tests/support/imageviewaccess.h), not through public members.
    friend struct TFormimageviewTestAccess;

    // --- The layout's controls ---

    Ui::TFormimageview *ui;

    // --- Handlers only the window's own controls and events run ---

    // Every showing: the two stored pictures at their stored places.
    void FormShow();
    // "Select a image file to view" of the first picture.
    void Button1Click();
    // "Select a image file to view" of the second picture.
    void Button2Click();
    // Closing, Escape and the title bar's close alike: keeps the places.
    void FormClose();

    // --- Controls and helpers only the window uses ---

    // Lets the user move the two pictures.
    TCompCtrl *CompCtrl1;

    // The filter of the first picture's dialog; the second's shows all files.
    static const QString openDialog1Filter;

    void choose(QLabel *image, const QString &filter, const QString &key);
};

// Gives an image control the picture and the picture's size, which it keeps
// whatever later asks it to change size.
void loadPicture(QLabel *image, const QString &fileName);
