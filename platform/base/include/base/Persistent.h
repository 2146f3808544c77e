#pragma once
// Objects that can copy their state from another object of a compatible class.

#include <base/Object.h>

// The form filer (reader and writer of form files) lives in the component layer above.
class TFiler;

class TPersistent : public TObject {
public:
    // Copies Source's state into this object. The default hands the work to the source, which
    // knows how to copy itself into classes it is compatible with; a class that can read another
    // class overrides Assign and passes what it does not know to the inherited one. When neither
    // side knows the other, EConvertError names both classes.
    virtual void Assign(TPersistent* Source);

    // Declares to a form filer the properties that are stored in form files without being in the
    // class's property table, such as a block of binary data. The filer asks every object it
    // reads or writes; each name is declared with DefineProperty or DefineBinaryProperty and the
    // filer calls back the matching procedure. A derived class calls the inherited one first.
    // The default declares nothing.
    virtual void DefineProperties(TFiler* Filer);

protected:
    // Copies this object's state into Dest. The default knows no class and raises the
    // assignment error.
    virtual void AssignTo(TPersistent* Dest);

    // Raises EConvertError saying that Source (or "nil") cannot be assigned to this object.
    [[noreturn]] void AssignError(TPersistent* Source);
};
