#pragma once
// The common base of fonts, pens and brushes: a persistent object that reports every change
// through OnChange and owns a drawing object handle made on demand.

#include <base/Persistent.h>
#include <gfx/GdiTypes.h>

class TGraphicsObject : public TPersistent {
public:
    // Called once after every change of a property (not when a property is set to the value it
    // already has).
    TNotifyEvent OnChange;

protected:
    // Detaches the handle, tells the listener (a canvas takes the old handle out of its device
    // context there), then frees the old handle. A new one is made on demand.
    void Changed();
    // Gives up the handle (nullptr when there is none) without freeing it.
    virtual HGDIOBJ DetachHandle() = 0;
};
