/*
 * Writes a tree of components as the binary form that the reader takes. WriteDescendent sets the
 * root and the optional ancestor, writes the signature and starts WriteComponent, which puts out a
 * header, the properties and then the children, recursing for each child. WriteProperty leaves out
 * values equal to the ancestor's or, without an ancestor, to the default. FAncestor and FPropPath
 * follow the object being written and are saved and restored around each descent.
 */
#include "FilerValues.h"

#include <base/Format.h>
#include <base/MemoryStream.h>
#include <base/SysUtils.h>
#include <vcl/Component.h>
#include <vcl/Filer.h>
#include <vcl/PropInfo.h>

#include <limits>

namespace {

constexpr char SNameTooLong[] = "Name \"%s\" is longer than 255 characters";
constexpr char SBinaryTooLarge[] = "Binary property %s is larger than 2 GB";
constexpr char SOwnerName[] = "Owner";
// The high bits that tell a flag byte from the length of a class name; the reader tests for the
// same pattern.
constexpr Byte FlagPrefix = 0xF0;
constexpr std::size_t MaxShortString = 255;

// The component under which Component is written: its parent control when it has one, else the
// root (non-visual components and controls without a parent).
TComponent* ParentComponentOf(TComponent* Component) {
    // Null when the class has no information or no parent getter; WriteChildren then places the
    // component under the root.
    const TClassInfo* info = FindClassInfo(Component);
    const TParentGetter* getter = info != nullptr ? info->ParentGetter() : nullptr;
    return getter != nullptr ? (*getter)(Component) : nullptr;
}

} // namespace

void TWriter::WriteSignature() {
    WriteBuffer(FilerSignature, 4);
}

void TWriter::WriteValue(TValueType Value) {
    const Byte byte = Value;
    WriteBuffer(&byte, 1);
}

// Picks the narrowest type that holds the value: 127 takes one byte, 128 two, 40000 four and
// 4294967296 eight, each after its type byte.
void TWriter::WriteInteger(Int64 Value) {
    if (Value >= std::numeric_limits<std::int8_t>::min() &&
        Value <= std::numeric_limits<std::int8_t>::max()) {
        WriteValue(vaInt8);
        kernel::WriteLittleEndian(FStream, Value, 1);
    } else if (Value >= std::numeric_limits<std::int16_t>::min() &&
               Value <= std::numeric_limits<std::int16_t>::max()) {
        WriteValue(vaInt16);
        kernel::WriteLittleEndian(FStream, Value, 2);
    } else if (Value >= std::numeric_limits<std::int32_t>::min() &&
               Value <= std::numeric_limits<std::int32_t>::max()) {
        WriteValue(vaInt32);
        kernel::WriteLittleEndian(FStream, Value, 4);
    } else {
        WriteValue(vaInt64);
        kernel::WriteLittleEndian(FStream, Value, 8);
    }
}

// Floats are stored in the ten-byte format whatever their value, which loses nothing of a double.
void TWriter::WriteFloat(double Value) {
    WriteValue(vaExtended);
    const auto bytes = kernel::DoubleToExtended(Value);
    WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
}

// Up to 255 bytes go out with a one-byte length, longer text with a four-byte one. The reader
// takes that length as signed, hence the limit at the largest Integer.
void TWriter::WriteString(const String& Value) {
    if (Value.size() <= MaxShortString) {
        WriteValue(vaString);
        WriteStr(Value);
        return;
    }
    if (Value.size() > static_cast<std::size_t>(std::numeric_limits<Integer>::max()))
        throw EWriteError(Format(SBinaryTooLarge, FPropPath));
    WriteValue(vaLString);
    kernel::WriteLittleEndian(FStream, static_cast<Int64>(Value.size()), 4);
    WriteBuffer(Value.data(), static_cast<Integer>(Value.size()));
}

// The three constants are stored as a type byte alone. The comparison ignores case, so "true" is
// read back as "True".
void TWriter::WriteIdent(const String& Ident) {
    if (SameText(Ident, "False"))
        WriteValue(vaFalse);
    else if (SameText(Ident, "True"))
        WriteValue(vaTrue);
    else if (SameText(Ident, "nil"))
        WriteValue(vaNil);
    else {
        WriteValue(vaIdent);
        WriteStr(Ident);
    }
}

void TWriter::WriteStr(const String& Value) {
    // A short string cannot hold more; cutting the name would write a different form.
    if (Value.size() > MaxShortString)
        throw EWriteError(Format(SNameTooLong, Value.substr(0, 32)));
    // An empty string is written as a single zero length byte, which also serves as the end of a
    // set.
    const Byte length = static_cast<Byte>(Value.size());
    WriteBuffer(&length, 1);
    WriteBuffer(Value.data(), length);
}

// The size stands before the data, so the block is collected in memory first. The limit is checked
// before any part of the value is written.
void TWriter::WriteBinary(const TStreamProc& WriteData) {
    TMemoryStream data;
    WriteData(&data);
    if (data.GetSize() > std::numeric_limits<Integer>::max())
        throw EWriteError(Format(SBinaryTooLarge, FPropPath));
    WriteValue(vaBinary);
    kernel::WriteLittleEndian(FStream, data.GetSize(), 4);
    WriteBuffer(data.Memory(), static_cast<Integer>(data.GetSize()));
}

// The counterpart of the reader's method: here HasData decides and ReadData is ignored. WriteData
// must write a value that the matching read procedure consumes completely, or the reader loses its
// place.
void TWriter::DefineProperty(const String& Name, const TReaderProc& ReadData,
                             const TWriterProc& WriteData, bool HasData) {
    if (!HasData || !WriteData)
        return;
    WritePropName(Name);
    WriteData(this);
}

void TWriter::DefineBinaryProperty(const String& Name, const TStreamProc& ReadData,
                                   const TStreamProc& WriteData, bool HasData) {
    if (!HasData || !WriteData)
        return;
    WritePropName(Name);
    WriteBinary(WriteData);
}

// The path holds the enclosing sub-objects, so "Name" inside Font is written as "Font.Name".
void TWriter::WritePropName(const String& Name) {
    WriteStr(FPropPath + Name);
}

// Without an ancestor every component is written as new and compared with defaults.
void TWriter::WriteRootComponent(TComponent* Root) {
    WriteDescendent(Root, nullptr);
}

void TWriter::WriteDescendent(TComponent* Root, TComponent* Ancestor) {
    RegisterPlatformClasses();
    FRoot = Root;
    FRootAncestor = Ancestor;
    FAncestor = Ancestor;
    WriteSignature();
    WriteComponent(Root);
}

void TWriter::WriteComponent(TComponent* Component) {
    // Writing properties and children changes both fields; the caller's values are needed again
    // afterwards.
    TPersistent* const savedAncestor = FAncestor;
    const String savedPath = FPropPath;
    TFilerFlags flags;
    if (FRootAncestor != nullptr) {
        // Components that the inherited form has too are written as "inherited", with only what
        // differs from their counterpart there.
        TComponent* counterpart =
            Component == FRoot ? FRootAncestor : FRootAncestor->FindComponent(Component->GetName());
        if (counterpart != nullptr)
            flags.Include(ffInherited);
        // Null for a component that the ancestor lacks, which is then compared with defaults and
        // written in full.
        FAncestor = counterpart;
    }
    WriteComponentHeader(Component, flags);
    // Property paths start afresh at each component.
    FPropPath.clear();
    WriteProperties(Component);
    // Ends the property list; the mark after WriteChildren ends the child list. The reader expects
    // both, even when the lists are empty.
    WriteListEnd();
    FAncestor = savedAncestor;
    WriteChildren(Component);
    WriteListEnd();
    FPropPath = savedPath;
}

void TWriter::WriteComponentHeader(TComponent* Component, TFilerFlags Flags) {
    // Without flags no prefix is written and the header starts directly with the class name.
    if (!Flags.empty()) {
        const Byte prefix = FlagPrefix | static_cast<Byte>(Flags.Mask());
        WriteBuffer(&prefix, 1);
    }
    WriteStr(Component->ClassName());
    WriteStr(Component->GetName());
}

void TWriter::WriteChildren(TComponent* Component) {
    // The children of a component are the components of the form that it parents; the form
    // itself also holds every component of it that has no parent.
    if (FRoot == nullptr)
        return;
    // Walks the flat component list of the root, so siblings keep their order there. With a button
    // on a panel, the pass for the root writes the panel, and the nested pass for the panel writes
    // the button.
    for (Integer i = 0; i < FRoot->GetComponentCount(); ++i) {
        TComponent* child = FRoot->GetComponent(i);
        TComponent* parent = ParentComponentOf(child);
        const bool underRoot = parent == nullptr || parent == FRoot;
        if ((Component == FRoot && underRoot) || (Component != FRoot && parent == Component))
            WriteComponent(child);
    }
}

// Published properties come first, then those the object defines itself. Also called for
// sub-objects, with FPropPath extended.
void TWriter::WriteProperties(TPersistent* Instance) {
    if (const TClassInfo* info = FindClassInfo(Instance))
        for (const TPropInfo* prop : info->Properties())
            WriteProperty(Instance, *prop);
    Instance->DefineProperties(this);
}

void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo& Prop) {
    if (Prop.Stored && !Prop.Stored(Instance))
        return;
    // The ancestor is compared only when it is described by the same property.
    TPersistent* ancestor = nullptr;
    if (FAncestor != nullptr) {
        const TClassInfo* info = FindClassInfo(FAncestor);
        // Compares addresses, not names, because the getters are called on the ancestor too and
        // must suit its class.
        if (info != nullptr && info->FindProperty(Prop.Name) == &Prop)
            ancestor = FAncestor;
    }
    switch (Prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Boolean:
    case TPropKind::Ident: {
        const Int64 value = Prop.GetOrd(Instance);
        // With an ancestor the default does not count: if the ancestor has 5 and this component 0,
        // the 0 is written even when it is the default, since loading starts from the ancestor's
        // 5. With neither ancestor nor default the value is written always.
        if (ancestor != nullptr ? value == Prop.GetOrd(ancestor)
                                : Prop.Default.has_value() && value == *Prop.Default)
            return;
        WritePropName(Prop.Name);
        String ident;
        if (Prop.Kind == TPropKind::Boolean)
            WriteBoolean(value != 0);
        else if (Prop.Kind == TPropKind::Enumeration && value >= 0 &&
                 value < static_cast<Int64>(Prop.Names.size()))
            WriteIdent(Prop.Names[static_cast<std::size_t>(value)]);
        else if (Prop.Kind == TPropKind::Set) {
            WriteValue(vaSet);
            // Names stand for the set bits in order: a value of 5 writes the names at indexes 0
            // and 2. The limit of 64 keeps the shift within the width of the value.
            for (std::size_t bit = 0; bit < Prop.Names.size() && bit < 64; ++bit)
                if ((static_cast<std::uint64_t>(value) >> bit) & 1u)
                    WriteStr(Prop.Names[bit]);
            // The empty name ends the set, as ReadSet expects.
            WriteStr(String());
        } else if (Prop.Kind == TPropKind::Ident && Prop.ToIdent && Prop.ToIdent(value, ident))
            WriteIdent(ident);
        else
            WriteInteger(value);
        return;
    }
    case TPropKind::String: {
        const String value = Prop.GetStr(Instance);
        // An empty string is still written when the ancestor has text, so that loading clears it.
        if (ancestor != nullptr ? value == Prop.GetStr(ancestor) : value.empty())
            return;
        WritePropName(Prop.Name);
        WriteString(value);
        return;
    }
    case TPropKind::Float: {
        const double value = Prop.GetFloat(Instance);
        if (ancestor != nullptr ? value == Prop.GetFloat(ancestor) : value == 0)
            return;
        WritePropName(Prop.Name);
        WriteFloat(value);
        return;
    }
    case TPropKind::Class: {
        TPersistent* object = Prop.GetObject(Instance);
        if (object == nullptr)
            return;
        TPersistent* const savedAncestor = FAncestor;
        const String savedPath = FPropPath;
        // The nested properties are compared with the ancestor's matching sub-object, or with
        // defaults when there is none.
        FAncestor = ancestor != nullptr ? Prop.GetObject(ancestor) : nullptr;
        // The sub-object gets no entry of its own; its properties are written one by one under the
        // longer path.
        FPropPath += Prop.Name + ".";
        WriteProperties(object);
        FAncestor = savedAncestor;
        FPropPath = savedPath;
        return;
    }
    case TPropKind::Component: {
        auto* value = dynamic_cast<TComponent*>(Prop.GetObject(Instance));
        auto* previous =
            ancestor != nullptr ? dynamic_cast<TComponent*>(Prop.GetObject(ancestor)) : nullptr;
        // Nothing is written when both are unset. A null value over a set one goes on and is
        // written as nil, which undoes the inherited reference.
        if (value == nullptr && previous == nullptr)
            return;
        // The two forms hold different objects, so equal references are recognised by name and not
        // by address.
        if (value != nullptr && previous != nullptr &&
            SameText(value->GetName(), previous->GetName()))
            return;
        WritePropName(Prop.Name);
        if (value == nullptr)
            WriteValue(vaNil);
        else if (value == FRoot)
            WriteIdent(SOwnerName);
        else if (value->GetOwner() == FRoot || value->GetOwner() == nullptr)
            WriteIdent(value->GetName());
        else
            WriteIdent(value->GetOwner()->GetName() + "." + value->GetName());
        return;
    }
    case TPropKind::Event: {
        const String method = Prop.GetMethod(Instance);
        if (ancestor != nullptr ? method == Prop.GetMethod(ancestor) : method.empty())
            return;
        WritePropName(Prop.Name);
        // Reached only when the ancestor has a handler that this component does not; nil removes
        // it on loading.
        if (method.empty())
            WriteValue(vaNil);
        else
            WriteIdent(method);
        return;
    }
    }
}
