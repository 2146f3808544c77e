/*
 * Moves the wizard from page to page in the buttons' click slots and leaves the actual setup work
 * to TSetupActions. The constructor wires the buttons, publishes frmMain and calls FormCreate,
 * which ticks the detected versions and reads the folders that later steps use. From the summary
 * on Tab4 the path splits: uninstalling runs at once, while installing passes through Tab5 first.
 * Both runs go through RunAndShowResults, which keeps the result lines in FResults. Terminate can
 * come as early as the constructor, so IsTerminated has to be asked before the window is shown.
 */
#include "installer.h"

#include "SetupActions.h"
#include "confirm.h"
#include "ui_installer.h"

#include <base/Exceptions.h>
#include <vcl/Dialogs.h>
#include <vcl/FolderDialog.h>
#include <win/WinFiles.h>

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TfrmMain* frmMain = nullptr;

namespace {

// The hidden tabs of the page control take no room, so the window is this much shorter than
// designed.
constexpr int HiddenTabsHeight = 20;

constexpr char NoVersionMessage[] = "Cannot detect Delphi 4/5/6/7 installed.\n\rSetup will close.";
constexpr char NoChoiceMessage[] = "You must select at least one component version.";
constexpr char DestinationMessage[] = "Cannot create destination folder.";

QString ToQt(const String& text) {
    return QString::fromLocal8Bit(text.c_str());
}
String FromQt(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

// The welcome page's picture: the product's name on a band of colour.
QPixmap WelcomePicture(QSize size) {
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0, QColor(0x1d, 0x3f, 0x8c));
    band.setColorAt(1, QColor(0x5a, 0xa0, 0xe6));
    painter.fillRect(picture.rect(), band);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 4);
    painter.setFont(font);
    // The origin moves to the picture's centre and the axes turn a quarter left, so the text reads
    // upwards. The text's rectangle therefore has width and height exchanged: for a picture of 100
    // by 300 it starts at (-150, -50) and is 300 wide and 100 high, which covers the whole picture
    // once turned.
    painter.translate(size.width() / 2, size.height() / 2);
    painter.rotate(-90);
    painter.drawText(QRect(-size.height() / 2, -size.width() / 2, size.height(), size.width()),
                     Qt::AlignCenter, QStringLiteral("Velmora mkTreeView"));
    return picture;
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfrmMain>()),
      FFolderDialog(std::make_unique<TPBFolderDialog>(nullptr)) {
    ui->setupUi(this);
    // A dialog border without border icons: the wizard is left only through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FFolderDialog->SetFlags(TBrowseInfoFlags{ShowPath});
    FFolderDialog->SetLabelCaption("Destination Folder");
    ui->Image1->setPixmap(WelcomePicture(ui->Image1->size()));
    // The summary is a read-only memo in the colour of a button's face.
    QPalette summary = ui->memChoice->palette();
    summary.setColor(QPalette::Base, summary.color(QPalette::Button));
    ui->memChoice->setPalette(summary);
    connect(ui->Button1, &QPushButton::clicked, this, &TfrmMain::Button1Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TfrmMain::Button1Click);
    connect(ui->Button6, &QPushButton::clicked, this, &TfrmMain::Button1Click);
    connect(ui->Button10, &QPushButton::clicked, this, &TfrmMain::Button1Click);
    connect(ui->Button15, &QPushButton::clicked, this, &TfrmMain::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TfrmMain::Button2Click);
    connect(ui->Button7, &QPushButton::clicked, this, &TfrmMain::Button2Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TfrmMain::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &TfrmMain::Button5Click);
    connect(ui->Button13, &QPushButton::clicked, this, &TfrmMain::Button13Click);
    connect(ui->Button14, &QPushButton::clicked, this, &TfrmMain::Button14Click);
    connect(ui->Button8, &QPushButton::clicked, this, &TfrmMain::Button8Click);
    connect(ui->Button9, &QPushButton::clicked, this, &TfrmMain::Button9Click);
    connect(ui->Button11, &QPushButton::clicked, this, &TfrmMain::Button11Click);
    connect(ui->Button12, &QPushButton::clicked, this, &TfrmMain::Button12Click);
    frmMain = this;
    // Comes last because it needs the controls and may already call Terminate. Nothing is
    // connected to terminated() at that point, which is why main looks at IsTerminated instead.
    FormCreate();
}

TfrmMain::~TfrmMain() {
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::FormCreate() {
    setFixedSize(width(), height() - HiddenTabsHeight);
    // The window already has its reduced height here, so the page control is fitted to the
    // shortened window.
    ui->Page->resize(width(), height());
    ui->labResult1->clear();
    for (QCheckBox* box : {ui->ckD4, ui->ckD5, ui->ckD6, ui->ckD7}) {
        box->setEnabled(false);
        box->setChecked(false);
    }
    // The order matters: version N is found at index N - FirstDelphiVersion, so Delphi 6 is at
    // index 2. DetectVersions must give only versions that have a box here.
    QCheckBox* const boxes[] = {ui->ckD4, ui->ckD5, ui->ckD6, ui->ckD7};
    std::vector<int> detected;
    try {
        detected = TSetupActions::DetectVersions();
    } catch (const std::exception& error) {
        // A registry file that cannot be read is reported instead of ending the program
        // without a word; nothing can be detected then.
        MessageDlg(error.what(), mtError, TMsgDlgButtons{mbOK});
    }
    for (int N : detected) {
        boxes[N - FirstDelphiVersion]->setEnabled(true);
        boxes[N - FirstDelphiVersion]->setChecked(true);
    }
    // Only detected versions were ticked above, so an empty list means that none was found. After
    // a registry error this message follows the error's own.
    if (TickedVersions().empty()) {
        MessageDlg(NoVersionMessage, mtError, TMsgDlgButtons{mbOK});
        Terminate();
        return;
    }
    FWindowsFolder = TSetupActions::ReadWindowsFolder();
    FSystemFolder = TSetupActions::ReadSystemFolder();
    // Derived from the Windows folder, so that has to be read first.
    ui->labDes->setText(ToQt(TSetupActions::DefaultDestination(FWindowsFolder)));
    ShowPage(ui->Tab1);
}

void TfrmMain::Terminate() {
    // Set before the window closes and the signal goes out, so that whoever reacts to either
    // already finds IsTerminated() true.
    FTerminated = true;
    close();
    emit terminated();
}

void TfrmMain::ShowPage(QWidget* page) {
    ui->Page->setCurrentWidget(page);
}

std::vector<int> TfrmMain::TickedVersions() const {
    std::vector<int> versions;
    const QCheckBox* const boxes[] = {ui->ckD4, ui->ckD5, ui->ckD6, ui->ckD7};
    // Counting upwards gives the versions in ascending order: boxes 5 and 7 ticked give {5, 7}.
    // Boxes of versions not detected stay disabled and unticked, so they do not appear.
    for (int N = FirstDelphiVersion; N <= LastDelphiVersion; ++N)
        if (boxes[N - FirstDelphiVersion]->isChecked())
            versions.push_back(N);
    return versions;
}

String TfrmMain::Destination() const {
    return FromQt(ui->labDes->text());
}

void TfrmMain::AppendResults(const String& lines) {
    // Replaces the stored text rather than adding to it, so the caller must pass the earlier lines
    // too; RunAndShowResults does so by starting from a copy of FResults.
    FResults = lines;
    // The label's caption keeps the result lines as they were written, each ended by a line feed
    // and a carriage return; on the screen a carriage return after a line feed would only show
    // as a blank at the start of the next line.
    ui->labResult1->setProperty(ResultCaptionProperty, ToQt(FResults));
    ui->labResult1->setText(ToQt(FResults).remove(QLatin1Char('\r')));
}

void TfrmMain::RunAndShowResults(const std::function<void(String& results)>& run) {
    // Declared outside the try block and filled by reference, so the lines written before an
    // exception are still there for the handler.
    String results = FResults;
    try {
        run(results);
    } catch (const std::exception& error) {
        // The run ends here: what was done stays done, its result lines are shown, and the
        // wizard stays on its page.
        AppendResults(results);
        MessageDlg(error.what(), mtError, TMsgDlgButtons{mbOK});
        return;
    }
    AppendResults(results);
    ShowPage(ui->Tab6);
}

void TfrmMain::SplitPath(const String& text, std::vector<String>& list) {
    TSetupActions::SplitPath(text, list);
}

void TfrmMain::InstallVersion(int N) {
    // The actions object is made anew for each call, here and in the next two methods, so it takes
    // the destination the label shows at that moment.
    TSetupActions(Destination(), FSystemFolder).InstallVersion(N);
}

void TfrmMain::UninstallVersion(int N) {
    TSetupActions(Destination(), FSystemFolder).UninstallVersion(N);
}

void TfrmMain::RegisterHelpFiles(int N) {
    TSetupActions(Destination(), FSystemFolder).RegisterHelpFiles(N);
}

void TfrmMain::Button1Click() {
    // The dialog is made after the main window, so the pointer is null during start-up. The result
    // of exec() is not needed: "Exit Setup" has called Terminate itself by the time it returns.
    if (frmConfirm != nullptr)
        frmConfirm->exec();
}

void TfrmMain::Button2Click() {
    ShowPage(ui->Tab2);
}

void TfrmMain::Button4Click() {
    ShowPage(ui->Tab3);
}

void TfrmMain::Button5Click() {
    const std::vector<int> versions = TickedVersions();
    // Checked before the summary is cleared, so a refusal changes neither the summary nor the
    // page.
    if (versions.empty()) {
        MessageDlg(NoChoiceMessage, mtWarning, TMsgDlgButtons{mbOK});
        return;
    }
    // The user can go back and come here again with other choices; without clearing, the new lines
    // would follow the old ones.
    ui->memChoice->clear();
    const bool uninstall = ui->rbUn->isChecked();
    for (int N : versions) {
        const QString version = QString::number(N);
        ui->memChoice->appendPlainText(uninstall
                                           ? "Uninstall mkTreeView Control for Delphi " + version
                                           : "Install mkTreeView Control for Delphi " + version);
    }
    ShowPage(ui->Tab4);
}

void TfrmMain::Button13Click() {
    ShowPage(ui->Tab3);
}

void TfrmMain::Button14Click() {
    if (!ui->rbUn->isChecked()) {
        ShowPage(ui->Tab5);
        return;
    }
    TSetupActions actions(Destination(), FSystemFolder);
    // The lambda may hold actions by reference because the run is over before RunAndShowResults
    // returns.
    RunAndShowResults(
        [&actions, this](String& results) { actions.UninstallRun(TickedVersions(), results); });
}

void TfrmMain::Button8Click() {
    ShowPage(ui->Tab4);
}

void TfrmMain::Button9Click() {
    TSetupActions actions(Destination(), FSystemFolder);
    // The folder must exist before anything is installed. Failing here ends the program, unlike an
    // error during the run, which leaves the wizard open.
    if (!actions.MakeDestination()) {
        MessageDlg(DestinationMessage, mtError, TMsgDlgButtons{mbOK});
        Terminate();
        return;
    }
    RunAndShowResults(
        [&actions, this](String& results) { actions.InstallRun(TickedVersions(), results); });
}

void TfrmMain::Button11Click() {
    Terminate();
}

void TfrmMain::Button12Click() {
    FFolderDialog->SetFolder(Destination());
    // A cancelled dialog leaves the label, and with it the destination, as it was.
    if (FFolderDialog->Execute())
        ui->labDes->setText(ToQt(FFolderDialog->GetFolder()));
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
    // The page's default button answers Enter, as a dialog's does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Only the current page is searched, as a default button on a hidden page must not answer.
        // The loop ends with the first click, which may already have switched the page.
        for (QPushButton* button : ui->Page->currentWidget()->findChildren<QPushButton*>()) {
            if (button->isDefault()) {
                button->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void TfrmMain::showEvent(QShowEvent* event) {
    // Subtracting the window's own centre turns the screen's centre into a top-left corner: on a
    // free area of 1920 by 1040 at the origin, a window of 500 by 360 moves to (959 - 249, 519 -
    // 179) = (710, 340).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QWidget::showEvent(event);
}
