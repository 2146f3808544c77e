// The form designer's help files and the packages it is told to load are outside input: whatever
// their bytes, reading a help file gives topics or raises the read error, and what was read
// writes back to a file with as many topics; reading a contents file gives entries; reading a
// package's list of needed libraries gives names or says it is no package, and never allocates
// more than the file holds.
#include <HelpFile.h>
#include <PackageLoader.h>

#include <base/Exceptions.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

String Scratch() {
    static const String name = "/tmp/help-files-fuzz-" + std::to_string(getpid());
    return name;
}

void Put(const String& FileName, const String& Text) {
    std::ofstream(FileName, std::ios::binary | std::ios::trunc) << Text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const String file = Scratch();
    Put(file, String(reinterpret_cast<const char*>(data), size));
    formdesigner::ReadContentsFile(file);
    std::vector<String> needed;
    String error;
    formdesigner::ReadNeededLibraries(file, needed, error);
    try {
        const formdesigner::THelpFile help = formdesigner::ReadHelpFile(file);
        Put(file, formdesigner::HelpFileText(help));
        if (formdesigner::ReadHelpFile(file).Topics.size() != help.Topics.size())
            std::abort();
    } catch (const EReadError&) {
    }
    return 0;
}
