#pragma once
// Objects that can copy their state from another object of a compatible class.

#include <base/Object.h>

class TPersistent : public TObject {
public:
    // Copies Source's state into this object. The default hands the work to the source, which
    // knows how to copy itself into classes it is compatible with; a class that can read another
    // class overrides Assign and passes what it does not know to the inherited one. When neither
    // side knows the other, EConvertError names both classes.
    virtual void Assign(TPersistent* Source);

protected:
    // Copies this object's state into Dest. The default knows no class and raises the
    // assignment error.
    virtual void AssignTo(TPersistent* Dest);

    // Raises EConvertError saying that Source (or "nil") cannot be assigned to this object.
    [[noreturn]] void AssignError(TPersistent* Source);
};
