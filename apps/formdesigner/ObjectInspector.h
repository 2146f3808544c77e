#pragma once
// The Object Inspector: the published properties of the selected component, read from the form
// filer's class tables, each shown and changed through its property editor: the one a package
// registered for it, else the designer's own for its kind. A value list becomes a drop-down, a
// dialog an ellipsis button that runs the editor's Edit, and sub-properties (a class property
// such as Font) unfold below their property, as a set property (Options) unfolds into one check
// box per member. A value's tool tip shows it whole. The component's name comes first, as "Name".

#include <QTreeWidget>

#include <memory>
#include <vector>

class IDesigner;
class TComponent;
class TPersistent;
class TPropertyEditor;
struct TPropInfo;

namespace formdesigner {

class ObjectInspector : public QTreeWidget {
public:
    explicit ObjectInspector(IDesigner* Designer, QWidget* parent = nullptr);
    ~ObjectInspector() override;

    // Shows Component's properties (none for null), at once.
    void SetComponent(TComponent* Component);
    // Shows the values again, once the editor that is running (if any) has returned.
    void Refresh();

    // The row of a property ("Items", or "Font.Name" for a sub-property), or null.
    QTreeWidgetItem* FindRow(const QString& Path) const;
    // The editor of a row, or null (the "Name" row has none).
    TPropertyEditor* EditorOf(QTreeWidgetItem* Row) const;

private:
    void Rebuild();
    void AddProperties(QTreeWidgetItem* Parent, TPersistent* Instance, const QString& Path,
                       int Depth);
    void AddRow(QTreeWidgetItem* Parent, std::unique_ptr<TPropertyEditor> Editor,
                const QString& Path, int Depth);
    // One row with a check box per member of a set property, below the property's row.
    void AddSetMembers(QTreeWidgetItem* Row, TPropertyEditor* Editor, const QString& Path);
    void AddNameRow();
    QWidget* MakeEditorWidget(TPropertyEditor* Editor);
    // Runs an action of an editor widget; errors are shown, and a refresh asked for meanwhile
    // waits until the action has returned.
    template <class F> void Guarded(F Action);

    IDesigner* FDesigner;
    TComponent* FComponent = nullptr;
    std::vector<std::unique_ptr<TPropertyEditor>> FEditors;
    int FRunning = 0;
    bool FRefreshPending = false;
};

} // namespace formdesigner
