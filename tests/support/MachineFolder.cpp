/*
 * Creates a test's folder, points the process at the machine folder there, and undoes both when
 * the object goes. The name is built from the running test's info, so the object must be made
 * while a test runs.
 */
#include "MachineFolder.h"

#include <base/Machine.h>

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

TMachineFolder::TMachineFolder(const char* prefix, const fs::path& machineSubfolder) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FDir =
        fs::path(::testing::TempDir()) / (std::string(prefix) + "_" + std::to_string(::getpid()) +
                                          "_" + info->test_suite_name() + "_" + info->name());
    // An empty subfolder would leave a separator at the end of the machine folder's name.
    FMachine = machineSubfolder.empty() ? FDir : FDir / machineSubfolder;
    fs::remove_all(FDir);
    fs::create_directories(FMachine);
    SetMachineFolder(FMachine.string());
}

TMachineFolder::~TMachineFolder() {
    SetMachineFolder(String());
    SetMachineWindowsFolder(String());
    // Taking an error code keeps the two calls below from throwing out of the destructor.
    std::error_code ignored;
    fs::permissions(FDir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(FDir, ignored);
}

String TMachineFolder::C(const String& rest) const {
    return (FMachine / "drive_c").string() + "/" + rest;
}
