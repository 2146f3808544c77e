#pragma once
// A fresh machine folder for one test, chosen for the whole process while it lives. It lies in
// a folder of its own under the test's temporary folder, named by the process and the test, so
// that tests run side by side never share one; that folder and all that a test put there go with
// it, also where a test took away the owner's rights on it.

// The fixtures with a machine folder read and write its files with these.
#include <FileContent.h>

#include <base/Types.h>

#include <filesystem>

class TMachineFolder {
public:
    // `prefix` names the test program's folders; the machine folder is the folder itself or,
    // given `machineSubfolder`, that folder inside it (the rest holds what else the test makes).
    explicit TMachineFolder(const char* prefix, const std::filesystem::path& machineSubfolder = {});
    ~TMachineFolder();
    TMachineFolder(const TMachineFolder&) = delete;
    TMachineFolder& operator=(const TMachineFolder&) = delete;

    // The test's own folder.
    const std::filesystem::path& Dir() const { return FDir; }
    // The Linux path of a file under drive C: of the machine.
    String C(const String& rest) const;

private:
    std::filesystem::path FDir;
    std::filesystem::path FMachine;
};
