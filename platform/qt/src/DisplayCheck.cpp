#include <qtbackend/DisplayCheck.h>

#include <cstdlib>
#include <sstream>

namespace qtbackend {
namespace {

bool Named(const char* Variable) {
    const char* value = std::getenv(Variable);
    return value != nullptr && *value != 0;
}

// One entry of QT_QPA_PLATFORM: a platform's name, with its own options after a colon.
bool PlatformAvailable(const String& Entry) {
    const String name = Entry.substr(0, Entry.find(':'));
    if (name == "xcb")
        return Named("DISPLAY");
    if (name.rfind("wayland", 0) == 0)
        return Named("WAYLAND_DISPLAY");
    return !name.empty();
}

} // namespace

bool DisplayAvailable() {
    const char* platforms = std::getenv("QT_QPA_PLATFORM");
    if (platforms == nullptr || *platforms == 0)
        return Named("DISPLAY") || Named("WAYLAND_DISPLAY");
    // Qt tries the platforms of a list separated by semicolons in turn.
    std::istringstream list(platforms);
    for (String entry; std::getline(list, entry, ';');)
        if (PlatformAvailable(entry))
            return true;
    return false;
}

String NoDisplayMessage(const String& ProgramName, const String& WithoutDisplay) {
    return ProgramName + ": no display to open a window on; " + WithoutDisplay;
}

} // namespace qtbackend
