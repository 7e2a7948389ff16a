#pragma once

#include "modalwindow.h"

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

    Ui::TFormimageview *ui;
    TCompCtrl *CompCtrl1;

    void FormShow();
    void Button1Click();
    void Button2Click();
    void FormClose();

    // The filter of the first picture's dialog; the second's shows all files.
    static const QString openDialog1Filter;

protected:
    void showEvent(QShowEvent *event) override;
    void closing() override { FormClose(); }

private:
    void choose(QLabel *image, const QString &filter, const QString &key);
};

// Gives an image control the picture and the picture's size, which it keeps
// whatever later asks it to change size.
void loadPicture(QLabel *image, const QString &fileName);
