/*
 * Answers Qt Designer's questions about the tree widget and creates it on forms. The descriptive
 * methods return fixed strings or look up the class info of TmkTreeView, so they need no earlier
 * setup. Control enters through initialize, which registers the task menu factory and, where no
 * screen backend exists yet, installs the platform with its dialogs and error display.
 */
#include "mkTreeViewDesignerPlugin.h"

#include "mkTreeViewRegister.h"
#include "mkTreeViewTaskMenu.h"

#include <mkTreeView/mkTreeView.h>
#include <qtbackend/PaletteIcon.h>
#include <qtbackend/QtDialogBackend.h>
#include <qtbackend/QtDialogDisplay.h>
#include <qtbackend/QtScreenBackend.h>
#include <qtbackend/mkTreeViewWidget.h>
#include <vcl/Application.h>
#include <vcl/Dialogs.h>
#include <vcl/PropInfo.h>

#include <QApplication>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QExtensionManager>

namespace {

// Errors of the component editor's commands, in a message box on Designer's screen.
class MessageBoxErrors : public IErrorDisplay {
public:
    // Title is dropped: the box shows the message alone, with an OK button.
    void ShowError(const String& Title, const String& Message) override {
        MessageDlg(Message, mtError, TMsgDlgButtons{mbOK}, 0);
    }
};

// The class info of TmkTreeView must be registered before this runs, as the result is dereferenced
// directly.
QString ComponentClassName() {
    return QString::fromStdString(FindClassInfo(TypeInfo<TmkTreeView>())->Name());
}

} // namespace

mkTreeViewDesignerPlugin::mkTreeViewDesignerPlugin(QObject* parent) : QObject(parent) {}

// Must stay equal to the class attribute in domXml, by which Designer ties the XML to this plugin.
QString mkTreeViewDesignerPlugin::name() const {
    return QStringLiteral("mkTreeViewWidget");
}

QString mkTreeViewDesignerPlugin::group() const {
    return QString::fromUtf8(mkTreeViewRegister::PalettePage);
}

QString mkTreeViewDesignerPlugin::toolTip() const {
    return ComponentClassName();
}

QString mkTreeViewDesignerPlugin::whatsThis() const {
    return QStringLiteral("A tree view whose nodes carry check marks, fonts, colours and user "
                          "strings; its nodes are edited with the items editor.");
}

// The code generated from a form includes this path, so it must resolve in the projects that use
// the widget.
QString mkTreeViewDesignerPlugin::includeFile() const {
    return QStringLiteral("qtbackend/mkTreeViewWidget.h");
}

QIcon mkTreeViewDesignerPlugin::icon() const {
    return qtbackend::PaletteIcon(FindClassInfo(TypeInfo<TmkTreeView>())->Name());
}

bool mkTreeViewDesignerPlugin::isContainer() const {
    return false;
}

QString mkTreeViewDesignerPlugin::domXml() const {
    return QStringLiteral("<ui language=\"c++\">"
                          "<widget class=\"mkTreeViewWidget\" name=\"mkTreeView\"/>"
                          "</ui>");
}

QWidget* mkTreeViewDesignerPlugin::createWidget(QWidget* parent) {
    return new mkTreeViewWidget(parent);
}

bool mkTreeViewDesignerPlugin::isInitialized() const {
    return FInitialized;
}

void mkTreeViewDesignerPlugin::initialize(QDesignerFormEditorInterface* core) {
    // A second call would register another task menu factory.
    if (FInitialized)
        return;
    FInitialized = true;
    if (core != nullptr) {
        QExtensionManager* extensions = core->extensionManager();
        // The extension manager is the factory's parent and so deletes it.
        extensions->registerExtensions(new mkTreeViewTaskMenuFactory(extensions),
                                       Q_TYPEID(QDesignerTaskMenuExtension));
    }
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // An existing screen backend skips the whole block, so such a program also keeps its own
    // dialog backend and error display.
    if (app != nullptr && qtbackend::QtScreenBackend::Instance() == nullptr) {
        qtbackend::Install(*app);
        // The component editor's file dialogs, message boxes and the about box's link, for the
        // life of the program that loaded the plugin.
        static QtDialogBackend dialogs;
        SetDialogBackend(&dialogs);
        static qtbackend::QtDialogDisplay display;
        static MessageBoxErrors errors;
        Application->SetErrorDisplay(&errors);
    }
}
