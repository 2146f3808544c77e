#pragma once
// A hosted control with ParentFont set takes its hosting widget's font, as a control of the
// class library takes its parent's: Qt's font inheritance decides the widget's font, so the
// control matches the widgets around it and follows their font as it changes. A font set on the
// control in code or in a form file clears ParentFont and wins. It is part of the desktop's look,
// so it holds while the application has visual styles on; with them off the control keeps the
// class library's default font.

class QWidget;
class TWinControl;

namespace qtbackend {

// Links the control to the host's font for the host's lifetime.
void LinkParentFont(QWidget* host, TWinControl* control);

} // namespace qtbackend
