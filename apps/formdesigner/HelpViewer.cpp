/*
 * Shows one help file at a time as a tree of contents beside a browser. ShowHit loads the file,
 * rebuilds the tree from the contents file and ends in ShowTopic; a click on a tree item goes to
 * ShowTopic directly. The loaded file is kept between calls, and topics are looked up in it, so
 * ShowHit has to come before ShowTopic can find anything.
 */
#include "HelpViewer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>

namespace formdesigner {

namespace {
// The item data that holds the topic's id; it is empty for a book.
constexpr int TopicRole = Qt::UserRole;
constexpr int DefaultWidth = 760;
constexpr int DefaultHeight = 520;
constexpr int ContentsWidth = 220;
} // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("helpViewer");
    resize(DefaultWidth, DefaultHeight);
    auto* layout = new QHBoxLayout(this);
    auto* splitter = new QSplitter(this);
    FContents = new QTreeWidget(splitter);
    FContents->setObjectName("helpContents");
    FContents->header()->hide();
    // Titles are not cut: the column is as wide as the longest title, and the pane scrolls
    // sideways when that is wider than the pane; each title is its item's tool tip as well.
    FContents->header()->setStretchLastSection(false);
    FContents->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    FBrowser = new QTextBrowser(splitter);
    FBrowser->setObjectName("helpBrowser");
    FBrowser->setOpenExternalLinks(true);
    splitter->setSizes({ContentsWidth, DefaultWidth - ContentsWidth});
    layout->addWidget(splitter);
    connect(FContents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        const QString id = item->data(0, TopicRole).toString();
        // A click on a book leaves the shown topic as it is.
        if (!id.isEmpty())
            ShowTopic(id.toStdString());
    });
}

void HelpViewer::ShowHit(const THelpHit& Hit) {
    // Read before anything in the window changes: if it raises, the old title, tree and topic
    // stay.
    FFile = ReadHelpFile(Hit.HelpFile);
    setWindowTitle(QString::fromStdString(FFile.Title.empty() ? String("Help") : FFile.Title));
    FContents->clear();
    std::vector<QTreeWidgetItem*> levels;
    for (const TContentsEntry& entry : ReadContentsFile(Hit.ContentsFile)) {
        // Levels below 1 count as 1, which keeps the unsigned level - 1 from wrapping round.
        const std::size_t level = static_cast<std::size_t>(std::max(entry.Level, 1));
        // The vector holds the chain of items down to the last one added. Cutting it to level - 1
        // leaves the new item's parent at the end: for levels 1, 2, 2 the third entry cuts it from
        // two items to one and hangs under the first. A skipped level hangs under the deepest item
        // there is.
        levels.resize(std::min(levels.size(), level - 1));
        QTreeWidgetItem* item =
            levels.empty() ? new QTreeWidgetItem(FContents) : new QTreeWidgetItem(levels.back());
        item->setText(0, QString::fromStdString(entry.Caption));
        item->setToolTip(0, item->text(0));
        item->setData(0, TopicRole, QString::fromStdString(entry.TopicId));
        levels.push_back(item);
    }
    FContents->expandAll();
    ShowTopic(Hit.TopicId);
}

void HelpViewer::ShowTopic(const String& Id) {
    const THelpTopic* topic = FFile.FindTopic(Id);
    FBrowser->setHtml(topic != nullptr ? QString::fromStdString(topic->Html)
                                       : QString("<p>There is no topic %1.</p>")
                                             .arg(QString::fromStdString(Id).toHtmlEscaped()));
    // Selecting an item here does not emit itemClicked, so ShowTopic is not entered again. A topic
    // the contents do not list leaves the selection alone.
    for (QTreeWidgetItemIterator it(FContents); *it; ++it)
        if ((*it)->data(0, TopicRole).toString() == QString::fromStdString(Id))
            FContents->setCurrentItem(*it);
}

} // namespace formdesigner
