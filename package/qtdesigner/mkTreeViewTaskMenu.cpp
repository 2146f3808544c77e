#include "mkTreeViewTaskMenu.h"

#include "mkTreeViewRegister.h"

#include <designide/DesignIntf.h>
#include <qtbackend/mkTreeViewWidget.h>
#include <vcl/Application.h>

#include <QAction>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>

namespace {

constexpr char NodesProperty[] = "nodes";

// The form designer as the component editor sees it: told of a change, it hands the widget's
// new nodes to the Qt Designer form the widget sits on.
class FormOfWidget : public IDesigner {
public:
    FormOfWidget(mkTreeViewWidget* widget, QByteArray before)
        : FWidget(widget), FBefore(std::move(before)) {}

    bool WasModified() const { return FModified; }

    void Modified() override {
        FModified = true;
        QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(FWidget);
        if (form == nullptr)
            return;
        // The change goes through Designer's property command, which records the value before
        // it for undo; so the widget shows the old nodes for the moment the command reads them.
        const QByteArray after = FWidget->nodes();
        FWidget->setNodes(FBefore);
        form->cursor()->setWidgetProperty(FWidget, NodesProperty, after);
        // A command that changes the nodes again records this change as its old value.
        FBefore = after;
    }

    TComponent* GetRoot() const override { return nullptr; }

private:
    mkTreeViewWidget* FWidget;
    QByteArray FBefore;
    bool FModified = false;
};

} // namespace

mkTreeViewTaskMenu::mkTreeViewTaskMenu(mkTreeViewWidget* widget, QObject* parent)
    : QObject(parent), FWidget(widget) {
    mkTreeViewRegister::TmkTreeViewEditor editor(widget->tree(), nullptr);
    for (int index = 0; index < editor.GetVerbCount(); ++index) {
        auto* action = new QAction(QString::fromStdString(editor.GetVerb(index)), this);
        connect(action, &QAction::triggered, this, [this, index] { RunVerb(index); });
        FActions.append(action);
    }
}

QList<QAction*> mkTreeViewTaskMenu::taskActions() const {
    return FActions;
}

QAction* mkTreeViewTaskMenu::preferredEditAction() const {
    // The component editor's Edit, its double click, is its first verb.
    return FActions.value(0);
}

void mkTreeViewTaskMenu::RunVerb(int index) {
    if (FWidget == nullptr)
        return;
    const QByteArray before = FWidget->nodes();
    FormOfWidget form(FWidget, before);
    mkTreeViewRegister::TmkTreeViewEditor editor(FWidget->tree(), &form);
    // Designer's event loop must not see an exception: it is reported as the application
    // reports one. A failed load may have cleared the nodes before it failed; the widget gets
    // back the nodes the form holds, so that what it shows is what the form saves.
    try {
        editor.ExecuteVerb(index);
    } catch (...) {
        if (!form.WasModified())
            FWidget->setNodes(before);
        Application->HandleException(nullptr);
    }
}

mkTreeViewTaskMenuFactory::mkTreeViewTaskMenuFactory(QExtensionManager* parent)
    : QExtensionFactory(parent) {}

QObject* mkTreeViewTaskMenuFactory::createExtension(QObject* object, const QString& iid,
                                                    QObject* parent) const {
    auto* widget = qobject_cast<mkTreeViewWidget*>(object);
    if (widget == nullptr || iid != Q_TYPEID(QDesignerTaskMenuExtension))
        return nullptr;
    return new mkTreeViewTaskMenu(widget, parent);
}
