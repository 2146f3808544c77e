/*
 * Copies one object into another by asking the source's AssignTo first; the default AssignTo turns
 * to the target's AssignError, so a pair that neither side handles ends in EConvertError.
 */
#include <base/Persistent.h>

#include <base/Consts.h>
#include <base/Exceptions.h>
#include <base/Format.h>

namespace {
constexpr char NilName[] = "nil";
}

void TPersistent::Assign(TPersistent* Source) {
    // AssignError throws, so a null Source is not dereferenced below.
    if (Source == nullptr)
        AssignError(nullptr);
    Source->AssignTo(this);
}

void TPersistent::DefineProperties(TFiler* Filer) {}

void TPersistent::AssignTo(TPersistent* Dest) {
    Dest->AssignError(this);
}

void TPersistent::AssignError(TPersistent* Source) {
    const String sourceName = Source != nullptr ? Source->ClassName() : String(NilName);
    throw EConvertError(Format(SAssignError, sourceName, ClassName()));
}
