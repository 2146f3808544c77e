#pragma once
// The about box of the component, shown by the component editor's "About..." verb: the palette
// picture, the product's name and version, a notice naming the maker, and the maker's web address,
// which a click opens in the desktop's browser.
//
// The layout lives in package/resources/mkTreeAbout.ui; the widgets keep the form's control names
// as object names.

#include "ui_mkTreeAbout.h"

#include <QDialog>

// The web address shown in `Comments` and opened by a click on it.
extern const char* const mkTreeViewWebAddress;

class TmkTreeFrmAbout : public QDialog, public Ui::TmkTreeFrmAbout {
    Q_OBJECT

public:
    explicit TmkTreeFrmAbout(QWidget* parent = nullptr);

public slots:
    void CommentsClick();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};
