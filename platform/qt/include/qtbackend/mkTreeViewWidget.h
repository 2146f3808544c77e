#pragma once
// The tree-view control as a Qt widget. Include <mkTreeView/mkTreeView.h> as well to use it:
//
//   auto* w = new mkTreeViewWidget(parent);
//   layout->addWidget(w);
//   w->tree()->GetItems()->AddChild(nullptr, "First");
//
// The widget owns the control; the control's events (OnChange, OnChecked, ...) fire as they do
// on a form of the class library.
//
// The control's published properties are the widget's Qt properties as well, so that Qt
// Designer edits them, .ui files store them and QUiLoader and uic code set them: the options as
// flags, the border style, sort type and drag mode as enumerations, the colours, the change
// delay, the indent, the item height and the scroll delay, and the nodes as `nodes`, the binary
// tree stream in base64 (empty for a tree without nodes). A colour read is the RGB value shown
// now (a system colour looked up); a colour written is that fixed value.

#include <qtbackend/ControlWidget.h>
#include <qtbackend/TreeWidgetProperties.h>

#include <QByteArray>
#include <QColor>

#include <memory>

#include <vcl/Application.h>

class TmkTreeView;

class mkTreeViewWidget : public qtbackend::ControlWidget<TmkTreeView> {
    Q_OBJECT
    // The control's options, as flags.
    Q_PROPERTY(TreeOptions options READ options WRITE setOptions)
    // Whether the control draws a border.
    Q_PROPERTY(BorderStyle borderStyle READ borderStyle WRITE setBorderStyle)
    // The delay in milliseconds of the change notification.
    Q_PROPERTY(int changeDelay READ changeDelay WRITE setChangeDelay)
    // The control's background colour.
    Q_PROPERTY(QColor color READ color WRITE setColor)
    // The background colour of selected nodes while the control has the focus.
    Q_PROPERTY(QColor selectedColor READ selectedColor WRITE setSelectedColor)
    // The background colour of selected nodes while the control does not have the focus.
    Q_PROPERTY(
        QColor unfocusedSelectedColor READ unfocusedSelectedColor WRITE setUnfocusedSelectedColor)
    // The background colour of the drop target node.
    Q_PROPERTY(QColor dropSelectedColor READ dropSelectedColor WRITE setDropSelectedColor)
    // The colour of the insert mark.
    Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor)
    // Whether a drag starts by itself on a left press.
    Q_PROPERTY(DragMode dragMode READ dragMode WRITE setDragMode)
    // The indentation per level in pixels.
    Q_PROPERTY(int indent READ indent WRITE setIndent)
    // The height of a row in pixels.
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)
    // The native control's scroll time in milliseconds.
    Q_PROPERTY(int scrollDelayTime READ scrollDelayTime WRITE setScrollDelayTime)
    // How the tree keeps itself sorted.
    Q_PROPERTY(SortType sortType READ sortType WRITE setSortType)
    // The nodes as the binary tree stream in base64; empty for none.
    Q_PROPERTY(QByteArray nodes READ nodes WRITE setNodes)

public:
    // The control's options, one bit per option in the order of its option set.
    enum TreeOption {
        moAutoExpand = 1 << 0,
        moAutoEraseBackground = 1 << 1,
        moAutoScroll = 1 << 2,
        moCheckSupport = 1 << 3,
        moHideSelection = 1 << 4,
        moHotTrack = 1 << 5,
        moLevelSelection = 1 << 6,
        moMultiSelect = 1 << 7,
        moNoScroll = 1 << 8,
        moReadOnly = 1 << 9,
        moRightClickSelect = 1 << 10,
        moRowSelect = 1 << 11,
        moShowButtons = 1 << 12,
        moShowLines = 1 << 13,
        moShowRoot = 1 << 14,
        moToolTips = 1 << 15,
        moVerifyData = 1 << 16,
    };
    Q_DECLARE_FLAGS(TreeOptions, TreeOption)
    Q_FLAG(TreeOptions)
    // Whether the control draws a border: none or a single line.
    enum BorderStyle { bsNone, bsSingle };
    Q_ENUM(BorderStyle)
    // Whether a drag starts by itself on a left press (dmAutomatic) or only by BeginDrag.
    enum DragMode { dmManual, dmAutomatic };
    Q_ENUM(DragMode)
    // How the tree keeps itself sorted: not at all, by data, by text, or by both.
    enum SortType { stNone, stData, stText, stBoth };
    Q_ENUM(SortType)

    // A template only so that its body is compiled where the control's header is included. The
    // parent is named (nullptr for a window of its own): a widget that Qt's type system could
    // make without arguments would have its constructor compiled into this layer, which does
    // not see the control.
    template <class TTree = TmkTreeView>
    explicit mkTreeViewWidget(QWidget* parent)
        : ControlWidget(parent),
          FProperties(std::make_unique<qtbackend::TreeWidgetPropertiesOf<TTree>>(
              static_cast<TTree*>(control()))) {
        // The tree looks at home among the widgets around it, unless the application chose.
        Application->UseVisualStylesUnlessChosen();
    }
    ~mkTreeViewWidget() override;

    // The tree control the widget holds.
    template <class TTree = TmkTreeView> TTree* tree() const {
        return static_cast<TTree*>(Control());
    }

    // The control's options as Qt flags, one bit per option of its option set.
    TreeOptions options() const;
    // Sets the control's options from Qt flags.
    void setOptions(TreeOptions value);
    // The control's border style.
    BorderStyle borderStyle() const;
    // Sets the control's border style.
    void setBorderStyle(BorderStyle value);
    // The control's ChangeDelay in milliseconds.
    int changeDelay() const;
    // Sets the control's ChangeDelay in milliseconds.
    void setChangeDelay(int value);
    // The control's background colour as shown now.
    QColor color() const;
    // Sets the control's background colour to a fixed colour.
    void setColor(const QColor& value);
    // The background colour of selected nodes while the control has the focus.
    QColor selectedColor() const;
    // Sets the background colour of selected nodes while the control has the focus.
    void setSelectedColor(const QColor& value);
    // The background colour of selected nodes while the control does not have the focus.
    QColor unfocusedSelectedColor() const;
    // Sets the background colour of selected nodes while the control does not have the focus.
    void setUnfocusedSelectedColor(const QColor& value);
    // The background colour of the drop target node.
    QColor dropSelectedColor() const;
    // Sets the background colour of the drop target node.
    void setDropSelectedColor(const QColor& value);
    // The colour of the insert mark.
    QColor markColor() const;
    // Sets the colour of the insert mark.
    void setMarkColor(const QColor& value);
    // The control's drag mode.
    DragMode dragMode() const;
    // Sets the control's drag mode.
    void setDragMode(DragMode value);
    // The control's indentation per level in pixels.
    int indent() const;
    // Sets the control's indentation per level in pixels.
    void setIndent(int value);
    // The control's row height in pixels.
    int itemHeight() const;
    // Sets the control's row height in pixels.
    void setItemHeight(int value);
    // The native control's scroll time in milliseconds.
    int scrollDelayTime() const;
    // Sets the native control's scroll time in milliseconds.
    void setScrollDelayTime(int value);
    // How the control keeps its nodes sorted.
    SortType sortType() const;
    // Sets how the control keeps its nodes sorted.
    void setSortType(SortType value);
    // The nodes as the binary tree stream in base64. A value that cannot be read is reported
    // as a warning and leaves the tree without nodes.
    QByteArray nodes() const;
    // Replaces the nodes with those of a binary tree stream in base64.
    void setNodes(const QByteArray& value);

private:
    QColor ColorOf(qtbackend::TreeColor which) const;
    void SetColorOf(qtbackend::TreeColor which, const QColor& value);

    std::unique_ptr<qtbackend::TreeWidgetProperties> FProperties;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(mkTreeViewWidget::TreeOptions)
