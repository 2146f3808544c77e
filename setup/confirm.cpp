/*
 * Asks before setup is left: the constructor publishes the dialog as frmConfirm,
 * TfrmMain::Button1Click runs it modally, and the two buttons either close it or close it and end
 * the program through frmMain.
 */
#include "confirm.h"

#include "installer.h"
#include "ui_confirm.h"

#include <QStyle>

TfrmConfirm* frmConfirm = nullptr;

TfrmConfirm::TfrmConfirm(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmConfirm>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    const int iconSize = ui->Image1->width();
    ui->Image1->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(iconSize, iconSize));
    connect(ui->Button1, &QPushButton::clicked, this, &TfrmConfirm::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TfrmConfirm::Button2Click);
    frmConfirm = this;
}

TfrmConfirm::~TfrmConfirm() {
    // Only the dialog still published clears the pointer, so a newer one would stay reachable.
    if (frmConfirm == this)
        frmConfirm = nullptr;
}

void TfrmConfirm::Button1Click() {
    accept();
}

void TfrmConfirm::Button2Click() {
    // Telling the program to end also ends this modal dialog.
    reject();
    if (frmMain != nullptr)
        frmMain->Terminate();
}
