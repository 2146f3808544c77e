// The tree on a Qt form at a device pixel ratio of 2. Its own program, since the ratio is chosen
// (QT_SCALE_FACTOR) before the QApplication is made. The kernel then counts the screen's own
// pixels and reports 192 dots per inch, so the tree draws at the screen's resolution: its text
// gets twice the pixels, and its check boxes are their picture with each pixel doubled, with no
// blurred colours at their edges, unlike a picture drawn at 96 dots per inch and scaled up.

#include <mkTreeView/mkTreeView.h>

#include <comctl/TreeView.h>
#include <qtbackend/QtScreenBackend.h>
#include <qtbackend/WindowComposer.h>
#include <qtbackend/mkTreeViewWidget.h>

#include <gfx/Gdi.h>
#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <set>

namespace {

constexpr double kRatio = 2.0;

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    qtbackend::Install(app);
    return RUN_ALL_TESTS();
}

namespace {

// A form with a tree whose one child carries a checked check box, made at the kernel's current
// resolution.
struct CheckedTree {
    QWidget Form;
    mkTreeViewWidget* Widget;
    TmkTreeViewNode* Child;

    CheckedTree() {
        auto* layout = new QVBoxLayout(&Form);
        layout->setContentsMargins(0, 0, 0, 0);
        Widget = new mkTreeViewWidget(&Form);
        layout->addWidget(Widget);
        TmkTreeView* tree = Widget->tree();
        tree->SetOptions(tree->GetOptions().Include(moCheckSupport));
        TmkTreeViewNode* parent = tree->GetItems()->AddChild(nullptr, "Fruit");
        parent->SetCheckType(mktCheckBox);
        Child = tree->GetItems()->AddChild(parent, "Pears");
        Child->SetCheckState(mksChecked);
        parent->Expand(false);
        Form.resize(180, 90);
        Form.show();
        // The check images that all trees share are made again at the kernel's resolution.
        kernel::BroadcastSysColorChange();
        QCoreApplication::processEvents();
        kernel::PumpMessages();
    }

    HWND Tree() const { return Widget->tree()->GetHandle(); }

    // The child's state image in the tree's client coordinates, found by asking the tree what
    // lies under each point of the row's middle.
    RECT StateIcon() const {
        RECT row{};
        TreeView_GetItemRect(Tree(), Child->GetItemId(), &row, FALSE);
        RECT icon{row.Right, row.Top, row.Left, row.Bottom};
        for (int x = row.Left; x < row.Right; ++x) {
            TVHITTESTINFO hit;
            hit.pt = {x, (row.Top + row.Bottom) / 2};
            TreeView_HitTest(Tree(), &hit);
            if (hit.flags & TVHT_ONITEMSTATEICON) {
                icon.Left = std::min(icon.Left, x);
                icon.Right = std::max(icon.Right, x + 1);
            }
        }
        return icon;
    }

    int ItemHeight() const {
        RECT row{};
        TreeView_GetItemRect(Tree(), Child->GetItemId(), &row, FALSE);
        return row.Height();
    }
};

// The picture of the tree's client area in kernel pixels: a grab of the Qt widget, which at a
// ratio equal to the kernel's scale holds one pixel per kernel pixel.
QImage ClientPicture(const CheckedTree& t, const QImage& widgetPicture) {
    POINT origin{0, 0};
    ClientToScreen(t.Tree(), &origin);
    ScreenToClient(t.Widget->Handle(), &origin);
    RECT client;
    GetClientRect(t.Tree(), &client);
    return widgetPicture.copy(origin.X, origin.Y, client.Width(), client.Height());
}

QRect ToQRect(const RECT& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

std::set<QRgb> ColoursIn(const QImage& image, const QRect& area) {
    std::set<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y) | 0xFF000000u);
    return colours;
}

// The widths of the runs of equal colour along the icon's middle row, left to right.
std::vector<int> Runs(const QImage& image, const QRect& icon) {
    std::vector<int> runs;
    const int y = icon.center().y();
    QRgb last = 0;
    for (int x = icon.left(); x <= icon.right(); ++x) {
        const QRgb c = image.pixel(x, y) | 0xFF000000u;
        if (runs.empty() || c != last)
            runs.push_back(0);
        ++runs.back();
        last = c;
    }
    return runs;
}

TEST(HighDpi, TheScreenReportsTwiceThePlainResolution) {
    ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), kRatio);
    CheckedTree t;
    HDC dc = GetDC(t.Tree());
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 192);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 192);
    ReleaseDC(t.Tree(), dc);
    EXPECT_EQ(t.Widget->tree()->GetFont()->GetHeight(), -21) << "8 points at 192 dots per inch";
    RECT window;
    GetWindowRect(t.Widget->Handle(), &window);
    EXPECT_EQ(window.Width(), 2 * t.Widget->width());
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 32);
}

TEST(HighDpi, ACheckBoxKeepsSharpEdgesWhereAScaledUpPictureBlursThem) {
    // The picture at the plain resolution, composed by the kernel alone, one pixel per pixel.
    kernel::SetScreenDpi(kernel::DefaultScreenDpi);
    QImage plain;
    RECT plainIcon;
    int plainHeight = 0;
    {
        CheckedTree t;
        const RECT client = kernel::GetClientAreaInWindow(t.Tree());
        plain = qtbackend::GrabWindow(t.Tree()).copy(ToQRect(client));
        plainIcon = t.StateIcon();
        plainHeight = t.ItemHeight();
    }
    kernel::SetScreenDpi(static_cast<int>(kernel::DefaultScreenDpi * kRatio));
    CheckedTree t;
    const QImage sharp = ClientPicture(t, t.Widget->grab().toImage());
    const RECT sharpIcon = t.StateIcon();

    ASSERT_FALSE(plain.isNull());
    ASSERT_GT(plainIcon.Width(), 0);
    EXPECT_EQ(sharpIcon.Width(), 2 * plainIcon.Width());
    EXPECT_GE(t.ItemHeight(), 2 * plainHeight - 2) << "the rows grow with their marks and text";

    const std::set<QRgb> plainColours = ColoursIn(plain, ToQRect(plainIcon));
    const std::set<QRgb> sharpColours = ColoursIn(sharp, ToQRect(sharpIcon));
    for (const QRgb c : sharpColours)
        EXPECT_TRUE(plainColours.count(c)) << "a colour the box does not have: " << std::hex << c;
    std::vector<int> expected;
    for (const int run : Runs(plain, ToQRect(plainIcon)))
        expected.push_back(2 * run);
    EXPECT_EQ(Runs(sharp, ToQRect(sharpIcon)), expected)
        << "each edge and line of the box is exactly twice as wide";

    // What the screen showed before: the plain picture scaled up, which blends the box's edges.
    const QImage scaled =
        plain.scaled(plain.size() * kRatio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect scaledIcon(ToQRect(plainIcon).topLeft() * kRatio,
                           ToQRect(plainIcon).size() * kRatio);
    int blended = 0;
    for (const QRgb c : ColoursIn(scaled, scaledIcon))
        blended += plainColours.count(c) ? 0 : 1;
    EXPECT_GT(blended, 0);
}

} // namespace
