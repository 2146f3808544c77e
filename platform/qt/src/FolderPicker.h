#pragma once
// The folder picker behind the platform's TPBFolderDialog: the folders of the file system as a
// tree, opened at the proposed folder or, when that does not exist yet, at the nearest folder
// above it, with the path of the choice in an edit field. A folder that does not exist yet can
// be chosen too, as long as a folder above it exists to make it in: a setup program proposes
// its destination before making it.

#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace qtbackend {

class FolderPicker : public QDialog {
public:
    FolderPicker(QWidget* Parent, const QString& Title, const QString& Proposed, bool ShowPath);

    // The folder chosen: the path in the edit field.
    QString Folder() const;

    // The nearest folder at or above Path that exists; empty when there is none.
    static QString NearestExistingFolder(const QString& Path);

private:
    void UpdateChooseButton();

    QFileSystemModel* FModel;
    QTreeView* FFolders;
    QLineEdit* FPath;
    QPushButton* FChoose;
};

} // namespace qtbackend
