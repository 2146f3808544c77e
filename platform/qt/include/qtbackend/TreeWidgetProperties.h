#pragma once
// What mkTreeViewWidget's Qt properties read and write on its tree control, in the platform's
// own terms (whole numbers, colours, bytes). The widget's constructor fills it where the
// control's header is included, so that this layer stays below the component.

#include <base/MemoryStream.h>
#include <base/Types.h>
#include <gfx/Color.h>

#include <cstdint>
#include <string>

namespace qtbackend {

// The whole-number properties; an enumeration travels as its ordinal, the options as the mask
// of their set.
enum class TreeValue {
    Options,
    BorderStyle,
    ChangeDelay,
    DragMode,
    Indent,
    ItemHeight,
    ScrollDelayTime,
    SortType
};
// The colour properties.
enum class TreeColor { Color, SelectedColor, UnfocusedSelectedColor, DropSelectedColor, MarkColor };

class TreeWidgetProperties {
public:
    virtual ~TreeWidgetProperties() = default;
    // A whole-number property of the tree control.
    virtual std::int64_t Value(TreeValue which) const = 0;
    virtual void SetValue(TreeValue which, std::int64_t value) = 0;
    // A colour property of the tree control.
    virtual TColor Color(TreeColor which) const = 0;
    virtual void SetColor(TreeColor which, TColor value) = 0;
    // The nodes as the binary tree stream; empty for a tree without nodes.
    virtual std::string Nodes() const = 0;
    // Replaces the nodes with those of a binary tree stream; empty bytes clear them.
    virtual void SetNodes(const std::string& stream) = 0;
};

// The properties of a tree control of class TTree, read and written through its getters and
// setters.
template <class TTree> class TreeWidgetPropertiesOf final : public TreeWidgetProperties {
public:
    // Reads and writes the properties of tree.
    explicit TreeWidgetPropertiesOf(TTree* tree) : FTree(tree) {}

    // The property's value from the control's getter.
    std::int64_t Value(TreeValue which) const override {
        switch (which) {
        case TreeValue::Options:
            return static_cast<std::int64_t>(FTree->GetOptions().Mask());
        case TreeValue::BorderStyle:
            return FTree->GetBorderStyle();
        case TreeValue::ChangeDelay:
            return FTree->GetChangeDelay();
        case TreeValue::DragMode:
            return FTree->GetDragMode();
        case TreeValue::Indent:
            return FTree->GetIndent();
        case TreeValue::ItemHeight:
            return FTree->GetItemHeight();
        case TreeValue::ScrollDelayTime:
            return FTree->GetScrollDelayTime();
        case TreeValue::SortType:
            return FTree->GetSortType();
        }
        return 0;
    }

    // Sets the property through the control's setter.
    void SetValue(TreeValue which, std::int64_t value) override {
        switch (which) {
        case TreeValue::Options:
            FTree->SetOptions(
                decltype(FTree->GetOptions())::FromMask(static_cast<std::uint64_t>(value)));
            break;
        case TreeValue::BorderStyle:
            FTree->SetBorderStyle(static_cast<decltype(FTree->GetBorderStyle())>(value));
            break;
        case TreeValue::ChangeDelay:
            FTree->SetChangeDelay(static_cast<Integer>(value));
            break;
        case TreeValue::DragMode:
            FTree->SetDragMode(static_cast<decltype(FTree->GetDragMode())>(value));
            break;
        case TreeValue::Indent:
            FTree->SetIndent(static_cast<Integer>(value));
            break;
        case TreeValue::ItemHeight:
            FTree->SetItemHeight(static_cast<decltype(FTree->GetItemHeight())>(value));
            break;
        case TreeValue::ScrollDelayTime:
            FTree->SetScrollDelayTime(static_cast<Integer>(value));
            break;
        case TreeValue::SortType:
            FTree->SetSortType(static_cast<decltype(FTree->GetSortType())>(value));
            break;
        }
    }

    // The colour from the control's getter.
    TColor Color(TreeColor which) const override {
        switch (which) {
        case TreeColor::Color:
            return FTree->GetColor();
        case TreeColor::SelectedColor:
            return FTree->GetSelectedColor();
        case TreeColor::UnfocusedSelectedColor:
            return FTree->GetUnfocusedSelectedColor();
        case TreeColor::DropSelectedColor:
            return FTree->GetDropSelectedColor();
        case TreeColor::MarkColor:
            return FTree->GetMarkColor();
        }
        return clNone;
    }

    // Sets the colour through the control's setter.
    void SetColor(TreeColor which, TColor value) override {
        switch (which) {
        case TreeColor::Color:
            FTree->SetColor(value);
            break;
        case TreeColor::SelectedColor:
            FTree->SetSelectedColor(value);
            break;
        case TreeColor::UnfocusedSelectedColor:
            FTree->SetUnfocusedSelectedColor(value);
            break;
        case TreeColor::DropSelectedColor:
            FTree->SetDropSelectedColor(value);
            break;
        case TreeColor::MarkColor:
            FTree->SetMarkColor(value);
            break;
        }
    }

    std::string Nodes() const override {
        if (FTree->GetItems()->GetCount() == 0)
            return {};
        TMemoryStream stream;
        FTree->SaveToStream(&stream, true);
        return std::string(static_cast<const char*>(stream.Memory()),
                           static_cast<std::size_t>(stream.GetSize()));
    }

    void SetNodes(const std::string& bytes) override {
        if (bytes.empty()) {
            FTree->GetItems()->Clear();
            return;
        }
        TMemoryStream stream;
        stream.Write(bytes.data(), static_cast<Integer>(bytes.size()));
        stream.Seek(0, soBeginning);
        FTree->LoadFromStream(&stream);
    }

private:
    TTree* FTree;
};

} // namespace qtbackend
