#pragma once
// The help viewer window: the contents of a help file on the left, the topic on the right.

#include "HelpFile.h"

#include <QWidget>

class QTextBrowser;
class QTreeWidget;

namespace formdesigner {

class HelpViewer : public QWidget {
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Opens the help file of Hit (read again, so a newly installed one is seen) at its topic.
    // Raises the file's read error.
    void ShowHit(const THelpHit& Hit);
    void ShowTopic(const String& Id);

    QTextBrowser* Browser() const { return FBrowser; }
    QTreeWidget* Contents() const { return FContents; }

private:
    THelpFile FFile;
    QTreeWidget* FContents;
    QTextBrowser* FBrowser;
};

} // namespace formdesigner
