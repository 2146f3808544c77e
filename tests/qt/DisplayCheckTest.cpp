// Whether a program finds a display, by the environment Qt reads: the platform QT_QPA_PLATFORM
// names and the display servers' variables.

#include <qtbackend/DisplayCheck.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable, or removes it, for the life of the object.
class ScopedVariable {
public:
    // A null Value removes the variable, while an empty string sets it to empty; the rows below
    // tell the two apart. The old value is copied into a string because the pointer from getenv
    // may not survive the setenv that follows.
    ScopedVariable(const char* Name, const char* Value) : FName(Name) {
        if (const char* old = std::getenv(Name))
            FOld = old;
        Value != nullptr ? ::setenv(Name, Value, 1) : ::unsetenv(Name);
    }
    // An empty FOld means the variable was not set before, so it is removed again; one that was
    // set but empty is put back as empty.
    ~ScopedVariable() { FOld ? ::setenv(FName, FOld->c_str(), 1) : ::unsetenv(FName); }

private:
    // Only the pointer is kept, so the name must outlive the object, as a literal does.
    const char* FName;
    std::optional<std::string> FOld;
};

TEST(DisplayCheckTest, AskWhatTheChosenPlatformNeeds) {
    struct Row {
        const char* Name;
        const char* Platform;
        const char* Display;
        const char* Wayland;
        bool Available;
    } const rows[] = {
        {"nothing set", nullptr, nullptr, nullptr, false},
        {"an X display", nullptr, ":1", nullptr, true},
        {"a Wayland display", nullptr, nullptr, "wayland-0", true},
        {"an empty DISPLAY", nullptr, "", nullptr, false},
        {"offscreen", "offscreen", nullptr, nullptr, true},
        {"minimal", "minimal", nullptr, nullptr, true},
        {"xcb without DISPLAY", "xcb", nullptr, "wayland-0", false},
        {"xcb with options", "xcb:nomitshm", ":1", nullptr, true},
        {"wayland without its display", "wayland", ":1", nullptr, false},
        {"a list falling back to offscreen", "xcb;offscreen", nullptr, nullptr, true},
        {"a list of platforms without display", "wayland;xcb", nullptr, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // All three variables are set or removed for each row, so the desktop the tests run on
        // cannot influence the answer. They are restored at the end of each pass, before the next
        // row starts.
        ScopedVariable platform("QT_QPA_PLATFORM", row.Platform);
        ScopedVariable display("DISPLAY", row.Display);
        ScopedVariable wayland("WAYLAND_DISPLAY", row.Wayland);
        EXPECT_EQ(qtbackend::DisplayAvailable(), row.Available);
    }
}

TEST(DisplayCheckTest, TheMessageIsOneLineWithTheWayWithoutADisplay) {
    EXPECT_EQ(qtbackend::NoDisplayMessage("setup", "setup --unattended installs without one"),
              "setup: no display to open a window on; setup --unattended installs without one");
}

} // namespace
