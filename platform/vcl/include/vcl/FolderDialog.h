#pragma once
// The folder picker component TPBFolderDialog: Execute lets the user choose a folder, which Folder
// then holds as a DOS path (a Linux folder on drive Z:, one inside the machine's drive C: on C:).

#include <base/Set.h>
#include <vcl/Component.h>

enum TBrowseInfoFlag {
    ShowPath,
    OnlyComputers,
    OnlyPrinters,
    OnlyDomains,
    OnlyAncestors,
    OnlyFileSystem
};
using TBrowseInfoFlags = TSet<TBrowseInfoFlag, OnlyFileSystem>;

class TPBFolderDialog : public TComponent {
public:
    explicit TPBFolderDialog(TComponent* AOwner);

    const String& GetFolder() const { return FFolder; }
    void SetFolder(const String& Value) { FFolder = Value; }
    TBrowseInfoFlags GetFlags() const { return FFlags; }
    void SetFlags(TBrowseInfoFlags Value) { FFlags = Value; }
    const String& GetLabelCaption() const { return FLabelCaption; }
    void SetLabelCaption(const String& Value) { FLabelCaption = Value; }

    // Starts at Folder; true when the user accepted, with the choice in Folder. A cancelled
    // picker leaves Folder as it was.
    bool Execute();

private:
    String FFolder;
    TBrowseInfoFlags FFlags{ShowPath};
    String FLabelCaption;
};
