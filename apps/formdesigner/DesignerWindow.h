#pragma once
// The form designer's main window: the component palette of the loaded packages, the form
// surface, the Object Inspector, the File menu (New, Open, Save, Save As of form files in the
// text or the binary encoding), the component's context menu of verbs, and F1 help. It is the
// IDesigner of the form: editors call Modified, which marks the title with "*".

#include "PackageLoader.h"

#include <designide/DesignIntf.h>
#include <vcl/FormText.h>

#include <QMainWindow>

#include <memory>
#include <vector>

class QMenu;
class QTabWidget;
class QToolButton;
class TClassInfo;
class TCustomForm;

namespace formdesigner {

class DesignSurface;
class HelpViewer;
class ObjectInspector;

inline constexpr char DesignerTitle[] = "Form Designer";
inline constexpr char FormFilter[] =
    "Form files as text (*.dfm)|*.dfm|Form files in binary (*.dfm)|*.dfm|All files (*)|*";

class DesignerWindow : public QMainWindow, public IDesigner {
public:
    // Packages are the results of loading the registered packages; the palette shows what they
    // registered.
    explicit DesignerWindow(std::vector<TPackageLoadResult> Packages, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    void Modified() override;
    TComponent* GetRoot() const override;

    // Tells the user of the packages that failed to load, in one message.
    void ReportPackageFailures();

    // The File menu's commands. Each answers whether it was carried out.
    bool NewForm();
    bool OpenForm();
    bool OpenFormFile(const String& FileName);
    bool SaveForm();
    bool SaveFormAs();
    bool SaveFormFile(const String& FileName, TFormEncoding Encoding);

    // Chooses the palette component the next click on the form drops (null: none).
    void ChoosePaletteClass(const TClassInfo* ComponentClass);
    // Drops a component of the class at a point of the form, as a click with it chosen does.
    TComponent* DropComponent(const TClassInfo* ComponentClass, QPoint Point);
    // Opens the help of the selected component (or of the form).
    void ShowHelp();
    // Builds the context menu of a component: its editor's verbs.
    std::unique_ptr<QMenu> BuildVerbMenu(TComponent* Component, QWidget* Parent);

    bool IsModified() const { return FModified; }
    const String& GetFileName() const { return FFileName; }
    TFormEncoding GetEncoding() const { return FEncoding; }
    DesignSurface* Surface() const { return FSurface; }
    ObjectInspector* Inspector() const { return FInspector; }
    QTabWidget* Palette() const { return FPalette; }
    HelpViewer* Help() const { return FHelp; }
    // The palette button of a class, or null.
    QToolButton* PaletteButton(const String& ClassName) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildPalette();
    void ReplaceRoot(TCustomForm* Root, const String& FileName, TFormEncoding Encoding);
    void SelectionChanged(TComponent* Component);
    void DeleteSelection();
    void RunEditor(TComponent* Component);
    void KeepSelectionAlive();
    // Asks whether unsaved changes may go; saves them when the user says so.
    bool ConfirmDiscard();
    void UpdateTitle();
    String UniqueName(const TClassInfo* ComponentClass) const;
    template <class F> void Guarded(F Action);

    std::vector<TPackageLoadResult> FPackages;
    std::unique_ptr<TCustomForm> FRoot;
    DesignSurface* FSurface = nullptr;
    ObjectInspector* FInspector = nullptr;
    QTabWidget* FPalette = nullptr;
    HelpViewer* FHelp = nullptr;
    const TClassInfo* FPaletteClass = nullptr;
    String FFileName;
    TFormEncoding FEncoding = TFormEncoding::Text;
    bool FModified = false;
};

// The palette as text, one line per page and component ("Velmora: TmkTreeView").
std::vector<String> PaletteLines();

} // namespace formdesigner
