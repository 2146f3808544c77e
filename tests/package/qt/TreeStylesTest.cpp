// The tree under visual styles, with Fusion and its own palette fixed so that the pictures do not
// depend on the machine: its check images are the style's indicators, pixel for pixel; the
// partly checked image is the style's "no change" indicator; its expand glyphs are the style's
// branch indicators; a dark palette gives dark marks; with the styles off again the classic
// pictures come back unchanged.

#include "../HitColumns.h"

#include <mkTreeView/mkTreeView.h>

#include <comctl/ToolTips.h>
#include <comctl/TreeView.h>
#include <qtbackend/PaletteColors.h>
#include <qtbackend/QtThemeService.h>
#include <qtbackend/WindowComposer.h>
#include <qtbackend/mkTreeViewWidget.h>

#include <gfx/Bitmap.h>
#include <gfx/Font.h>
#include <gfx/ImgList.h>
#include <vcl/Application.h>
#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Built from width and height rather than from two corners, because QRect's corner constructor
// takes an inclusive bottom right point while a RECT's right and bottom lie one past the last
// pixel: left 10 and right 26 give 16 columns, 10 to 25.
QRect ToQRect(const RECT& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// The pixels of every image of the shared check image list, drawn onto magenta.
std::vector<QRgb> CheckImagePixels() {
    TImageList* list = CheckImages();
    std::vector<QRgb> pixels;
    TBitmap target;
    target.SetSize(list->GetWidth(), list->GetHeight());
    // One target bitmap serves the whole list, so it is filled again before each image; otherwise
    // the previous image would show through the transparent parts of the next one.
    for (Integer i = 0; i < list->GetCount(); ++i) {
        target.GetCanvas()->GetBrush()->SetColor(clFuchsia);
        target.GetCanvas()->FillRect(TRect(0, 0, list->GetWidth(), list->GetHeight()));
        list->Draw(target.GetCanvas(), 0, 0, i);
        // The pixels are appended image by image and row by row, so comparing two of these vectors
        // compares the lists in order, and a different number of images of the same size shows up
        // as a different length.
        for (Integer y = 0; y < list->GetHeight(); ++y)
            for (Integer x = 0; x < list->GetWidth(); ++x)
                pixels.push_back(static_cast<QRgb>(target.GetCanvas()->GetPixels(x, y)));
    }
    return pixels;
}

// The first pixel, row by row, where two pictures of one size differ within Width pixels of
// their edges; (-1, -1) when the edges are alike.
QPoint FirstEdgeDifference(const QImage& Shown, const QImage& Expected, int Width) {
    // The loops run over the size of Shown, so Expected must be at least as large; the callers
    // make it from the size of the shown picture.
    for (int y = 0; y < Shown.height(); ++y)
        for (int x = 0; x < Shown.width(); ++x) {
            // With Width 2 and a picture 200 pixels wide, columns 0, 1, 198 and 199 are edge in
            // every row. The inside is skipped because it holds text and nodes that the expected
            // drawing of a bare frame lacks. Width must be at least 1, since with 0 no pixel
            // counts as edge and any two pictures seem alike.
            const bool onEdge =
                x < Width || y < Width || x >= Shown.width() - Width || y >= Shown.height() - Width;
            if (onEdge && Shown.pixel(x, y) != Expected.pixel(x, y))
                return {x, y};
        }
    return {-1, -1};
}

// The style's styled-panel frame at a size, around the palette's base colour.
QImage StyledFrame(QStyle& Style, QSize Size) {
    // The same pixel format as WindowPicture gives, so that the raw pixel values of the two can be
    // compared directly.
    QImage expected(Size, QImage::Format_RGB32);
    expected.fill(QApplication::palette().color(QPalette::Base));
    QStyleOptionFrame option;
    option.rect = QRect(QPoint(0, 0), Size);
    option.palette = QApplication::palette();
    option.state = QStyle::State_Active | QStyle::State_Enabled | QStyle::State_Sunken;
    option.frameShape = QFrame::StyledPanel;
    // The width is asked of the style itself, so the expected frame follows its metric and not a
    // number fixed here.
    option.lineWidth = Style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option);
    QPainter painter(&expected);
    Style.drawControl(QStyle::CE_ShapedFrame, &option, &painter);
    return expected;
}

// A kernel window as the screen shows it, frame and all.
QImage WindowPicture(HWND Window) {
    return qtbackend::GrabWindow(Window).convertToFormat(QImage::Format_RGB32);
}

// Fixture that runs each test with Fusion installed as the visual style and puts the former state
// back afterwards. What it switches (the application palette, the system colours, the installed
// style and the Application switch) belongs to the whole process, so whatever a test changes there
// must be undone in TearDown or it reaches the tests that follow.
class TreeStyles : public ::testing::Test {
protected:
    void SetUp() override {
        // The palette and the switch are saved before anything is changed, as TearDown can only
        // restore what was read here.
        FOldPalette = QApplication::palette();
        FOldSwitch = Application->GetVisualStyles();
        Application->SetVisualStyles(true);
        QApplication::setPalette(Fusion->standardPalette());
        // Setting the application palette is not enough: after ApplyClassicColors, which each
        // TearDown calls, the system colours no longer follow it. This call makes them take the
        // palette and follow it again.
        qtbackend::ApplyPaletteColors(Fusion->standardPalette());
        qtbackend::InstallVisualStyles(Fusion.get());
    }
    void TearDown() override {
        // The backend was given a plain pointer to Fusion, so the style is removed here, while the
        // fixture still owns it; the member is destroyed only after TearDown.
        qtbackend::RemoveVisualStyles();
        QApplication::setPalette(FOldPalette);
        // Comes after the palette is restored and has the last word: the system colours end as the
        // classic ones and stay so when the application palette changes later.
        qtbackend::ApplyClassicColors();
        Application->SetVisualStyles(FOldSwitch);
        QCoreApplication::processEvents();
    }

    // A tree with one node per state image, on a shown form.
    struct Form {
        QWidget Window;
        // A child of Window, which deletes it; nothing here may delete it separately.
        mkTreeViewWidget* Widget;
        // Nodes[0] is the parent "Marks", and Nodes[i + 1] is the node made for StateImages[i].
        // The nodes belong to the tree.
        std::vector<TmkTreeViewNode*> Nodes;

        explicit Form(const std::vector<Integer>& StateImages) {
            auto* layout = new QVBoxLayout(&Window);
            layout->setContentsMargins(0, 0, 0, 0);
            Widget = new mkTreeViewWidget(&Window);
            layout->addWidget(Widget);
            TmkTreeView* tree = Widget->tree();
            // Check support is switched on for the state images. The lines are off so that they do
            // not cross the button column, which is compared pixel for pixel with the style's bare
            // branch indicator.
            tree->SetOptions(tree->GetOptions().Include(moCheckSupport).Exclude(moShowLines));
            TmkTreeViewNode* parent = tree->GetItems()->AddChild(nullptr, "Marks");
            for (const Integer image : StateImages) {
                TmkTreeViewNode* node = tree->GetItems()->AddChild(parent, "Mark");
                node->SetStateIndex(image);
                Nodes.push_back(node);
            }
            // The children must be showing before a test asks for their rectangles or looks at
            // their marks.
            parent->Expand(false);
            // Inserted in front after the loop, which shifts the marks by one: the first state
            // image is found at index 1.
            Nodes.insert(Nodes.begin(), parent);
            Window.resize(200, 260);
            Window.show();
            Settle();
        }

        // Qt's events and the kernel's messages are two queues, and handling one can put work into
        // the other. Qt's queue is therefore run again after the kernel's, so that updates caused
        // by kernel messages are done before a picture is taken.
        static void Settle() {
            QCoreApplication::processEvents();
            kernel::PumpMessages();
            QCoreApplication::processEvents();
        }

        HWND Tree() const { return Widget->tree()->GetHandle(); }

        // The tree's client area as the screen shows it.
        QImage Client() const {
            // Pending repaints and palette changes are handled first, or the picture could still
            // show the old state.
            Settle();
            const QImage whole = Widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
            POINT origin{0, 0};
            // The tree's client origin goes through screen coordinates into those of the host
            // widget, because the grabbed picture covers the whole widget, border included. After
            // the cut, rectangles in the tree's client coordinates can be used on the result as
            // they are.
            ClientToScreen(Tree(), &origin);
            ScreenToClient(Widget->Handle(), &origin);
            RECT client;
            GetClientRect(Tree(), &client);
            return whole.copy(origin.X, origin.Y, client.Width(), client.Height());
        }

        RECT Area(TmkTreeViewNode* Node, UINT Flag) const {
            return HitColumns(Tree(), Node->GetItemId(), Flag);
        }
        RECT StateIcon(TmkTreeViewNode* Node) const {
            return StateIconOf(Tree(), Node->GetItemId());
        }
    };

    // The style's own drawing of a primitive at a size, on the palette's base colour, as in an
    // active window; a disabled primitive in the palette's disabled colours.
    QImage StyleDrawing(QStyle::PrimitiveElement Element, QStyleOption& Option, QSize Size) const {
        // Option is the caller's own object and is changed here: its rectangle and palette are
        // overwritten and the active flag is added. The caller sets only the state and whatever is
        // particular to the element.
        QImage image(Size, QImage::Format_RGB32);
        image.fill(QApplication::palette().color(QPalette::Base));
        Option.rect = QRect(QPoint(0, 0), Size);
        Option.palette = QApplication::palette();
        Option.state |= QStyle::State_Active;
        // The palette does not follow the state by itself, so its colour group is chosen here. The
        // "disabled" row, whose state is State_Off alone, takes this branch; the rows with
        // State_Enabled do not.
        if (!(Option.state & QStyle::State_Enabled))
            Option.palette.setCurrentColorGroup(QPalette::Disabled);
        QPainter painter(&image);
        Fusion->drawPrimitive(Element, &Option, &painter);
        return image;
    }

    QImage Indicator(QStyle::PrimitiveElement Element, QStyle::State State) const {
        // Radio buttons have size metrics of their own, which a style may set apart from those of
        // check boxes.
        const bool radio = Element == QStyle::PE_IndicatorRadioButton;
        const QSize size(Fusion->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth
                                                   : QStyle::PM_IndicatorWidth),
                         Fusion->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight
                                                   : QStyle::PM_IndicatorHeight));
        QStyleOptionButton option;
        option.state = State;
        return StyleDrawing(Element, option, size);
    }

    // The central part of a state image that the indicator covers.
    static QImage Centre(const QImage& Client, const RECT& Icon, QSize Size) {
        // Half of the spare room goes to the left and top, rounded down: a 12 pixel indicator in a
        // 15 pixel icon starts at 3 / 2 = 1 and leaves 2 pixels on the right. Size must not exceed
        // the icon, or the offset turns negative and the cut reaches outside it.
        const QRect icon = ToQRect(Icon);
        return Client.copy(icon.left() + (icon.width() - Size.width()) / 2,
                           icon.top() + (icon.height() - Size.height()) / 2, Size.width(),
                           Size.height());
    }

    // QStyleFactory hands over a new style that the caller owns, so each test's fixture has its
    // own instance. The expected pictures are drawn with the same object that SetUp installs in
    // the backend.
    const std::unique_ptr<QStyle> Fusion{QStyleFactory::create("Fusion")};

private:
    QPalette FOldPalette;
    bool FOldSwitch = false;
};

TEST_F(TreeStyles, TheMarksAreTheStylesIndicatorsPixelForPixel) {
    struct Row {
        const char* Name;
        Integer Image;
        QStyle::PrimitiveElement Element;
        QStyle::State State;
    };
    // The "disabled" row leaves this flag out, and that absence alone makes StyleDrawing use the
    // disabled colours.
    const QStyle::State on = QStyle::State_Enabled;
    const Row rows[] = {
        {"unchecked", 1, QStyle::PE_IndicatorCheckBox, on | QStyle::State_Off},
        {"checked", 2, QStyle::PE_IndicatorCheckBox, on | QStyle::State_On},
        {"disabled", 3, QStyle::PE_IndicatorCheckBox, QStyle::State_Off},
        {"partly checked", 4, QStyle::PE_IndicatorCheckBox, on | QStyle::State_NoChange},
        {"radio off", 5, QStyle::PE_IndicatorRadioButton, on | QStyle::State_Off},
        {"radio on", 6, QStyle::PE_IndicatorRadioButton, on | QStyle::State_On},
    };
    std::vector<Integer> images;
    for (const Row& row : rows)
        images.push_back(row.Image);
    // One form shows all the marks together, so a single picture of the client area serves every
    // row.
    Form form(images);
    const QImage client = form.Client();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const QImage expected = Indicator(rows[i].Element, rows[i].State);
        // The index is one ahead of the row because Nodes[0] is the parent.
        const RECT icon = form.StateIcon(form.Nodes[i + 1]);
        // Stops the test here, since Centre needs an icon at least as wide as the indicator.
        ASSERT_GE(icon.Width(), expected.width()) << rows[i].Name;
        EXPECT_EQ(Centre(client, icon, expected.size()), expected) << rows[i].Name;
    }
}

TEST_F(TreeStyles, PartlyCheckedIsPlainlyUnlikeChecked) {
    Form form({2, 4});
    const QImage client = form.Client();
    const QImage checked = client.copy(ToQRect(form.StateIcon(form.Nodes[1])));
    const QImage partly = client.copy(ToQRect(form.StateIcon(form.Nodes[2])));
    // Plainly: not a shade of the face colour (the classic grey box under a light palette is
    // only a little darker than white), but pixels of clearly other lightness.
    constexpr int kPlainDifference = 60;
    int differing = 0;
    for (int y = 0; y < checked.height(); ++y)
        for (int x = 0; x < checked.width(); ++x)
            differing += std::abs(checked.pixelColor(x, y).lightness() -
                                  partly.pixelColor(x, y).lightness()) > kPlainDifference
                             ? 1
                             : 0;
    // More than a tenth of the icon must differ: a 16 by 16 icon has 256 pixels, 256 / 10 is 25 in
    // whole numbers, so at least 26 pixels are needed. A few stray edge pixels do not pass.
    EXPECT_GT(differing, checked.width() * checked.height() / 10);
}

TEST_F(TreeStyles, TheExpandGlyphsAreTheStylesBranchIndicators) {
    Form form({1});
    TmkTreeViewNode* parent = form.Nodes[0];
    const RECT column = form.Area(parent, TVHT_ONITEMBUTTON);
    // Without a button column there would be no glyph to compare.
    ASSERT_GT(column.Width(), 0);
    QStyleOption open;
    // State_Children asks the style for an expand glyph and State_Open for its expanded form; the
    // closed glyph below differs only by leaving State_Open out.
    open.state = QStyle::State_Enabled | QStyle::State_Children | QStyle::State_Open;
    EXPECT_EQ(form.Client().copy(ToQRect(column)),
              StyleDrawing(QStyle::PE_IndicatorBranch, open, ToQRect(column).size()));
    // The column measured before is used again, since hiding the children below the parent does
    // not move the parent's own row.
    parent->Collapse(false);
    QStyleOption closed;
    closed.state = QStyle::State_Enabled | QStyle::State_Children;
    EXPECT_EQ(form.Client().copy(ToQRect(column)),
              StyleDrawing(QStyle::PE_IndicatorBranch, closed, ToQRect(column).size()));
}

TEST_F(TreeStyles, ADarkPaletteGivesDarkMarksAndBackgroundWhileTheTreeIsShown) {
    // Check boxes, a radio button, the text button and the padlock.
    Form form({1, 2, 4, 6, 9, 13});
    QPalette dark = Fusion->standardPalette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::Button, QColor(50, 50, 50));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    // As a desktop's theme changes while the program runs: the backend follows the palette.
    QApplication::setPalette(dark);
    const QImage client = form.Client();
    // Starts at 1 because the parent was given no state image.
    for (std::size_t i = 1; i < form.Nodes.size(); ++i) {
        const QImage icon = client.copy(ToQRect(form.StateIcon(form.Nodes[i])));
        long lightness = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                lightness += icon.pixelColor(x, y).lightness();
        // The mean lightness of the icon, so light strokes on a dark ground still pass: with four
        // fifths of the pixels at 30 and one fifth at 230 the mean is 70. A mark on a white box
        // would pull it well above 100.
        EXPECT_LT(lightness / (icon.width() * icon.height()), 100)
            << "state image " << form.Nodes[i]->GetStateIndex();
    }
    // A point near the lower right corner, away from the marks, stands for the tree's empty
    // background.
    EXPECT_EQ(client.pixelColor(client.width() - 2, client.height() - 2), QColor(30, 30, 30));
}

TEST_F(TreeStyles, ASelectedLabelIsTheStylesItemPanelUnlessTheTreeChoseItsColour) {
    // The style's colours, here made unlike the classic ones that the system colours keep while
    // they do not follow the palette.
    QPalette colours = QApplication::palette();
    const QColor highlight(200, 60, 20);
    colours.setColor(QPalette::Highlight, highlight);
    QApplication::setPalette(colours);
    // Must follow setPalette. The system colours now hold the classic selection colour, so finding
    // the palette's highlight in the label shows that it came from the style and not from the
    // system colours.
    qtbackend::ApplyClassicColors();
    Form form({1, 1});
    TmkTreeView* tree = form.Widget->tree();
    // Shown without the focus, so that no focus rectangle lies over the label.
    tree->SetOptions(tree->GetOptions().Exclude(moHideSelection));
    // With moHideSelection left out, the selection stays visible although the focus is taken away
    // in the next step.
    tree->SetSelection(form.Nodes[1]);
    SetFocus(nullptr);
    RECT label{};
    TreeView_GetItemRect(form.Tree(), form.Nodes[1]->GetItemId(), &label, TRUE);
    // A pixel of the label's background left of its text.
    const QPoint inside(label.Left + 1, (label.Top + label.Bottom) / 2);
    EXPECT_EQ(form.Client().pixelColor(inside), highlight);

    // The tree has no focus here, so the unfocused colour is the one that applies. The pixel that
    // showed the style's panel must now show this colour.
    tree->SetUnfocusedSelectedColor(clLime);
    EXPECT_EQ(form.Client().pixelColor(inside), QColor(0, 255, 0)) << "the tree's own colour";
}

TEST_F(TreeStyles, TheFramesOfTheTreeItsLabelEditAndItsTipsAreTheStyles) {
    Form form({1});
    // The tree's border: a line and a client edge, as wide as the classic one.
    const int border = kernel::GetClientAreaInWindow(form.Tree()).Left;
    ASSERT_GT(border, 0);
    const QImage tree = WindowPicture(form.Tree());
    EXPECT_EQ(FirstEdgeDifference(tree, StyledFrame(*Fusion, tree.size()), border), QPoint(-1, -1));

    // TVM_EDITLABEL answers with the handle of the edit control it opens, or null when editing did
    // not start.
    const HWND edit = reinterpret_cast<HWND>(SendMessage(
        form.Tree(), TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(form.Nodes[1]->GetItemId())));
    ASSERT_NE(edit, nullptr);
    form.Settle();
    const QImage label = WindowPicture(edit);
    EXPECT_EQ(FirstEdgeDifference(label, StyledFrame(*Fusion, label.size()),
                                  kernel::GetClientAreaInWindow(edit).Left),
              QPoint(-1, -1));
    // TRUE cancels the edit, so the node's text stays as it was.
    SendMessage(form.Tree(), TVM_ENDEDITLABELNOW, TRUE, 0);

    // A tip takes the style's colours, here made unlike the classic ones that the system colours
    // keep while they do not follow the palette.
    QPalette tipColours = QApplication::palette();
    tipColours.setColor(QPalette::ToolTipBase, QColor(200, 230, 255));
    tipColours.setColor(QPalette::ToolTipText, QColor(0, 0, 160));
    QApplication::setPalette(tipColours);
    qtbackend::ApplyClassicColors();
    const HWND tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 0, 0,
                                    form.Widget->Handle(), nullptr, nullptr, nullptr);
    TOOLINFO info;
    // A tracked tip appears when TTM_TRACKACTIVATE asks for it, so the test needs neither a mouse
    // over the tool nor a delay.
    info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    info.hwnd = form.Widget->Handle();
    // The window handle and this number together identify the tool, so the activation has to carry
    // the same pair as the registration.
    info.uId = 1;
    info.lpszText = const_cast<char*>("Tip");
    SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
    SendMessage(tip, TTM_TRACKACTIVATE, 1, reinterpret_cast<LPARAM>(&info));
    form.Settle();
    const QImage shown = WindowPicture(tip);
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    QStyleOptionFrame option;
    option.rect = QRect(QPoint(0, 0), shown.size());
    option.palette = QApplication::palette();
    // The tip colours are copied into the general window roles too, so the expected panel has them
    // whichever of the two pairs the style reads.
    option.palette.setColor(QPalette::Window, option.palette.color(QPalette::ToolTipBase));
    option.palette.setColor(QPalette::WindowText, option.palette.color(QPalette::ToolTipText));
    option.state = QStyle::State_Active | QStyle::State_Enabled;
    option.lineWidth = Fusion->pixelMetric(QStyle::PM_DefaultFrameWidth, &option);
    {
        // The block ends the painter before the finished image is used.
        QPainter painter(&expected);
        Fusion->drawPrimitive(QStyle::PE_PanelTipLabel, &option, &painter);
    }
    // Only the outermost line of pixels is compared, because the tip's text lies inside and the
    // expected panel has none.
    constexpr int kTipFrame = 1;
    EXPECT_EQ(FirstEdgeDifference(shown, expected, kTipFrame), QPoint(-1, -1));
    DestroyWindow(tip);
}

TEST_F(TreeStyles, ScrollBarsAreTheStylesAndTheirArrowsAreWhereTheStylePutsThem) {
    // Enough rows for the thumb to be at its smallest, which the style decides.
    Form form(std::vector<Integer>(400, 1));
    const int extent = Fusion->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The system metric must give the style's width, as the bar's rectangle below is built from
    // that width.
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), extent);
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(form.Tree(), SB_VERT, &info));
    // The range has to exceed one page, or there would be nothing to scroll.
    ASSERT_GT(info.nMax - info.nMin + 1, static_cast<int>(info.nPage)) << "the tree scrolls";

    const RECT client = kernel::GetClientAreaInWindow(form.Tree());
    // In window coordinates, like the picture from WindowPicture: the bar begins where the client
    // area ends and is as high as that area.
    const QRect bar(client.Right, client.Top, extent, client.Height());
    QStyleOptionSlider option;
    option.rect = QRect(QPoint(0, 0), bar.size());
    option.palette = QApplication::palette();
    option.state = QStyle::State_Active | QStyle::State_Enabled;
    option.orientation = Qt::Vertical;
    option.minimum = info.nMin;
    // The kernel's nMax is the last row, while Qt's maximum is the last position the thumb can
    // take, so the page is taken off: with nMax 400 and a page of 14 the maximum is 387, and rows
    // 387 to 400 fill the last page.
    option.maximum = info.nMax - static_cast<int>(info.nPage) + 1;
    option.pageStep = static_cast<int>(info.nPage);
    option.singleStep = 1;
    option.sliderPosition = option.sliderValue = info.nPos;
    option.subControls = QStyle::SC_All;
    QImage expected(bar.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        QPainter painter(&expected);
        Fusion->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter);
    }
    form.Settle();
    EXPECT_EQ(WindowPicture(form.Tree()).copy(bar), expected);

    // A click on the style's lower arrow, through the kernel's input, scrolls one line.
    const QPoint arrow =
        Fusion->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine)
            .center() +
        bar.topLeft();
    RECT window;
    GetWindowRect(form.Tree(), &window);
    // The style gives the arrow relative to the bar, and adding the bar's corner made it relative
    // to the tree's window. The window's place on the screen is added here, and ScreenToClient
    // then turns the point into the host's client coordinates, which the input calls are given.
    POINT at{window.Left + arrow.x(), window.Top + arrow.y()};
    const HWND top = form.Widget->Handle();
    ScreenToClient(top, &at);
    kernel::InputMouseButton(top, at, kernel::MouseButton::Left, true, {});
    kernel::InputMouseButton(top, at, kernel::MouseButton::Left, false, {});
    form.Settle();
    ASSERT_TRUE(GetScrollInfo(form.Tree(), SB_VERT, &info));
    // The option still holds the position from before the click, so exactly one line must have
    // been added.
    EXPECT_EQ(info.nPos, option.sliderPosition + 1);

    // The thumb is the style's too: dragged, it lands where the style's own slider would.
    option.sliderPosition = option.sliderValue = info.nPos;
    const QRect thumb =
        Fusion->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider);
    const QRect groove =
        Fusion->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove);
    constexpr int kDrag = 40;
    // The distance is the thumb's offset in the groove plus the drag, and the span is the room the
    // thumb has to move. With a range of 0 to 387, a groove of 200, a thumb of 20 at the top and a
    // drag of 40, the result is 387 * 40 / 180 = 86.
    const int expectedPos = QStyle::sliderValueFromPosition(option.minimum, option.maximum,
                                                            thumb.top() - groove.top() + kDrag,
                                                            groove.height() - thumb.height());
    POINT grab{window.Left + bar.left() + thumb.center().x(),
               window.Top + bar.top() + thumb.center().y()};
    ScreenToClient(top, &grab);
    kernel::InputMouseButton(top, grab, kernel::MouseButton::Left, true, {});
    kernel::InputMouseMove(top, {grab.X, grab.Y + kDrag}, {});
    // Released at the very point the move reached, so that letting go adds no further movement.
    kernel::InputMouseButton(top, {grab.X, grab.Y + kDrag}, kernel::MouseButton::Left, false, {});
    form.Settle();
    ASSERT_TRUE(GetScrollInfo(form.Tree(), SB_VERT, &info));
    EXPECT_EQ(info.nPos, expectedPos);

    // The piece under the mouse is drawn hot, as the style draws a hovered piece.
    option.sliderPosition = option.sliderValue = info.nPos;
    // The rectangle is asked for again because the drag has moved the thumb.
    const QPoint onThumb =
        Fusion->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider).center() +
        bar.topLeft();
    POINT hover{window.Left + onThumb.x(), window.Top + onThumb.y()};
    ScreenToClient(top, &hover);
    // The option is captured by reference but copied into look, so the hot flags of one picture do
    // not leak into the next.
    const auto barPicture = [&](bool hot) {
        QStyleOptionSlider look = option;
        if (hot) {
            look.state |= QStyle::State_MouseOver;
            look.activeSubControls = QStyle::SC_ScrollBarSlider;
        }
        QImage image(bar.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        Fusion->drawComplexControl(QStyle::CC_ScrollBar, &look, &painter);
        return image;
    };
    // If the style drew both alike, the comparisons that follow could not tell a hot thumb from a
    // plain one.
    ASSERT_NE(barPicture(true), barPicture(false)) << "Fusion shows a hovered thumb";
    kernel::InputMouseMove(top, hover, {});
    form.Settle();
    EXPECT_EQ(WindowPicture(form.Tree()).copy(bar), barPicture(true));
    // Back into the client area: the thumb is plain again.
    kernel::InputMouseMove(top, {hover.X - bar.width(), hover.Y}, {});
    form.Settle();
    EXPECT_EQ(WindowPicture(form.Tree()).copy(bar), barPicture(false));
}

TEST_F(TreeStyles, WithParentFontTheTreeTakesItsHostsFontUnlessOneIsSetInCode) {
    Form form({1});
    // The tree's font object is fetched once and read again after each change, so the checks also
    // rely on the tree updating this same object.
    TFont* font = form.Widget->tree()->GetFont();
    // Set on the form and not on the widget, so it has to come down through Qt's own font
    // inheritance.
    form.Window.setFont(QFont("DejaVu Serif", 14));
    form.Settle();
    EXPECT_EQ(font->GetName(), "DejaVu Serif") << "Qt's font inheritance reaches the tree";
    EXPECT_EQ(font->GetSize(), 14);
    // Taking over the host's font must not count as setting one, or the next change of the host's
    // font would be ignored.
    EXPECT_TRUE(form.Widget->tree()->GetParentFont());
    form.Widget->setFont(QFont("DejaVu Sans", 11, QFont::Bold));
    form.Settle();
    EXPECT_EQ(font->GetName(), "DejaVu Sans");
    EXPECT_EQ(font->GetSize(), 11);
    EXPECT_TRUE(font->GetStyle().Contains(fsBold));

    // Changing the font object directly turns ParentFont off, which cuts the tree loose from its
    // host's font; the size of 9 set next must therefore not arrive.
    font->SetSize(20);
    EXPECT_FALSE(form.Widget->tree()->GetParentFont());
    form.Widget->setFont(QFont("DejaVu Serif", 9));
    form.Settle();
    EXPECT_EQ(font->GetSize(), 20) << "a font set in code wins";
}

TEST_F(TreeStyles, WithTheStylesOffTheClassicPicturesComeBackUnchanged) {
    qtbackend::RemoveVisualStyles();
    qtbackend::ApplyClassicColors();
    // The shared list keeps the pictures it was last loaded with, so it is loaded again after each
    // switch before its pixels are read.
    LoadCheckImages(CheckImages());
    const std::vector<QRgb> classic = CheckImagePixels();
    qtbackend::ApplyPaletteColors(Fusion->standardPalette());
    qtbackend::InstallVisualStyles(Fusion.get());
    LoadCheckImages(CheckImages());
    // Shows that the style really changed the images; without this the final comparison would pass
    // even if nothing had ever been switched.
    ASSERT_NE(CheckImagePixels(), classic);
    // The styles go off by the application's switch this time, with Fusion still installed, while
    // the first classic pictures were made with the style removed. Both ways must give the same
    // pixels.
    Application->SetVisualStyles(false);
    qtbackend::ApplyClassicColors();
    LoadCheckImages(CheckImages());
    EXPECT_EQ(CheckImagePixels(), classic);
}

} // namespace
