/*
 * Shows a component's properties as a tree, with an editing widget in the second column of each
 * row. Rebuild makes the rows from the class's property information, and each property row's
 * widget calls a property editor owned by FEditors. User actions run through Guarded, which
 * reports exceptions and counts the calls in progress in FRunning. Rebuilding frees editors and
 * widgets that such a call may still be using, so while the count is above zero a rebuild is only
 * noted in FRefreshPending and done later from the event loop.
 */
#include "ObjectInspector.h"

#include <designide/DesignRegistry.h>

#include <vcl/Component.h>
#include <vcl/Dialogs.h>
#include <vcl/PropInfo.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <cstdint>

namespace formdesigner {

namespace {

// How deep sub-properties unfold: an object that holds itself must not unfold forever.
constexpr int MaxDepth = 3;
// Holds the row's editor as a plain pointer, valid until the next Rebuild. Qt::UserRole holds the
// row's path, such as "Font.Size".
constexpr int EditorRole = Qt::UserRole + 1;
// A set's value is a bit mask of 64 bits.
constexpr std::size_t MaxSetMembers = 64;
constexpr char NameRow[] = "Name";
constexpr char UnknownError[] = "The operation failed with an error of unknown kind.";

QString Q(const String& s) {
    return QString::fromStdString(s);
}

// An editor registered for the property goes first. Without one, an object property gets the class
// editor and the rest get the plain one.
std::unique_ptr<TPropertyEditor> EditorFor(IDesigner* Designer, TPersistent* Instance,
                                           const TPropInfo* Prop) {
    if (auto registered = designide::FindPropertyEditor(Designer, {Instance}, Prop))
        return registered;
    if (Prop->Kind == TPropKind::Class)
        return std::make_unique<TClassProperty>(Designer, std::vector<TPersistent*>{Instance},
                                                Prop);
    return std::make_unique<TPropertyEditor>(Designer, std::vector<TPersistent*>{Instance}, Prop);
}

// A set's value as the inspector writes it: its members' names in brackets, in member order.
String SetText(const std::vector<String>& Members, std::uint64_t Mask) {
    String text;
    // Stopping at 64 members also keeps the shift below the width of the mask. With members A, B,
    // C a mask of 5 gives "[A,C]", and 0 gives "[]".
    for (std::size_t i = 0; i < Members.size() && i < MaxSetMembers; ++i)
        if ((Mask >> i) & 1u)
            text += (text.empty() ? "" : ",") + Members[i];
    return "[" + text + "]";
}

} // namespace

ObjectInspector::ObjectInspector(IDesigner* Designer, QWidget* parent)
    : QTreeWidget(parent), FDesigner(Designer) {
    setObjectName("objectInspector");
    setColumnCount(2);
    setHeaderLabels({"Property", "Value"});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
}

ObjectInspector::~ObjectInspector() {
    // The widgets call into the editors; they go first.
    clear();
}

void ObjectInspector::SetComponent(TComponent* Component) {
    FComponent = Component;
    // An editor's call is still on the stack, perhaps started by a widget that Rebuild would
    // remove. The new component is stored at once, and the rows follow when the outermost Guarded
    // call ends.
    if (FRunning > 0) {
        FRefreshPending = true;
        return;
    }
    Rebuild();
}

// Several calls before the event loop runs again make one rebuild, since the pending flag turns
// the later ones away.
void ObjectInspector::Refresh() {
    if (FRefreshPending)
        return;
    FRefreshPending = true;
    if (FRunning == 0)
        QTimer::singleShot(0, this, [this] {
            // Checked again when the timer fires: SetComponent may have rebuilt in the meantime,
            // or a new editor call may be running.
            if (FRefreshPending && FRunning == 0)
                Rebuild();
        });
}

// Runs the action at once, so callers may capture their locals by reference. After a failure the
// rows are rebuilt, which replaces rejected input with the property's real value.
template <class F> void ObjectInspector::Guarded(F Action) {
    ++FRunning;
    try {
        Action();
    } catch (const std::exception& e) {
        MessageDlg(e.what(), mtError, TMsgDlgButtons{mbOK});
        FRefreshPending = true;
    } catch (...) {
        // Whatever a package's editor throws must not end the designer inside a Qt event.
        MessageDlg(UnknownError, mtError, TMsgDlgButtons{mbOK});
        FRefreshPending = true;
    }
    // Lowered only after the message is closed, so a timer that fires while it is open does not
    // rebuild under the running call. Nested calls leave the rebuild to the outermost one.
    --FRunning;
    if (FRunning == 0 && FRefreshPending)
        QTimer::singleShot(0, this, [this] {
            if (FRefreshPending && FRunning == 0)
                Rebuild();
        });
}

void ObjectInspector::Rebuild() {
    FRefreshPending = false;
    // Which rows were unfolded stays so across the rebuild.
    QStringList expanded;
    // Rows are remembered by path and not by pointer, so a property unfolded for one component is
    // also unfolded for the next one that has it.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->isExpanded())
            expanded << (*it)->data(0, Qt::UserRole).toString();
        // The view deletes the rows' widgets later; until then they must not reach the editors
        // freed below (a line edit that loses the focus reports its editing as finished).
        if (QWidget* widget = itemWidget(*it, 1)) {
            widget->disconnect(this);
            for (QWidget* child : widget->findChildren<QWidget*>())
                child->disconnect(this);
        }
    }
    // The rows go before the editors, because they hold plain pointers to them.
    clear();
    FEditors.clear();
    if (FComponent == nullptr)
        return;
    // A package's editor may raise while the rows are made; the rows made so far stay.
    ++FRunning;
    // The raised count keeps SetComponent and waiting timers from starting a second Rebuild inside
    // this one, for example while a message is open.
    try {
        AddNameRow();
        AddProperties(nullptr, FComponent, QString(), 0);
    } catch (const std::exception& e) {
        MessageDlg(e.what(), mtError, TMsgDlgButtons{mbOK});
    } catch (...) {
        MessageDlg(UnknownError, mtError, TMsgDlgButtons{mbOK});
    }
    --FRunning;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (expanded.contains((*it)->data(0, Qt::UserRole).toString()))
            (*it)->setExpanded(true);
}

// The name has no property editor: the row writes to the component itself and leaves EditorRole
// unset.
void ObjectInspector::AddNameRow() {
    auto* row = new QTreeWidgetItem(this, QStringList{NameRow});
    row->setData(0, Qt::UserRole, QString(NameRow));
    auto* edit = new QLineEdit(Q(FComponent->GetName()));
    edit->setFrame(false);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        const String name = edit->text().toStdString();
        // editingFinished also comes when the field merely loses the focus; an unchanged name must
        // not mark the form as modified.
        if (FComponent == nullptr || name == FComponent->GetName())
            return;
        Guarded([this, &name] {
            // If SetName raises, Modified is not reached and the rebuild after the error shows the
            // old name again.
            FComponent->SetName(name);
            FDesigner->Modified();
        });
    });
    setItemWidget(row, 1, edit);
}

void ObjectInspector::AddProperties(QTreeWidgetItem* Parent, TPersistent* Instance,
                                    const QString& Path, int Depth) {
    const TClassInfo* info = FindClassInfo(Instance);
    if (info == nullptr)
        return;
    for (const TPropInfo* prop : info->Properties()) {
        // Events have no code to go to in this designer.
        if (prop->Kind == TPropKind::Event)
            continue;
        // Path is empty at the top and ends in "." below an object, so the row's path is the plain
        // join of the two.
        AddRow(Parent, EditorFor(FDesigner, Instance, prop), Path + Q(prop->Name), Depth);
    }
}

void ObjectInspector::AddRow(QTreeWidgetItem* Parent, std::unique_ptr<TPropertyEditor> Editor,
                             const QString& Path, int Depth) {
    TPropertyEditor* editor = Editor.get();
    // The editor is stored before its widget is made, since the widget's handlers keep the plain
    // pointer. Growth of the vector moves the owners, not the editors.
    FEditors.push_back(std::move(Editor));
    auto* row = Parent != nullptr ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(this);
    row->setText(0, Q(editor->GetName()));
    row->setData(0, Qt::UserRole, Path);
    row->setData(0, EditorRole, QVariant::fromValue<void*>(editor));
    setItemWidget(row, 1, MakeEditorWidget(editor));
    const TPropInfo* prop = editor->GetPropInfo();
    // Top rows have depth 0 and the last unfolding happens at depth 2, so rows reach depth 3 at
    // most. A property whose object is null gets no rows below it.
    if (editor->GetAttributes().Contains(paSubProperties) && Depth < MaxDepth && prop->GetObject) {
        if (TPersistent* object = prop->GetObject(editor->GetComponent(0)))
            AddProperties(row, object, Path + ".", Depth + 1);
    }
    if (prop->Kind == TPropKind::Set && !editor->GetAttributes().Contains(paReadOnly))
        AddSetMembers(row, editor, Path);
}

void ObjectInspector::AddSetMembers(QTreeWidgetItem* Row, TPropertyEditor* Editor,
                                    const QString& Path) {
    const std::vector<String>& members = Editor->GetPropInfo()->Names;
    const auto mask = static_cast<std::uint64_t>(Editor->GetOrdValue());
    for (std::size_t i = 0; i < members.size() && i < MaxSetMembers; ++i) {
        auto* member = new QTreeWidgetItem(Row, QStringList{Q(members[i])});
        member->setData(0, Qt::UserRole, Path + "." + Q(members[i]));
        auto* box = new QCheckBox();
        box->setObjectName("member");
        box->setChecked(((mask >> i) & 1u) != 0);
        connect(box, &QCheckBox::clicked, this, [this, Editor, i](bool Checked) {
            Guarded([Editor, i, Checked] {
                const std::uint64_t bit = std::uint64_t{1} << i;
                // The value is read again at the click, as other boxes may have changed it since
                // the rows were made. For the third member the bit is 4: checking it turns 1 into
                // 5, and clearing it turns 5 back into 1.
                const auto old = static_cast<std::uint64_t>(Editor->GetOrdValue());
                Editor->SetValue(
                    SetText(Editor->GetPropInfo()->Names, Checked ? old | bit : old & ~bit));
            });
            // Brings the set's own row, which shows the whole value as text, up to date. After a
            // failure the rebuild is already pending and this does nothing.
            Refresh();
        });
        setItemWidget(member, 1, box);
    }
}

QWidget* ObjectInspector::MakeEditorWidget(TPropertyEditor* Editor) {
    const TPropertyAttributes attributes = Editor->GetAttributes();
    auto* box = new QWidget();
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString value = Q(Editor->GetValue());
    if (attributes.Contains(paValueList) && !attributes.Contains(paReadOnly)) {
        auto* combo = new QComboBox(box);
        combo->setObjectName("value");
        for (const String& v : Editor->GetValues())
            combo->addItem(Q(v));
        combo->setCurrentText(value);
        combo->setToolTip(value);
        // activated comes from the user's choice and not from setCurrentText above. It also comes
        // when the same entry is chosen again, hence the comparison before SetValue.
        connect(combo, &QComboBox::activated, this, [this, Editor, combo](int) {
            const String text = combo->currentText().toStdString();
            Guarded([Editor, &text] {
                if (text != Editor->GetValue())
                    Editor->SetValue(text);
            });
        });
        layout->addWidget(combo);
    } else {
        auto* edit = new QLineEdit(value, box);
        edit->setObjectName("value");
        edit->setFrame(false);
        edit->setReadOnly(attributes.Contains(paReadOnly));
        // A value wider than the column shows its beginning, as the class name of "(TFont)";
        // its tool tip shows it whole.
        edit->setCursorPosition(0);
        edit->setToolTip(value);
        connect(edit, &QLineEdit::editingFinished, this, [this, Editor, edit] {
            const String text = edit->text().toStdString();
            if (!edit->isReadOnly())
                Guarded([Editor, &text] {
                    // Leaving the field without a change also ends here and must not write the
                    // value back.
                    if (text != Editor->GetValue())
                        Editor->SetValue(text);
                });
        });
        layout->addWidget(edit);
    }
    // The button does not depend on paReadOnly: a value that cannot be typed may still have a
    // dialog. While Edit runs, rebuilds wait, so the button and its editor outlive the call.
    if (attributes.Contains(paDialog)) {
        auto* ellipsis = new QToolButton(box);
        ellipsis->setObjectName("ellipsis");
        ellipsis->setText("...");
        connect(ellipsis, &QToolButton::clicked, this,
                [this, Editor] { Guarded([Editor] { Editor->Edit(); }); });
        layout->addWidget(ellipsis);
    }
    return box;
}

QTreeWidgetItem* ObjectInspector::FindRow(const QString& Path) const {
    // The iterator takes only a non-const tree, hence the cast; the search changes nothing.
    for (QTreeWidgetItemIterator it(const_cast<ObjectInspector*>(this)); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == Path)
            return *it;
    return nullptr;
}

// Null for the name row and for the members of a set too, as they store no editor.
TPropertyEditor* ObjectInspector::EditorOf(QTreeWidgetItem* Row) const {
    return Row != nullptr ? static_cast<TPropertyEditor*>(Row->data(0, EditorRole).value<void*>())
                          : nullptr;
}

} // namespace formdesigner
