#pragma once
// The setup wizard's main window: six pages switched only by their buttons, the detection of the
// Delphi versions at start, the summary of the choices, and the install and uninstall runs. The
// user's choices live only in the controls (the version check boxes, the install/uninstall radio
// buttons and the destination label), which every step reads.

#include <base/Types.h>

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class TfrmMain;
}
class QPushButton;
class TPBFolderDialog;

// The dynamic property of labResult1 that holds its caption exactly as the result lines were
// written; the text shown differs only in leaving out the carriage returns.
inline constexpr char ResultCaptionProperty[] = "caption";

class TfrmMain : public QWidget {
    Q_OBJECT

public:
    // Runs FormCreate: when no version is detected it shows its message and the program ends
    // (IsTerminated) without the wizard being shown.
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The program has been told to end ("Exit Setup", "Finish", a start-up or destination
    // failure); the window is closed.
    bool IsTerminated() const { return FTerminated; }
    void Terminate();

    // The Windows folder and its system folder, read at start.
    const String& WindowsFolder() const { return FWindowsFolder; }
    const String& SystemFolder() const { return FSystemFolder; }

    void SplitPath(const String& text, std::vector<String>& list);
    void InstallVersion(int N);
    void UninstallVersion(int N);
    void RegisterHelpFiles(int N);

    TPBFolderDialog* pbFolderDialog() const { return FFolderDialog.get(); }

public slots:
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Button5Click();
    void Button8Click();
    void Button9Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void Button14Click();

signals:
    void terminated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void ShowPage(QWidget* page);
    std::vector<int> TickedVersions() const;
    String Destination() const;
    void AppendResults(const String& lines);
    // Runs an install or uninstall run, then shows its result lines on the last page; an error
    // shows its message and leaves the wizard on its page.
    void RunAndShowResults(const std::function<void(String& results)>& run);

    std::unique_ptr<Ui::TfrmMain> ui;
    std::unique_ptr<TPBFolderDialog> FFolderDialog;
    String FWindowsFolder;
    String FSystemFolder;
    String FResults;
    bool FTerminated = false;
};

extern TfrmMain* frmMain;
