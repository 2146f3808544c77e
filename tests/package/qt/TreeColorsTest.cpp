// The tree on a Qt form takes its system colours from a Qt palette when asked (as Install does on
// a real screen): a dark palette gives a dark tree with light text, and the classic colours come
// back on request.

#include <mkTreeView/mkTreeView.h>

#include <comctl/TreeView.h>
#include <qtbackend/PaletteColors.h>
#include <qtbackend/mkTreeViewWidget.h>

#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A point of `tree`'s client area in the coordinates of the widget that hosts it.
QPoint InWidget(mkTreeViewWidget* widget, POINT client) {
    ClientToScreen(widget->tree()->GetHandle(), &client);
    ScreenToClient(widget->Handle(), &client);
    return QPoint(client.X, client.Y);
}

int LightPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y).lightness() > 150 ? 1 : 0;
    return count;
}

TEST(TreeColors, ADarkPaletteGivesADarkTreeAndTheClassicColoursComeBack) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* widget = new mkTreeViewWidget(&form);
    layout->addWidget(widget);
    form.resize(200, 160);
    TmkTreeViewNode* node = widget->tree()->GetItems()->AddChild(nullptr, "Dark");
    form.show();
    QCoreApplication::processEvents();
    kernel::PumpMessages();

    RECT label{};
    TreeView_GetItemRect(widget->tree()->GetHandle(), node->GetItemId(), &label, TRUE);
    const QPoint empty = InWidget(widget, {label.Left, label.Bottom + 20});
    const QRect text(InWidget(widget, {label.Left + 1, label.Top + 1}),
                     InWidget(widget, {label.Right - 2, label.Bottom - 2}));
    const auto grab = [&] {
        QCoreApplication::processEvents();
        kernel::PumpMessages();
        return widget->grab().toImage();
    };
    EXPECT_EQ(grab().pixelColor(empty), QColor(Qt::white)) << "the classic window colour";

    QPalette dark;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Window, QColor(50, 50, 50));
    dark.setColor(QPalette::Button, QColor(50, 50, 50));
    qtbackend::ApplyPaletteColors(dark);
    QImage shot = grab();
    EXPECT_EQ(shot.pixelColor(empty), QColor(30, 30, 30));
    EXPECT_GT(LightPixels(shot, text), 0) << "the label is drawn in the light text colour";

    qtbackend::ApplyClassicColors();
    shot = grab();
    EXPECT_EQ(shot.pixelColor(empty), QColor(Qt::white));
    EXPECT_LT(LightPixels(shot, text), text.width() * text.height()) << "black text on white again";
}

// While the tree is shown, a new application palette (as a change of the desktop's theme brings)
// repaints it in the new colours; once the program asks for the classic colours, they stay.
TEST(TreeColors, TheTreeFollowsTheApplicationPaletteWhileItIsShown) {
    const QPalette original = QGuiApplication::palette();
    qtbackend::ApplyPaletteColors(original);
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* widget = new mkTreeViewWidget(&form);
    layout->addWidget(widget);
    form.resize(200, 160);
    TmkTreeViewNode* node = widget->tree()->GetItems()->AddChild(nullptr, "Themed");
    form.show();
    RECT label{};
    TreeView_GetItemRect(widget->tree()->GetHandle(), node->GetItemId(), &label, TRUE);
    const QPoint empty = InWidget(widget, {label.Left, label.Bottom + 20});
    const auto grab = [&] {
        QCoreApplication::processEvents();
        kernel::PumpMessages();
        return widget->grab().toImage();
    };
    ASSERT_EQ(grab().pixelColor(empty), original.color(QPalette::Base));

    QPalette dark = original;
    dark.setColor(QPalette::Base, QColor(25, 25, 35));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    QApplication::setPalette(dark);
    EXPECT_EQ(grab().pixelColor(empty), QColor(25, 25, 35));

    qtbackend::ApplyClassicColors();
    QPalette other = dark;
    other.setColor(QPalette::Base, QColor(60, 20, 20));
    QApplication::setPalette(other);
    EXPECT_EQ(grab().pixelColor(empty), QColor(Qt::white)) << "the classic colours were chosen";

    QApplication::setPalette(original);
    grab();
}

} // namespace
