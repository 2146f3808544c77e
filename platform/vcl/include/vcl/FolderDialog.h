#pragma once
// The folder picker component TPBFolderDialog: Execute lets the user choose a folder, which Folder
// then holds as a DOS path (a Linux folder on drive Z:, one inside the machine's drive C: on C:).

#include <base/Set.h>
#include <vcl/Component.h>

// The picker's flags; only ShowPath (show the chosen folder's path) has an effect here.
enum TBrowseInfoFlag {
    ShowPath,
    OnlyComputers,
    OnlyPrinters,
    OnlyDomains,
    OnlyAncestors,
    OnlyFileSystem
};
// A set of picker flags.
using TBrowseInfoFlags = TSet<TBrowseInfoFlag, OnlyFileSystem>;

class TPBFolderDialog : public TComponent {
public:
    // Makes the picker, owned by AOwner, with ShowPath set.
    explicit TPBFolderDialog(TComponent* AOwner);

    // The chosen folder, as a DOS path; where Execute starts.
    const String& GetFolder() const { return FFolder; }
    // Sets the folder Execute starts at.
    void SetFolder(const String& Value) { FFolder = Value; }
    // The picker's flags.
    TBrowseInfoFlags GetFlags() const { return FFlags; }
    // Sets the picker's flags.
    void SetFlags(TBrowseInfoFlags Value) { FFlags = Value; }
    // The title the picker shows.
    const String& GetLabelCaption() const { return FLabelCaption; }
    // Sets the title the picker shows.
    void SetLabelCaption(const String& Value) { FLabelCaption = Value; }

    // Starts at Folder; true when the user accepted, with the choice in Folder. A cancelled
    // picker leaves Folder as it was.
    bool Execute();

private:
    String FFolder;
    TBrowseInfoFlags FFlags{ShowPath};
    String FLabelCaption;
};
