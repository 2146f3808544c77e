// The design-time package as a form designer meets it: the built mkTreeLib70.bpl is loaded with
// dlopen and its exported Register is called inside a package scope; everything after that goes
// through what the package registered (the palette, the class registry, the property and
// component editors). The program links the run-time package mkTreeStd70.bpl, which the design
// package needs too, so the process holds one copy of the component and one of the platform.
// Dialogs are answered by script: the standard dialogs through the dialog display, the items
// editor and the about box (Qt dialogs) through their named widgets once they run modally.

#include "../ModalScript.h"

#include <mkTreeView/NodeInfo.h>
#include <mkTreeView/mkTreeView.h>

#include <designide/DesignRegistry.h>
#include <gfx/BitmapResources.h>
#include <qtbackend/QtDialogDisplay.h>
#include <vcl/Application.h>
#include <vcl/Dialogs.h>
#include <vcl/Form.h>
#include <vcl/PropInfo.h>

#include <Raises.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// Ties three steps together: the scope opened around Register, the later UnregisterPackage and the
// filter in OfPackage all go by this one string.
const char PackageName[] = "mkTreeLib70";
// Kept so that ReloadPackage can close the library it came from.
void* PackageHandle = nullptr;

// Loads the package and calls its Register, as the form designer does.
void LoadPackage() {
    // RTLD_NOW resolves the functions the package needs at once, so a missing one fails here and
    // not in the middle of a test. RTLD_LOCAL keeps the package's symbols out of the global
    // lookup, so Register is fetched through the handle.
    PackageHandle = dlopen(MKTREE_DESIGN_PACKAGE, RTLD_NOW | RTLD_LOCAL);
    // The fatal assertion returns from the function, so a null handle never reaches dlsym.
    ASSERT_NE(PackageHandle, nullptr) << dlerror();
    auto* registerProc = reinterpret_cast<void (*)()>(dlsym(PackageHandle, "Register"));
    ASSERT_NE(registerProc, nullptr) << dlerror();
    // Must be open while Register runs: what is registered in the meantime is filed under this
    // name, which is how OfPackage finds it. It closes when the function returns.
    designide::TPackageScope scope(PackageName);
    registerProc();
}

// Takes the registrations out first, while the library's code is still mapped, then closes it and
// loads it afresh. Callers must not hold an editor from the package across this call, since its
// code goes away with the library.
void ReloadPackage() {
    designide::UnregisterPackage(PackageName);
    dlclose(PackageHandle);
    LoadPackage();
}

// The package is loaded once, before any test runs and after the shared main() has made the
// application; a package that fails to load fails the whole program.
class PackageEnvironment : public ::testing::Environment {
public:
    void SetUp() override { LoadPackage(); }
};
::testing::Environment* const Package = ::testing::AddGlobalTestEnvironment(new PackageEnvironment);

} // namespace

namespace {

namespace fs = std::filesystem;

// Pairs of a label and a pattern, separated by bars: two pairs for loading, three for saving,
// where text files are offered as well. The tests compare the whole string, so order and spelling
// count.
const char LoadFilter[] = "mkTreeView files (*.mkt)|*.mkt|All Files (*.*)|*.*";
const char SaveFilter[] =
    "mkTreeView files (*.mkt)|*.mkt|Text files (*.txt)|*.txt|All Files (*.*)|*.*";

// Stands in for the form designer and counts how often an editor reports a change. The root form
// is not owned here; the fixture deletes it.
class TDesignerSpy : public IDesigner {
public:
    explicit TDesignerSpy(TComponent* Root) : FRoot(Root) {}
    int Modifications = 0;
    void Modified() override { ++Modifications; }
    TComponent* GetRoot() const override { return FRoot; }

private:
    TComponent* FRoot;
};

// One file dialog as it was asked.
struct TAskedDialog {
    // Serves twice: as the record of a dialog that was asked, and as the expected settings in the
    // rows of the load and save test.
    bool Save;
    String Filter;
    String DefaultExt;
    TOpenOptions Options;
    String InitialDir;
};

// Answers the open and save dialogs from a script: each answer is the file name to choose, an
// empty one cancels. Records the dialogs asked.
class TScriptedFileDialogs : public IDialogDisplay {
public:
    // Puts itself in place for its own lifetime and hands back to the display it found, so
    // instances must end in the reverse order of their making.
    TScriptedFileDialogs() : FPrevious(GetDialogDisplay()) { SetDialogDisplay(this); }
    ~TScriptedFileDialogs() override { SetDialogDisplay(FPrevious); }
    std::deque<String> Answers;
    std::vector<TAskedDialog> Asked;

    bool ExecuteFont(TFontDialog&) override { return false; }
    bool ExecuteColor(TColorDialog&) override { return false; }
    bool ExecuteFile(TOpenDialog& D) override {
        // Recorded before the answer is applied, so the entry shows what the caller set up and not
        // the chosen file.
        Asked.push_back({D.IsSaveDialog(), D.GetFilter(), D.GetDefaultExt(), D.GetOptions(),
                         D.GetInitialDir()});
        // A script that has run out counts as a cancel, so an unexpected dialog is recorded and
        // refused instead of waiting for a user.
        const String answer = Answers.empty() ? String() : Answers.front();
        if (!Answers.empty())
            Answers.pop_front();
        if (answer.empty())
            return false;
        D.SetFileName(answer);
        return true;
    }

private:
    IDialogDisplay* FPrevious;
};

// Records what the shell is asked to open.
class TRecordingShell : public IDialogBackend {
public:
    // Unlike the file dialogs above, no predecessor is kept: the destructor sets the backend to
    // null, so two of these must not overlap.
    TRecordingShell() { SetDialogBackend(this); }
    ~TRecordingShell() override { SetDialogBackend(nullptr); }
    std::vector<String> Opened;
    TModalResult MessageBox(const String&, const String&, TMsgDlgType, TMsgDlgButtons) override {
        return mrOk;
    }
    bool BrowseForFolder(const String&, String&, bool) override { return false; }
    bool OpenDocument(const String& Target) override {
        Opened.push_back(Target);
        return true;
    }
};

// The items editor: adds one node ("Add New Item") and leaves with OK, or leaves with Cancel.
void AddNodeAndOk(QDialog& Editor) {
    Click(Editor, "Button1");
    Click(Editor, "OKButton");
}
// Adds a node before leaving, so that an unchanged tree afterwards proves that Cancel throws the
// edit away.
void CancelEditor(QDialog& Editor) {
    Click(Editor, "Button1");
    Click(Editor, "SpeedButton9");
}

// Gives each test a new shown form with a tree of the shape "A(A1),B", a designer that counts
// changes, and an empty pair of folders. The package itself stays loaded from test to test, so
// what it keeps for itself is not reset here.
class DesignPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 400, 300);
        Designer = std::make_unique<TDesignerSpy>(Form);
        // The tree is made through the class registry, as a designer would make it from a class
        // name, and not with new.
        const TClassInfo* info = FindClass("TmkTreeView");
        ASSERT_NE(info->Factory(), nullptr);
        // Factory() gives a pointer to something callable, hence the extra dereference. The form
        // is passed as the owner, so TearDown deletes just the form.
        Tree = dynamic_cast<TmkTreeView*>((*info->Factory())(Form));
        ASSERT_NE(Tree, nullptr);
        Tree->SetBounds(10, 10, 200, 200);
        Tree->SetParent(Form);
        Form->Show();
        Items = Tree->GetItems();
        TmkTreeViewNode* a = Items->AddChild(nullptr, "A");
        Items->AddChild(a, "A1");
        Items->AddChild(nullptr, "B");
        // The process id keeps programs running at the same time out of each other's files.
        Folder = fs::temp_directory_path() / ("mktree-package-test-" + std::to_string(getpid()));
        fs::create_directories(Folder / "load");
        fs::create_directories(Folder / "save");
    }
    void TearDown() override {
        delete Form;
        fs::remove_all(Folder);
    }

    // Makes a new editor on each call. A test that needs several verbs on the same editor must
    // hold on to the result.
    std::unique_ptr<TComponentEditor> ComponentEditor() {
        return designide::GetComponentEditor(Tree, Designer.get());
    }
    // The property is looked up on the component's own class, and the registry then picks the
    // editor for it, so this tests the registration as well as the editor.
    std::unique_ptr<TPropertyEditor> ItemsEditor(TPersistent* Component) {
        const TPropInfo* prop = FindClassInfo(Component)->FindProperty("Items");
        return designide::FindPropertyEditor(Designer.get(), {Component}, prop);
    }
    // A trailing slash in Sub survives the join, which matters where the result is compared with a
    // dialog's initial folder.
    String Path(const char* Sub) const { return (Folder / Sub).string(); }

    // The shape of the tree: "A(A1),B".
    static std::string Shape(TmkTreeViewNode* First) {
        std::string s;
        for (TmkTreeViewNode* n = First; n != nullptr; n = n->GetNextSibling()) {
            // For A with child A1, then B: "A", then "(A1)", then ",B". A last node without text
            // still adds its comma, so "A(A1),B," means that an unnamed node follows B.
            s += (s.empty() ? "" : ",") + n->GetText();
            if (n->GetCount() > 0)
                s += '(' + Shape(n->GetFirstChild()) + ')';
        }
        return s;
    }
    std::string Shape() const { return Shape(Items->GetFirstNode()); }

    // The form is deleted in TearDown; Tree and Items are bare pointers to objects that live and
    // die with it.
    TForm* Form = nullptr;
    TmkTreeView* Tree = nullptr;
    TmkTreeViewNodes* Items = nullptr;
    std::unique_ptr<TDesignerSpy> Designer;
    fs::path Folder;
};

// Keeps the registry's order and drops entries filed under other names, so the counts in the test
// below do not depend on what else is registered.
template <class T> std::vector<T> OfPackage(const std::vector<T>& All) {
    std::vector<T> own;
    for (const T& entry : All)
        if (entry.Package == PackageName)
            own.push_back(entry);
    return own;
}

TEST_F(DesignPackageTest, RegisterPutsTheTreeOnThePaletteWithItsEditors) {
    const auto palette = OfPackage(designide::PaletteEntries());
    ASSERT_EQ(palette.size(), 1u);
    EXPECT_EQ(palette[0].Page, "Velmora");
    EXPECT_EQ(palette[0].ComponentClass, FindClass("TmkTreeView"));

    const auto properties = OfPackage(designide::PropertyEditorRegistrations());
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0].PropertyType, TypeInfo<TmkTreeViewNodes>());
    EXPECT_EQ(FindClassInfo(properties[0].PropertyType)->Name(), "TmkTreeViewNodes");
    // No component class and an empty property name: the editor is bound to the collection type
    // alone. AnyPropertyOfTheCollectionTypeGetsTheItemsEditor relies on this.
    EXPECT_EQ(properties[0].ComponentClass, nullptr);
    EXPECT_EQ(properties[0].PropertyName, "");
    EXPECT_EQ(properties[0].EditorClass.ClassName, "TmkTreeViewNodesProperty");

    const auto components = OfPackage(designide::ComponentEditorRegistrations());
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components[0].ComponentClass, FindClass("TmkTreeView"));
    EXPECT_EQ(components[0].EditorClass.ClassName, "TmkTreeViewEditor");

    // The palette shows the component's own picture, found by its class name in upper case.
    EXPECT_TRUE(BitmapResourceExists("TMKTREEVIEW"));
}

TEST_F(DesignPackageTest, ItemsPropertyIsAReadOnlyDialogProperty) {
    auto editor = ItemsEditor(Tree);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
    // The value is the collection's class name in parentheses, whatever nodes it holds.
    EXPECT_EQ(editor->GetValue(), "(TmkTreeViewNodes)");
}

TEST_F(DesignPackageTest, EditingTheItemsTellsTheDesignerOnlyAfterOk) {
    // Three ways lead to the same items editor: the property editor, verb 0 and the component
    // editor's default action. A change must be reported once after OK and not at all after
    // Cancel.
    struct Row {
        const char* Name;
        std::function<void()> Open;
        std::function<void(QDialog&)> Answer;
        int Modifications;
        const char* Shape;
    } rows[] = {
        {"property, OK", [this] { ItemsEditor(Tree)->Edit(); }, AddNodeAndOk, 1, "A(A1),B,"},
        {"property, Cancel", [this] { ItemsEditor(Tree)->Edit(); }, CancelEditor, 0, "A(A1),B"},
        {"Edit nodes..., OK", [this] { ComponentEditor()->ExecuteVerb(0); }, AddNodeAndOk, 1,
         "A(A1),B,"},
        {"Edit nodes..., Cancel", [this] { ComponentEditor()->ExecuteVerb(0); }, CancelEditor, 0,
         "A(A1),B"},
        {"double click, OK", [this] { ComponentEditor()->Edit(); }, AddNodeAndOk, 1, "A(A1),B,"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // The rows share one tree, and an OK row leaves an extra node behind, so the start shape
        // is built again each time.
        Items->Clear();
        TmkTreeViewNode* a = Items->AddChild(nullptr, "A");
        Items->AddChild(a, "A1");
        Items->AddChild(nullptr, "B");
        Designer->Modifications = 0;
        // The first function answers the dialog while the second, which opened it, is still
        // waiting for it to close. The checks below therefore see the finished edit.
        WithModal(
            [&](QDialog& editor) {
                EXPECT_EQ(editor.windowTitle(), "mkTreeView Item Editor");
                row.Answer(editor);
            },
            row.Open);
        EXPECT_EQ(Designer->Modifications, row.Modifications);
        EXPECT_EQ(Shape(), row.Shape);
    }
}

TEST_F(DesignPackageTest, VerbsHaveTheirCaptionsAndOutOfRangeIndexesAreRefused) {
    auto editor = ComponentEditor();
    ASSERT_EQ(editor->GetVerbCount(), 5);
    const char* captions[] = {"Edit nodes...", "Load from file...", "Save to file...",
                              "Clear nodes", "About..."};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(editor->GetVerb(i), captions[i]);
    // One past the last verb and one before the first. Asking for such a caption raises an error,
    // while executing such a verb does nothing.
    for (int index : {5, -1}) {
        SCOPED_TRACE(index);
        if (const auto e = RaisedBy<ERangeError>([&] { editor->GetVerb(index); })) {
            EXPECT_STREQ(e->what(), "Range check error");
        }
        // Has no answers, so a load or save started by mistake would show up in Asked; a mistaken
        // clear would show in the modification count and the shape.
        TScriptedFileDialogs dialogs;
        editor->ExecuteVerb(index);
        EXPECT_TRUE(dialogs.Asked.empty());
        EXPECT_EQ(Designer->Modifications, 0);
        EXPECT_EQ(Shape(), "A(A1),B");
    }
}

// The rows are one story and must stay in order: they share an editor, a tree and the files they
// write. Loading and saving each remember a folder of their own. The first load starts with none
// although a save has just ended in "save/"; once it has picked a file there, the next load starts
// there. Cancelling forgets the folder for that kind of dialog and leaves the other alone.
TEST_F(DesignPackageTest, LoadAndSaveAskWithTheirSettingsAndRememberTheirFolders) {
    const String saved = Path("save/tree.txt");
    const String loadDir = Path("load/");
    const String saveDir = Path("save/");
    const TOpenOptions loadOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist};
    const TOpenOptions saveOptions{ofOverwritePrompt, ofPathMustExist};
    struct Row {
        const char* Name;
        int Verb;
        String Answer;
        TAskedDialog Asked;
        int Modifications;
        const char* Shape;
    } rows[] = {
        {"save", 2, saved, {true, SaveFilter, "txt", saveOptions, ""}, 0, "A(A1),B"},
        {"clear", 3, "", {}, 1, ""},
        {"load", 1, saved, {false, LoadFilter, "mkt", loadOptions, ""}, 1, "A(A1),B"},
        {"load from the save folder, cancelled",
         1,
         "",
         {false, LoadFilter, "mkt", loadOptions, saveDir},
         0,
         "A(A1),B"},
        {"load after a cancel starts anywhere",
         1,
         "",
         {false, LoadFilter, "mkt", loadOptions, ""},
         0,
         "A(A1),B"},
        {"save remembers its own folder",
         2,
         "",
         {true, SaveFilter, "txt", saveOptions, saveDir},
         0,
         "A(A1),B"},
        {"save after a cancel starts anywhere",
         2,
         Path("load/copy.mkt"),
         {true, SaveFilter, "txt", saveOptions, ""},
         0,
         "A(A1),B"},
        {"load from elsewhere",
         1,
         Path("load/copy.mkt"),
         {false, LoadFilter, "mkt", loadOptions, ""},
         1,
         "A(A1),B"},
        {"load remembers the folder it ended in",
         1,
         "",
         {false, LoadFilter, "mkt", loadOptions, loadDir},
         0,
         "A(A1),B"},
    };
    auto editor = ComponentEditor();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Designer->Modifications = 0;
        // A new display for each row, so Asked holds the dialogs of this row alone.
        TScriptedFileDialogs dialogs;
        dialogs.Answers.push_back(row.Answer);
        editor->ExecuteVerb(row.Verb);
        EXPECT_EQ(Designer->Modifications, row.Modifications);
        EXPECT_EQ(Shape(), row.Shape);
        // Verb 3 clears without asking, so the row's blank settings are not compared.
        if (row.Verb == 3) {
            EXPECT_TRUE(dialogs.Asked.empty());
            continue;
        }
        // Fatal, because the next line takes the first entry.
        ASSERT_EQ(dialogs.Asked.size(), 1u);
        const TAskedDialog& asked = dialogs.Asked[0];
        EXPECT_EQ(asked.Save, row.Asked.Save);
        EXPECT_EQ(asked.Filter, row.Asked.Filter);
        EXPECT_EQ(asked.DefaultExt, row.Asked.DefaultExt);
        EXPECT_EQ(asked.Options, row.Asked.Options);
        EXPECT_EQ(asked.InitialDir, row.Asked.InitialDir);
    }
}

// Through Qt's own file dialogs, as a user types a name: the save dialog adds its default
// extension "txt", the file is a binary tree file all the same, and loading reads it back.
TEST_F(DesignPackageTest, NameTypedWithoutExtensionSavesBinaryTxtThatLoadsBack) {
    qtbackend::QtDialogDisplay qtDialogs;
    const auto typeAndAccept = [](const String& Name) {
        // The name is captured by value, so the script carries its own copy and does not depend on
        // the parameter of the outer lambda.
        return [Name](QDialog& dialog) {
            // This is the object name of the input line in Qt's own file dialog; a native dialog
            // of the platform would have no such child.
            auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            edit->setText(QString::fromStdString(Name));
            dialog.accept();
        };
    };
    WithModal(typeAndAccept(Path("save/tree")), [&] { ComponentEditor()->ExecuteVerb(2); });
    std::ifstream file(Path("save/tree.txt"), std::ios::binary);
    // Starts as zeros, so a file that is missing or too short leaves bytes that fail the
    // comparison below.
    char magic[sizeof mkTreeFileMagic] = {};
    file.read(magic, sizeof magic);
    // Both strings are built with an explicit length, so the comparison covers the full signature
    // even if it contains a zero byte.
    EXPECT_EQ(std::string(magic, sizeof magic),
              std::string(reinterpret_cast<const char*>(mkTreeFileMagic), sizeof magic));

    // Empties the tree directly, without the designer hearing of it. The nodes seen afterwards
    // must come from the file, and the single modification counted is the load.
    Items->Clear();
    WithModal(typeAndAccept(Path("save/tree.txt")), [&] { ComponentEditor()->ExecuteVerb(1); });
    EXPECT_EQ(Shape(), "A(A1),B");
    EXPECT_EQ(Designer->Modifications, 1);
}

TEST_F(DesignPackageTest, FailedLoadIsNotAModificationButKeepsItsFolder) {
    const String bad = Path("load/bad.mkt");
    {
        // The enclosing braces close the stream, and so write the file out, before the loader
        // opens it.
        std::ofstream file(bad, std::ios::binary);
        file.write(reinterpret_cast<const char*>(mkTreeFileMagic), sizeof mkTreeFileMagic);
        // The right signature takes the loader past its first check and on to these bytes, which
        // it refuses. The length is given because the text contains zero bytes.
        file.write("\x07\x00\x00", 3);
    }
    TScriptedFileDialogs dialogs;
    // The second answer cancels; that dialog is opened just to see which folder it starts in.
    dialogs.Answers = {bad, ""};
    auto editor = ComponentEditor();
    // The error passes out through the verb, so the designer is not told of a change although the
    // nodes are already gone.
    EXPECT_THROW(editor->ExecuteVerb(1), Exception);
    // The loader had cleared the nodes before it met the bad data.
    EXPECT_EQ(Items->GetCount(), 0);
    EXPECT_EQ(Designer->Modifications, 0);
    editor->ExecuteVerb(1);
    ASSERT_EQ(dialogs.Asked.size(), 2u);
    EXPECT_EQ(dialogs.Asked[1].InitialDir, Path("load/"));
}

TEST_F(DesignPackageTest, ClearOnAnEmptyTreeStillMarksTheFormModified) {
    Items->Clear();
    ComponentEditor()->ExecuteVerb(3);
    // The direct Clear above does not reach the designer, so the one modification comes from the
    // verb, which reports it without looking whether there was anything to clear.
    EXPECT_EQ(Designer->Modifications, 1);
}

TEST_F(DesignPackageTest, RememberedFoldersStartEmptyWithEachLoadingOfThePackage) {
    TScriptedFileDialogs dialogs;
    // The save writes the file that the following load reads, so both kinds of dialog have a
    // folder to remember before the reload. The two dialogs after it are cancelled, the last
    // because the script has run out.
    dialogs.Answers = {Path("save/tree.mkt"), Path("save/tree.mkt"), ""};
    ComponentEditor()->ExecuteVerb(2);
    ComponentEditor()->ExecuteVerb(1);
    // The editors above were temporaries and are gone by now, as closing the library requires.
    ReloadPackage();
    ComponentEditor()->ExecuteVerb(2);
    ComponentEditor()->ExecuteVerb(1);
    ASSERT_EQ(dialogs.Asked.size(), 4u);
    // The first two dialogs are not checked, since earlier tests may have left folders behind in
    // the loaded package.
    EXPECT_EQ(dialogs.Asked[2].InitialDir, "");
    EXPECT_EQ(dialogs.Asked[3].InitialDir, "");
}

// A component of another class with a published collection property of the same type.
class TNodesHolder : public TComponent {
public:
    // The holder owns a tree and publishes that tree's nodes as its own property, which gives a
    // real collection under another class and another name.
    explicit TNodesHolder(TComponent* AOwner) : TComponent(AOwner), FTree(new TmkTreeView(this)) {}
    TmkTreeView* GetTree() const { return FTree; }
    TmkTreeViewNodes* GetBranches() const { return FTree->GetItems(); }

private:
    TmkTreeView* FTree;
};

TEST_F(DesignPackageTest, AnyPropertyOfTheCollectionTypeGetsTheItemsEditor) {
    // Neither the class nor the name "Branches" is known to the package, so an editor can be found
    // by the property's type alone.
    RegisterPersistentClass<TNodesHolder, TComponent>("TNodesHolder")
        .Object("Branches", &TNodesHolder::GetBranches);
    auto* holder = new TNodesHolder(Form);
    holder->GetTree()->SetParent(Form);
    holder->GetBranches()->AddChild(nullptr, "X");
    const TPropInfo* prop = FindClassInfo(holder)->FindProperty("Branches");
    auto editor = designide::FindPropertyEditor(Designer.get(), {holder}, prop);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
    WithModal(AddNodeAndOk, [&] { editor->Edit(); });
    EXPECT_EQ(Designer->Modifications, 1);
    // The unnamed node that the editor added follows X, hence the comma at the end.
    EXPECT_EQ(Shape(holder->GetBranches()->GetFirstNode()), "X,");
}

TEST_F(DesignPackageTest, AboutBoxShowsTheProductAndOpensTheMakersAddress) {
    TRecordingShell shell;
    // Declared outside the script because it is compared after the box has closed.
    String address;
    WithModal(
        [&](QDialog& about) {
            EXPECT_EQ(about.windowTitle(), "About mkTreeView");
            EXPECT_EQ(about.findChild<QLabel*>("ProductName")->text(), "mkTreeView");
            EXPECT_EQ(about.findChild<QLabel*>("Version")->text(), "2.3.1.16");
            const QPixmap icon = about.findChild<QLabel*>("ProgramIcon")->pixmap();
            EXPECT_EQ(icon.size(), QSize(24, 24));
            // MKTREE_ABOUT_SCREENSHOT=path.png keeps a picture of the box (docs/package).
            const QString shot = qEnvironmentVariable("MKTREE_ABOUT_SCREENSHOT");
            if (!shot.isEmpty()) {
                EXPECT_TRUE(about.grab().save(shot));
            }
            auto* comments = about.findChild<QLabel*>("Comments");
            address = comments->text().toStdString();
            // Clicking the address must hand it to the shell and leave the box open, which the
            // next check confirms before OK is pressed.
            QTest::mouseClick(comments, Qt::LeftButton);
            EXPECT_TRUE(about.isVisible());
            Click(about, "OKButton");
            EXPECT_EQ(about.result(), QDialog::Accepted);
        },
        [&] { ComponentEditor()->ExecuteVerb(4); });
    // What was opened is compared with the text the box showed, exactly one call. The check after
    // it is needed because two empty texts would be equal too.
    EXPECT_EQ(shell.Opened, std::vector<String>{address});
    EXPECT_NE(address.find("http"), String::npos);
    EXPECT_EQ(Designer->Modifications, 0);
}

} // namespace
