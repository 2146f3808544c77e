#pragma once
// The dialog that asks before setup is left early: "Resume" goes back to the wizard's page,
// "Exit Setup" ends the program.

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmConfirm;
}

class TfrmConfirm : public QDialog {
    Q_OBJECT

public:
    explicit TfrmConfirm(QWidget* parent = nullptr);
    ~TfrmConfirm() override;

public slots:
    void Button1Click();
    void Button2Click();

private:
    std::unique_ptr<Ui::TfrmConfirm> ui;
};

extern TfrmConfirm* frmConfirm;
