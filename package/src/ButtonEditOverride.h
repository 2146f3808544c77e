#pragma once
// One flag for every tree control: set while a text, number, date or time button image is
// pressed, so that the label edit that press starts is allowed under moReadOnly. The edit
// permission (CanEdit) clears it when it grants an edit; the press clears it again afterwards.

namespace mkTreeViewDetail {

inline bool ButtonEditOverride = false;

} // namespace mkTreeViewDetail
