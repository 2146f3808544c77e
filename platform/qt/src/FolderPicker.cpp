/*
 * Lets the user pick a folder from a tree of directories or by a path in an edit field, and treats
 * the field as the one source of the choice. Moving through the tree rewrites the field, each
 * change of the field decides whether Choose is enabled, and Folder() reads it back. Typing a path
 * does not move the tree, and the field holds the choice even while it is hidden.
 */
#include "FolderPicker.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace qtbackend {
namespace {

constexpr int PickerWidth = 420;
constexpr int PickerHeight = 440;

} // namespace

FolderPicker::FolderPicker(QWidget* Parent, const QString& Title, const QString& Proposed,
                           bool ShowPath)
    : QDialog(Parent), FModel(new QFileSystemModel(this)), FFolders(new QTreeView(this)),
      FPath(new QLineEdit(this)) {
    setObjectName("folderPicker");
    setWindowTitle(Title.isEmpty() ? QString("Browse for Folder") : Title);
    resize(PickerWidth, PickerHeight);
    auto* layout = new QVBoxLayout(this);
    if (!Title.isEmpty())
        layout->addWidget(new QLabel(Title, this));

    FModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    FModel->setRootPath(QDir::rootPath());
    FFolders->setObjectName("folders");
    FFolders->setModel(FModel);
    FFolders->setHeaderHidden(true);
    // The name is what a folder picker shows; size, type and date are a file list's business.
    for (int column = 1; column < FModel->columnCount(); ++column)
        FFolders->hideColumn(column);
    layout->addWidget(FFolders, 1);

    FPath->setObjectName("folderPath");
    FPath->setVisible(ShowPath);
    layout->addWidget(FPath);

    auto* buttons = new QDialogButtonBox(this);
    FChoose = buttons->addButton("Choose", QDialogButtonBox::AcceptRole);
    FChoose->setObjectName("choose");
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Opens where the proposed folder is, or would be.
    const QString start = NearestExistingFolder(Proposed);
    if (!start.isEmpty()) {
        const QModelIndex index = FModel->index(start);
        FFolders->setCurrentIndex(index);
        FFolders->scrollTo(index);
    }
    // A proposed folder that does not exist yet stays in the field: with /opt present and
    // /opt/App/data proposed, the tree opens at /opt and the field says /opt/App/data.
    FPath->setText(Proposed.isEmpty() ? start : QDir::cleanPath(Proposed));
    connect(FFolders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Current) { FPath->setText(FModel->filePath(Current)); });
    connect(FPath, &QLineEdit::textChanged, this, [this] { UpdateChooseButton(); });
    // The text was set before textChanged was connected, so the button's first state needs this
    // call.
    UpdateChooseButton();
}

QString FolderPicker::Folder() const {
    return QDir::cleanPath(FPath->text());
}

QString FolderPicker::NearestExistingFolder(const QString& Path) {
    if (Path.isEmpty() || !QDir::isAbsolutePath(Path))
        return {};
    QString folder = QDir::cleanPath(Path);
    // A file on the way up is passed over like a missing folder: for /a/file/x, with /a/file a
    // file, the result is /a. The root is its own parent, which ends the climb.
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            return {};
        folder = parent;
    }
    return folder;
}

// A folder can be chosen when it exists, or when it does not and the nearest existing path
// above it is a folder to make it in (not a file).
void FolderPicker::UpdateChooseButton() {
    const QString folder = Folder();
    const QFileInfo info(folder);
    // An empty or relative path fails here, whatever is on the disk.
    bool possible = QDir::isAbsolutePath(folder);
    if (possible && info.exists()) {
        possible = info.isDir();
    } else if (possible) {
        // Unlike NearestExistingFolder, this stops at the first path that exists, file or folder:
        // /a/file/x stops at the file /a/file, so Choose is disabled.
        QString above = info.path();
        while (!QFileInfo::exists(above) && QFileInfo(above).path() != above)
            above = QFileInfo(above).path();
        possible = QFileInfo(above).isDir();
    }
    FChoose->setEnabled(possible);
}

} // namespace qtbackend
