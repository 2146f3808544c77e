#pragma once
// The component editor of the tree on Qt Designer's form: the five commands of its context menu
// ("Edit nodes...", "Load from file...", "Save to file...", "Clear nodes", "About...") as the
// task menu of a placed mkTreeViewWidget, the first one also its double-click action. Each
// command runs the component editor of the design-time part on the widget's tree; when one
// changes the nodes, they go to the form through Designer's own property change, which marks
// the form modified and can be undone.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>

class QAction;
class mkTreeViewWidget;

class mkTreeViewTaskMenu : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)

public:
    mkTreeViewTaskMenu(mkTreeViewWidget* widget, QObject* parent);

    QList<QAction*> taskActions() const override;
    // Designer runs it on a double click.
    QAction* preferredEditAction() const override;

private:
    void RunVerb(int index);

    QPointer<mkTreeViewWidget> FWidget;
    QList<QAction*> FActions;
};

// Makes the task menu of each mkTreeViewWidget on a form.
class mkTreeViewTaskMenuFactory : public QExtensionFactory {
    Q_OBJECT

public:
    explicit mkTreeViewTaskMenuFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};
