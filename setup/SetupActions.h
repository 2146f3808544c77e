#pragma once
// The work behind the setup wizard: detecting the Delphi versions of the current user, copying
// the product to the destination folder, making each chosen IDE know the packages (and forgetting
// them again), and registering the help file. The wizard and the unattended mode share it; the
// wizard's methods of the same names call it with the destination its label holds.

#include <base/Types.h>

#include <vector>

inline constexpr int FirstDelphiVersion = 4;
inline constexpr int LastDelphiVersion = 7;

class TSetupActions {
public:
    // destination: the folder D, used unchanged; systemFolder: the Windows system folder S.
    TSetupActions(String destination, String systemFolder);

    // The versions 4 to 7 whose IDE settings exist under the current user, in that order.
    static std::vector<int> DetectVersions();
    // The Windows folder and its system folder, read into buffers of 256 characters as at the
    // program's start; a folder that does not fit reads as empty.
    static String ReadWindowsFolder();
    static String ReadSystemFolder();
    // The destination offered first: the Windows folder's drive and "\Program Files\...".
    static String DefaultDestination(const String& windowsFolder);
    // The trimmed entries of a semicolon-separated text; a trailing ";" gives no extra entry.
    static void SplitPath(const String& text, std::vector<String>& list);

    void InstallVersion(int N);
    void UninstallVersion(int N);
    void RegisterHelpFiles(int N);

    // The install run after the destination folder exists: copies the material from the current
    // folder, then uninstalls and installs each version, appending a result line to results per
    // version (and the help line at the end). Exceptions end the run; what was done stays done,
    // and results holds the lines of the versions finished.
    void InstallRun(const std::vector<int>& versions, String& results);
    void UninstallRun(const std::vector<int>& versions, String& results);
    // Makes the destination folder; false when it cannot be made.
    bool MakeDestination() const;

    // Result lines end with a line feed and a carriage return, in that order.
    static constexpr char ResultLineEnd[] = "\n\r";

private:
    String FDestination;
    String FSystemFolder;
};
