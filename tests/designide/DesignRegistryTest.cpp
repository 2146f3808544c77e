// The designer's choice of editors among what packages registered, and the base property editor
// reading and writing the kinds of published properties as the Object Inspector shows them.
#include <designide/DesignRegistry.h>

#include <vcl/Control.h>
#include <vcl/Menus.h>
#include <vcl/PropInfo.h>
#include <vcl/WinControl.h>

#include <gfx/Font.h>

#include <gtest/gtest.h>

namespace {

// Stands in for the designer and records what editors do to it: each Modified call adds one to
// ModifiedCount, so a test compares the count before and after an edit. Root stays null until a
// test sets it.
class TRecordingDesigner : public IDesigner {
public:
    void Modified() override { ++ModifiedCount; }
    TComponent* GetRoot() const override { return Root; }
    int ModifiedCount = 0;
    TComponent* Root = nullptr;
};

// Each Id makes a distinct editor class whose value text names it, so a test can tell from
// GetValue alone which registration was chosen.
template <int Id> class TTaggedPropertyEditor : public TClassProperty {
public:
    using TClassProperty::TClassProperty;
    String GetValue() override { return "editor " + std::to_string(Id); }
};

// The same idea for component editors: the single verb carries the Id, while the count of 1 sets
// it apart from an editor without verbs.
template <int Id> class TTaggedComponentEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    int GetVerbCount() override { return 1; }
    String GetVerb(int) override { return "verb " + std::to_string(Id); }
};

class DesignRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterPlatformClasses(); }
    // Runs before the members are destroyed, so Scope still exists here. Clearing the
    // registrations keeps one test's editors from being found by the next.
    void TearDown() override { designide::UnregisterPackage("test"); }

    // Dereferences info unchecked, so the class must have been found first.
    const TPropInfo* Prop(const TClassInfo* info, const char* name) {
        return info->FindProperty(name);
    }

    TRecordingDesigner Designer;
    designide::TPackageScope Scope{"test"};
};

TEST_F(DesignRegistryTest, TheMostSpecificLatestPropertyEditorWins) {
    const TClassInfo* control = FindClassInfo(std::type_index(typeid(TControl)));
    const TClassInfo* win = FindClassInfo(std::type_index(typeid(TWinControl)));
    TWinControl component(nullptr);
    const TPropInfo* font = Prop(win, "Font");

    // The baseline: with nothing registered for the font's type, the lookup gives null rather than
    // a default editor.
    EXPECT_EQ(designide::FindPropertyEditor(&Designer, {&component}, font), nullptr);
    const struct {
        const TClassInfo* componentClass;
        const char* name;
        TPropertyEditorClass editor;
        const char* expected;
    } rows[] = {
        {nullptr, "", PropertyEditorClass<TTaggedPropertyEditor<1>>("E1"), "editor 1"},
        {control, "", PropertyEditorClass<TTaggedPropertyEditor<2>>("E2"), "editor 2"},
        {nullptr, "Font", PropertyEditorClass<TTaggedPropertyEditor<3>>("E3"), "editor 3"},
        // Less specific than the name-limited one: it does not win although it is later.
        {control, "", PropertyEditorClass<TTaggedPropertyEditor<4>>("E4"), "editor 3"},
        {win, "font", PropertyEditorClass<TTaggedPropertyEditor<5>>("E5"), "editor 5"},
        // Limited to a class the component is not: not taken.
        {FindClassInfo(std::type_index(typeid(TFont))), "Font",
         PropertyEditorClass<TTaggedPropertyEditor<6>>("E6"), "editor 5"},
    };
    // Registrations pile up from row to row, so the order of the rows matters and each expected
    // value is the winner among all rows so far. Row 3 has no class but beats row 2, so a property
    // name outweighs a class. Row 5 has both and wins although it spells the name "font", so case
    // does not count.
    for (const auto& row : rows) {
        RegisterPropertyEditor(TypeInfo<TFont>(), row.componentClass, row.name, row.editor);
        auto editor = designide::FindPropertyEditor(&Designer, {&component}, font);
        ASSERT_NE(editor, nullptr) << row.expected;
        EXPECT_EQ(editor->GetValue(), row.expected);
    }
    // Another type's property gets none of them.
    EXPECT_EQ(designide::FindPropertyEditor(&Designer, {&component}, Prop(win, "Tag")), nullptr);
}

TEST_F(DesignRegistryTest, ComponentEditorsComeFromTheNearestClassAndGoWithTheirPackage) {
    TWinControl component(nullptr);
    // Unlike the property editor lookup, this one yields an editor even when nothing is
    // registered; it just has no verbs.
    EXPECT_EQ(designide::GetComponentEditor(&component, &Designer)->GetVerbCount(), 0);

    RegisterComponentEditor(FindClassInfo(std::type_index(typeid(TWinControl))),
                            ComponentEditorClass<TTaggedComponentEditor<1>>("C1"));
    // Registered later, yet the TWinControl still gets "verb 1": the nearer class counts for more
    // than the later registration.
    RegisterComponentEditor(FindClassInfo(std::type_index(typeid(TControl))),
                            ComponentEditorClass<TTaggedComponentEditor<2>>("C2"));
    EXPECT_EQ(designide::GetComponentEditor(&component, &Designer)->GetVerb(0), "verb 1");
    TControl plain(nullptr);
    EXPECT_EQ(designide::GetComponentEditor(&plain, &Designer)->GetVerb(0), "verb 2");

    // TearDown unregisters the same package again, so a second call for the name has to be
    // harmless.
    designide::UnregisterPackage("test");
    EXPECT_TRUE(designide::ComponentEditorRegistrations().empty());
    EXPECT_EQ(designide::GetComponentEditor(&component, &Designer)->GetVerbCount(), 0);
}

TEST_F(DesignRegistryTest, ThePropertyEditorShowsAndSetsEveryKindOfValue) {
    TWinControl a(nullptr), b(nullptr);
    const TClassInfo* info = FindClassInfo(&a);
    const struct {
        const char* property;
        const char* typed;
        const char* shown;
    } rows[] = {
        {"Left", "$10", "16"},         {"Color", "clRed", "clRed"},  {"Color", "12345", "12345"},
        {"Visible", "false", "False"}, {"Hint", "a hint", "a hint"},
    };
    for (const auto& row : rows) {
        // The editor covers both components, and it shows a value only where they agree. A
        // non-empty result below therefore also proves that SetValue wrote to a and b alike.
        TPropertyEditor editor(&Designer, {&a, &b}, Prop(info, row.property));
        const int before = Designer.ModifiedCount;
        editor.SetValue(row.typed);
        EXPECT_EQ(editor.GetValue(), row.shown) << row.property;
        // One edit counts as one modification, however many components it changes.
        EXPECT_EQ(Designer.ModifiedCount, before + 1) << row.property;
    }
    TPropertyEditor style(&Designer, {a.GetFont()}, Prop(FindClassInfo(a.GetFont()), "Style"));
    style.SetValue("[fsItalic, fsBold]");
    // The text is rebuilt from the stored set, not echoed: the typed order and the space after the
    // comma are gone.
    EXPECT_EQ(style.GetValue(), "[fsBold,fsItalic]");
    EXPECT_THROW(style.SetValue("[fsShiny]"), EPropertyError);
    EXPECT_THROW(TPropertyEditor(&Designer, {&a}, Prop(info, "Left")).SetValue("ten"),
                 EPropertyError);

    // Components that do not agree show no value.
    a.SetLeft(1);
    b.SetLeft(2);
    EXPECT_EQ(TPropertyEditor(&Designer, {&a, &b}, Prop(info, "Left")).GetValue(), "");
}

TEST_F(DesignRegistryTest, AReferenceTakesOnlyAComponentOfItsClass) {
    TWinControl root(nullptr);
    // Set before the editor is used, because component names are looked up from the designer's
    // root.
    Designer.Root = &root;
    // The root owns the control and the menu and frees them when it goes out of scope, so the test
    // deletes neither.
    auto* control = new TWinControl(&root);
    control->SetName("Control1");
    auto* menu = new TPopupMenu(&root);
    menu->SetName("PopupMenu1");
    TPropertyEditor editor(&Designer, {control}, Prop(FindClassInfo(control), "PopupMenu"));
    editor.SetValue("PopupMenu1");
    EXPECT_EQ(control->GetPopupMenu(), menu);
    // "Control1" exists but has the wrong class, while "Nobody" does not exist at all. Both throw,
    // and the menu set before stays in place.
    EXPECT_THROW(editor.SetValue("Control1"), EPropertyError) << "a control is no menu";
    EXPECT_THROW(editor.SetValue("Nobody"), EPropertyError);
    EXPECT_EQ(control->GetPopupMenu(), menu);
    // Empty text is a valid entry that clears the reference, not an unknown name.
    editor.SetValue("");
    EXPECT_EQ(control->GetPopupMenu(), nullptr);
}

TEST_F(DesignRegistryTest, AClassPropertyShowsItsObjectAndGivesItsAddress) {
    TWinControl a(nullptr);
    TClassProperty editor(&Designer, {&a}, Prop(FindClassInfo(&a), "Font"));
    EXPECT_EQ(editor.GetValue(), "(TFont)");
    // The ordinal value of a class property is the object's pointer as an integer, here that of
    // the very font the component holds.
    EXPECT_EQ(editor.GetOrdValue(), reinterpret_cast<std::intptr_t>(a.GetFont()));
    EXPECT_TRUE(editor.GetAttributes().Contains(paSubProperties));
    EXPECT_TRUE(editor.GetAttributes().Contains(paReadOnly));
}

} // namespace
