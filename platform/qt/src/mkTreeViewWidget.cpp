/*
 * Presents the settings of a tree view to Qt as typed properties. Each getter and setter converts
 * between the Qt type and what FProperties takes or returns under a TreeValue or TreeColor key,
 * and keeps no copy here. Colours all pass through ColorOf and SetColorOf, while the nodes travel
 * as Base64 text around a binary stream.
 */
#include <qtbackend/mkTreeViewWidget.h>

#include <base/Exceptions.h>

#include <QtGlobal>

namespace {

using qtbackend::TreeColor;
using qtbackend::TreeValue;

// TColor and COLORREF hold red in the low byte, then green, then blue.
constexpr unsigned ByteMask = 0xFF;
constexpr int GreenShift = 8;
constexpr int BlueShift = 16;

} // namespace

mkTreeViewWidget::~mkTreeViewWidget() = default;

// The set travels as one integer of flag bits, and fromInt takes them as they are, so a bit
// without a named option survives being read and set back.
mkTreeViewWidget::TreeOptions mkTreeViewWidget::options() const {
    return TreeOptions::fromInt(static_cast<int>(FProperties->Value(TreeValue::Options)));
}

void mkTreeViewWidget::setOptions(TreeOptions value) {
    FProperties->SetValue(TreeValue::Options, value.toInt());
}

// The cast checks no range, so the number held must be that of a BorderStyle; dragMode and
// sortType rely on the same rule.
mkTreeViewWidget::BorderStyle mkTreeViewWidget::borderStyle() const {
    return static_cast<BorderStyle>(FProperties->Value(TreeValue::BorderStyle));
}

void mkTreeViewWidget::setBorderStyle(BorderStyle value) {
    FProperties->SetValue(TreeValue::BorderStyle, value);
}

int mkTreeViewWidget::changeDelay() const {
    return static_cast<int>(FProperties->Value(TreeValue::ChangeDelay));
}

// The number is passed on unchecked, as in the other integer setters, so any limit has to be
// applied behind FProperties.
void mkTreeViewWidget::setChangeDelay(int value) {
    FProperties->SetValue(TreeValue::ChangeDelay, value);
}

// ColorToRGB first resolves a system colour such as clWindow, which QColor cannot express, so a
// colour read here and set back becomes a fixed one. For example, 0x332211 gives red 0x11, green
// 0x22 and blue 0x33.
QColor mkTreeViewWidget::ColorOf(TreeColor which) const {
    const COLORREF rgb = ColorToRGB(FProperties->Color(which));
    return QColor(static_cast<int>(rgb & ByteMask),
                  static_cast<int>((rgb >> GreenShift) & ByteMask),
                  static_cast<int>((rgb >> BlueShift) & ByteMask));
}

// The components lie in 0..255, so the shifted bytes cannot overlap: red 0x11, green 0x22 and blue
// 0x33 give 0x332211. Alpha is dropped, and an invalid QColor is stored as black.
void mkTreeViewWidget::SetColorOf(TreeColor which, const QColor& value) {
    const QColor rgb = value.toRgb();
    FProperties->SetColor(which,
                          static_cast<TColor>(static_cast<unsigned>(rgb.red()) |
                                              static_cast<unsigned>(rgb.green()) << GreenShift |
                                              static_cast<unsigned>(rgb.blue()) << BlueShift));
}

QColor mkTreeViewWidget::color() const {
    return ColorOf(TreeColor::Color);
}

void mkTreeViewWidget::setColor(const QColor& value) {
    SetColorOf(TreeColor::Color, value);
}

QColor mkTreeViewWidget::selectedColor() const {
    return ColorOf(TreeColor::SelectedColor);
}

void mkTreeViewWidget::setSelectedColor(const QColor& value) {
    SetColorOf(TreeColor::SelectedColor, value);
}

QColor mkTreeViewWidget::unfocusedSelectedColor() const {
    return ColorOf(TreeColor::UnfocusedSelectedColor);
}

void mkTreeViewWidget::setUnfocusedSelectedColor(const QColor& value) {
    SetColorOf(TreeColor::UnfocusedSelectedColor, value);
}

QColor mkTreeViewWidget::dropSelectedColor() const {
    return ColorOf(TreeColor::DropSelectedColor);
}

void mkTreeViewWidget::setDropSelectedColor(const QColor& value) {
    SetColorOf(TreeColor::DropSelectedColor, value);
}

QColor mkTreeViewWidget::markColor() const {
    return ColorOf(TreeColor::MarkColor);
}

void mkTreeViewWidget::setMarkColor(const QColor& value) {
    SetColorOf(TreeColor::MarkColor, value);
}

mkTreeViewWidget::DragMode mkTreeViewWidget::dragMode() const {
    return static_cast<DragMode>(FProperties->Value(TreeValue::DragMode));
}

void mkTreeViewWidget::setDragMode(DragMode value) {
    FProperties->SetValue(TreeValue::DragMode, value);
}

int mkTreeViewWidget::indent() const {
    return static_cast<int>(FProperties->Value(TreeValue::Indent));
}

void mkTreeViewWidget::setIndent(int value) {
    FProperties->SetValue(TreeValue::Indent, value);
}

int mkTreeViewWidget::itemHeight() const {
    return static_cast<int>(FProperties->Value(TreeValue::ItemHeight));
}

void mkTreeViewWidget::setItemHeight(int value) {
    FProperties->SetValue(TreeValue::ItemHeight, value);
}

int mkTreeViewWidget::scrollDelayTime() const {
    return static_cast<int>(FProperties->Value(TreeValue::ScrollDelayTime));
}

void mkTreeViewWidget::setScrollDelayTime(int value) {
    FProperties->SetValue(TreeValue::ScrollDelayTime, value);
}

mkTreeViewWidget::SortType mkTreeViewWidget::sortType() const {
    return static_cast<SortType>(FProperties->Value(TreeValue::SortType));
}

void mkTreeViewWidget::setSortType(SortType value) {
    FProperties->SetValue(TreeValue::SortType, value);
}

// The stream is binary, so its size is passed along explicitly; a zero byte would otherwise end
// the copy early. The bytes 01 00 02 become AQAC.
QByteArray mkTreeViewWidget::nodes() const {
    const std::string stream = FProperties->Nodes();
    return QByteArray(stream.data(), static_cast<qsizetype>(stream.size())).toBase64();
}

void mkTreeViewWidget::setNodes(const QByteArray& value) {
    // fromBase64 in its default mode skips characters outside the alphabet instead of failing, so
    // damaged text shows up only when SetNodes reads the decoded bytes.
    const QByteArray stream = QByteArray::fromBase64(value);
    // The value comes from a form file, outside input: a damaged one is reported and leaves the
    // tree empty, and no exception crosses the Qt code that sets properties.
    try {
        FProperties->SetNodes(stream.toStdString());
    } catch (const Exception& e) {
        qWarning("mkTreeViewWidget: the nodes of the form cannot be read: %s", e.what());
        FProperties->SetNodes({});
    }
}
