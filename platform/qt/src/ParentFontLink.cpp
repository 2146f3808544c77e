#include "ParentFontLink.h"

#include <gfx/Font.h>
#include <gfx/UxTheme.h>
#include <vcl/Control.h>
#include <vcl/Messages.h>
#include <vcl/WinControl.h>

#include <QEvent>
#include <QFont>
#include <QWidget>
#include <cmath>

namespace qtbackend {
namespace {

class ParentFontFilter final : public QObject {
public:
    ParentFontFilter(QWidget* host, TWinControl* control) : QObject(host), FControl(control) {
        host->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Polish comes before the widget is first shown, after the application had its say on
        // visual styles; FontChange with every change of the widget's font.
        if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange)
            Apply(static_cast<QWidget*>(watched)->font());
        return false;
    }

private:
    void Apply(const QFont& hostFont) {
        if (!IsAppThemed() || !FControl->GetParentFont())
            return;
        TFont font;
        font.Assign(FControl->GetFont());
        font.SetName(hostFont.family().toStdString());
        if (hostFont.pointSizeF() > 0)
            font.SetSize(static_cast<Integer>(std::lround(hostFont.pointSizeF())));
        TFontStyles style;
        if (hostFont.bold())
            style = style.Include(fsBold);
        if (hostFont.italic())
            style = style.Include(fsItalic);
        if (hostFont.underline())
            style = style.Include(fsUnderline);
        if (hostFont.strikeOut())
            style = style.Include(fsStrikeOut);
        font.SetStyle(style);
        // As a parent hands its font down: the control keeps ParentFont.
        FControl->Perform(CM_PARENTFONTCHANGED, 1, reinterpret_cast<LPARAM>(&font));
    }

    TWinControl* FControl;
};

} // namespace

void LinkParentFont(QWidget* host, TWinControl* control) {
    new ParentFontFilter(host, control);
}

} // namespace qtbackend
