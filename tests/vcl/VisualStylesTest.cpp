// The application's switch for visual styles: what it opens, that the program's own choice wins
// over a default, and that a change reaches every control as a change of the system colours.

#include "VclFixture.h"

#include <gfx/UxTheme.h>

namespace {

using vcltest::TSpyControl;
using vcltest::VclTest;

// Stands in for a theme service without drawing: each part is reported as not drawn and has no
// size.
class NoDrawingService final : public ThemeService {
public:
    bool DrawPart(HDC, ThemeClass, int, int, const RECT&) override { return false; }
    SIZE PartSize(ThemeClass, int, int) override { return {0, 0}; }
};

class VisualStylesTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        kernel::SetThemeService(&Service);
    }
    // The kernel was given the address of Service, a member of this fixture, so it is taken back
    // before the object goes. The styles are switched off first, as the application keeps its
    // setting between tests.
    void TearDown() override {
        Application->SetVisualStyles(false);
        kernel::SetThemeService(nullptr);
        VclTest::TearDown();
    }
    NoDrawingService Service;
};

TEST_F(VisualStylesTest, TheSwitchOpensThemesAndAChoiceWinsOverTheDefault) {
    TSpyControl* control = NewControl();
    int told = 0;
    // The capture copies the old procedure before the new one replaces it, and passes each message
    // on to it after counting.
    control->WindowProc = [&told, previous = control->WindowProc](TMessage& m) {
        if (m.Msg == CM_SYSCOLORCHANGE)
            ++told;
        previous(m);
    };
    struct Step {
        const char* Name;
        void (*Act)();
        bool On;
        int Told;
    };
    // Told is a running total: choosing the same again leaves it at 1, switching off makes it 2,
    // and the refused default adds nothing.
    const Step steps[] = {
        {"chosen on", [] { Application->SetVisualStyles(true); }, true, 1},
        {"the same again", [] { Application->SetVisualStyles(true); }, true, 1},
        {"chosen off", [] { Application->SetVisualStyles(false); }, false, 2},
        {"a default after the choice", [] { Application->UseVisualStylesUnlessChosen(); }, false,
         2},
    };
    for (const Step& step : steps) {
        step.Act();
        EXPECT_EQ(Application->GetVisualStyles(), step.On) << step.Name;
        // A theme opens just while the styles are on; otherwise the handle is null.
        EXPECT_EQ(OpenThemeData(control->GetHandle(), "TREEVIEW") != nullptr, step.On) << step.Name;
        EXPECT_EQ(told, step.Told) << step.Name;
    }
}

} // namespace
