// The tree on a Qt form at a device pixel ratio of 1.5, under visual styles (Fusion with its own
// palette): its program of its own, since the ratio is chosen before the QApplication is made.
// A check box is drawn at the screen's own pixels, 24 of them for the 16 pixels of 96 dots per
// inch, and is what the style itself draws at that ratio, not a picture of 96 dots per inch
// grown by half.

#include "../HitColumns.h"

#include <mkTreeView/mkTreeView.h>

#include <comctl/TreeView.h>
#include <qtbackend/PaletteColors.h>
#include <qtbackend/QtScreenBackend.h>
#include <qtbackend/QtThemeService.h>
#include <qtbackend/mkTreeViewWidget.h>

#include <vcl/Application.h>
#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <memory>

namespace {

constexpr double kRatio = 1.5;

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1.5");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    qtbackend::Install(app);
    return RUN_ALL_TESTS();
}

namespace {

TEST(FractionalDpi, TheStylesCheckBoxIsDrawnAtTheScreensOwnPixels) {
    ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), kRatio);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    QApplication::setPalette(fusion->standardPalette());
    qtbackend::ApplyPaletteColors(fusion->standardPalette());
    Application->SetVisualStyles(true);
    qtbackend::InstallVisualStyles(fusion.get());

    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* widget = new mkTreeViewWidget(&form);
    layout->addWidget(widget);
    TmkTreeView* tree = widget->tree();
    tree->SetOptions(tree->GetOptions().Include(moCheckSupport));
    TmkTreeViewNode* node = tree->GetItems()->AddChild(nullptr, "Pears");
    node->SetStateIndex(mkCheckImage::BoxOn);
    form.resize(180, 90);
    form.show();
    QCoreApplication::processEvents();
    kernel::PumpMessages();

    constexpr int side = 24; // 16 pixels of 96 dots per inch
    EXPECT_EQ(CheckImages()->GetWidth(), side);
    EXPECT_EQ(CheckImages()->GetHeight(), side);

    // The tree's client area in the screen's pixels: a grab of the widget at the ratio holds one
    // pixel per kernel pixel.
    const QImage whole = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    POINT origin{0, 0};
    ClientToScreen(tree->GetHandle(), &origin);
    ScreenToClient(widget->Handle(), &origin);
    const RECT icon = StateIconOf(tree->GetHandle(), node->GetItemId());
    ASSERT_EQ(icon.Width(), side);

    // The style's own check box at this ratio, on the window colour.
    const int indicator = fusion->pixelMetric(QStyle::PM_IndicatorWidth);
    const int drawn = static_cast<int>(std::lround(indicator * kRatio));
    QImage expected(drawn, drawn, QImage::Format_RGB32);
    expected.setDevicePixelRatio(kRatio);
    expected.fill(QApplication::palette().color(QPalette::Base));
    {
        QStyleOptionButton option;
        option.rect = QRect(0, 0, indicator, indicator);
        option.palette = QApplication::palette();
        option.state = QStyle::State_Active | QStyle::State_Enabled | QStyle::State_On;
        QPainter painter(&expected);
        fusion->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    }
    expected.setDevicePixelRatio(1);
    const int inset = (side - drawn) / 2;
    const QImage shown =
        whole.copy(origin.X + icon.Left + inset, origin.Y + icon.Top + inset, drawn, drawn);
    EXPECT_EQ(shown, expected);

    qtbackend::RemoveVisualStyles();
    Application->SetVisualStyles(false);
}

} // namespace
