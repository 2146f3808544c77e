/*
 * Rebuilds a tree of components from a binary form stream. ReadRootComponent checks the signature,
 * creates the root or takes the given one, and calls ReadComponentState, which reads a list of
 * properties and then a list of children, recursing through ReadComponent for each child. Property
 * names are looked up in the class information; what is not found there is offered to the object's
 * DefineProperties, which calls back into the reader. References between components wait in
 * FFixups until the whole tree exists. FLoaded and FCreated record what was touched and what was
 * made, so that a failure can be unwound.
 */
#include "FilerValues.h"

#include <base/Format.h>
#include <base/MemoryStream.h>
#include <base/SysUtils.h>
#include <vcl/Component.h>
#include <vcl/Filer.h>
#include <vcl/PropInfo.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr char SPropertyException[] = "Error reading %s.%s: %s";
constexpr char SUnknownProperty[] = "Property %s does not exist";
constexpr char SInvalidPropertyValue[] = "Invalid property value";
constexpr char SCannotCreate[] = "Class %s cannot be created from a form file";
constexpr char SAncestorNotFound[] = "Ancestor for '%s' not found";
constexpr char SUnresolvedReference[] = "Error reading %s.%s: component '%s' not found";
constexpr char SNestingTooDeep[] = "Form nested too deeply at offset %d";
// Stands for the root in a component reference; the writer uses the same word.
constexpr char SOwnerName[] = "Owner";
// A header byte with all four high bits set carries flags in its low four bits.
constexpr Byte FlagPrefixMask = 0xF0;
constexpr Byte FlagMask = 0x0F;
// A set is collected in a 64-bit mask, so a member beyond bit 63 has no place in it.
constexpr std::size_t MaxSetMembers = 64;

// Counts one level of nesting for the lifetime of a scope.
class TNesting {
public:
    TNesting(Integer& depth, Int64 position) : FDepth(depth) {
        // The test comes before the increment because the destructor does not run for an object
        // whose constructor throws; the count then stays right. With a limit of 100, the hundredth
        // level is accepted and the next one refused.
        if (FDepth >= kernel::MaxNestingDepth)
            throw EReadError(Format(SNestingTooDeep, position));
        ++FDepth;
    }
    ~TNesting() { --FDepth; }
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;

private:
    Integer& FDepth;
};

} // namespace

struct TReader::TState {
    explicit TState(TStream* stream) : Values(stream) {}
    kernel::TValueReader Values;
    // Where the current property or component header started, for messages.
    Int64 ItemStart = 0;
};

// The value reader works on the same stream as the filer and keeps no buffer, so its reads and
// direct seeks on FStream can be mixed freely.
TReader::TReader(TStream* Stream) : TFiler(Stream), FState(std::make_unique<TState>(Stream)) {}

// Defaulted here, where TState is complete, because destroying the unique_ptr needs the full type.
TReader::~TReader() = default;

// Gives the start of the property or component header last begun, not the current stream position,
// so that a caller can point at the item that failed.
Int64 TReader::GetPosition() const {
    return FState->ItemStart;
}

void TReader::ReadSignature() {
    char signature[4] = {};
    if (FStream->Read(signature, 4) != 4 || std::memcmp(signature, FilerSignature, 4) != 0)
        throw EReadError(kernel::SInvalidImage);
}

// Reads the optional flag byte before a component's class name. A byte such as 0xF1 is a prefix
// with mask 1, while 0x07 is already the length of a seven-character class name.
void TReader::ReadPrefix(TFilerFlags& Flags, Integer& AChildPos) {
    Flags = TFilerFlags();
    AChildPos = 0;
    const Byte prefix = FState->Values.ReadByte();
    if ((prefix & FlagPrefixMask) != FlagPrefixMask) {
        // The byte belongs to the class name, so it is put back for ReadStr.
        FStream->Seek(-1, soCurrent);
        return;
    }
    Flags = TFilerFlags::FromMask(prefix & FlagMask);
    // The child position is stored only when its flag is set; it must be consumed here so that the
    // stream stands at the class name.
    if (Flags.Contains(ffChildPos))
        AChildPos = ReadInteger();
}

// Consumes one type byte. The offset is taken before the read so that the message points at the
// byte itself, and the range check keeps unknown numbers out of the enumeration.
TValueType TReader::ReadValue() {
    const Int64 position = FState->Values.Position();
    const Byte value = FState->Values.ReadByte();
    if (value > vaLastValueType)
        throw EReadError(Format(kernel::SInvalidValueType, Integer{value}, position));
    return static_cast<TValueType>(value);
}

// Peeks at the type of the next value. It goes through ReadValue, so it throws on a byte that is
// no value type; EndOfList is the peek to use where such a byte may stand.
TValueType TReader::NextValue() {
    const TValueType value = ReadValue();
    FStream->Seek(-1, soCurrent);
    return value;
}

void TReader::CheckValue(TValueType Value) {
    if (ReadValue() != Value) {
        // Steps back to the unexpected type byte, so the stream is left in front of the value that
        // did not match.
        FStream->Seek(-1, soCurrent);
        throw EReadError(kernel::SInvalidImage);
    }
}

Int64 TReader::ReadInt64() {
    return FState->Values.ReadIntegerOf(ReadValue());
}

// Accepts any stored integer width and then checks the range, so 2147483648, which needs eight
// bytes, is refused instead of wrapping to a negative number.
Integer TReader::ReadInteger() {
    const Int64 value = ReadInt64();
    if (value < std::numeric_limits<Integer>::min() || value > std::numeric_limits<Integer>::max())
        throw EReadError(SInvalidPropertyValue);
    return static_cast<Integer>(value);
}

bool TReader::ReadBoolean() {
    const TValueType value = ReadValue();
    if (value != vaTrue && value != vaFalse)
        throw EReadError(SInvalidPropertyValue);
    return value == vaTrue;
}

// Integer types are accepted as well as the floating ones, so a whole number in the form can fill
// a float property.
double TReader::ReadFloat() {
    const TValueType value = ReadValue();
    switch (value) {
    case vaExtended:
        return FState->Values.ReadExtended();
    case vaSingle:
        return FState->Values.ReadSingle();
    case vaDate:
        return FState->Values.ReadDouble();
    case vaCurrency:
        // Currency is a 64-bit integer counting ten-thousandths: a stored 12500 becomes 1.25.
        return static_cast<double>(FState->Values.ReadSigned(8)) / 10000.0;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
        return static_cast<double>(FState->Values.ReadIntegerOf(value));
    default:
        throw EReadError(SInvalidPropertyValue);
    }
}

String TReader::ReadString() {
    const TValueType value = ReadValue();
    if (value != vaString && value != vaLString && value != vaWString && value != vaUTF8String)
        throw EReadError(SInvalidPropertyValue);
    return FState->Values.ReadStringOf(value);
}

// Undoes WriteIdent, which stores False, True and nil as a bare type byte; callers get the words
// back as text in all cases.
String TReader::ReadIdent() {
    switch (ReadValue()) {
    case vaIdent:
        return FState->Values.ReadShortString();
    case vaFalse:
        return "False";
    case vaTrue:
        return "True";
    case vaNil:
        return "nil";
    default:
        throw EReadError(SInvalidPropertyValue);
    }
}

// Reads a length byte and text with no type byte before it, the form used for class, component and
// property names and for set members.
String TReader::ReadStr() {
    return FState->Values.ReadShortString();
}

// The four-byte size is signed; ReadBytes refuses a negative one before it allocates.
String TReader::ReadBinary() {
    CheckValue(vaBinary);
    return FState->Values.ReadBytes(FState->Values.ReadSigned(4));
}

// Moves past one value of any type without keeping it, so that the stream stands at whatever
// follows. Lists and collections recurse and count towards the same depth limit as nested
// components.
void TReader::SkipValue() {
    const TValueType value = ReadValue();
    auto& values = FState->Values;
    switch (value) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
        return;
    case vaList: {
        TNesting nesting(FDepth, values.Position());
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        return;
    }
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
        values.ReadIntegerOf(value);
        return;
    case vaExtended:
        values.ReadExtended();
        return;
    case vaSingle:
        values.ReadSingle();
        return;
    // Both types take eight bytes, and the value is dropped, so reading a currency as a double
    // does no harm here.
    case vaCurrency:
    case vaDate:
        values.ReadDouble();
        return;
    case vaString:
    case vaIdent:
        values.ReadShortString();
        return;
    case vaLString:
    case vaUTF8String:
    case vaWString:
        values.ReadStringOf(value);
        return;
    case vaBinary: {
        const Int64 size = values.ReadSigned(4);
        // The seek does not read the block and so would not notice a bad size; the check throws on
        // a negative one, and on one past the end when the stream size is known.
        values.CheckAvailable(size);
        FStream->Seek(size, soCurrent);
        return;
    }
    // A set has no count: its member names run until an empty one.
    case vaSet:
        while (!values.ReadShortString().empty()) {
        }
        return;
    case vaCollection: {
        TNesting nesting(FDepth, values.Position());
        while (!EndOfList()) {
            // An item may begin with an integer before its list. That integer is optional, so the
            // type is peeked at first.
            const TValueType next = NextValue();
            if (next == vaInt8 || next == vaInt16 || next == vaInt32)
                ReadInt64();
            // Each item is a list of name and value pairs with its own end mark; a further end
            // mark closes the collection.
            CheckValue(vaList);
            while (!EndOfList()) {
                ReadStr();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        return;
    }
    }
}

// Called back from DefineProperties, once for each name the object declares. Only the first
// declaration that matches FDefining reads data; the others return at once, and FPropHandled tells
// ReadProperty whether there was a match.
void TReader::DefineProperty(const String& Name, const TReaderProc& ReadData,
                             const TWriterProc& WriteData, bool HasData) {
    if (FPropHandled || !ReadData || !SameText(Name, FDefining))
        return;
    ReadData(this);
    FPropHandled = true;
}

void TReader::DefineBinaryProperty(const String& Name, const TStreamProc& ReadData,
                                   const TStreamProc& WriteData, bool HasData) {
    if (FPropHandled || !ReadData || !SameText(Name, FDefining))
        return;
    // The block is handed over as a stream of its own, so that the reading procedure can neither
    // run past its end nor leave the form's stream at a wrong position.
    TMemoryStream block;
    const String bytes = ReadBinary();
    block.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    // Writing left the position at the end of the block; the procedure must start at its first
    // byte.
    block.SetPosition(0);
    FPropHandled = true;
    ReadData(&block);
}

// Reads a whole form into Root, or into a new component owned by Owner when Root is null. The root
// stays out of FCreated, since this method deals with it itself on failure.
TComponent* TReader::ReadRootComponent(TComponent* Root, TComponent* Owner) {
    RegisterPlatformClasses();
    ReadSignature();
    FState->ItemStart = FState->Values.Position();
    TFilerFlags flags;
    Integer position = 0;
    ReadPrefix(flags, position);
    const String className = ReadStr();
    const String name = ReadStr();
    // Remembered now, because Root is assigned below and the handler must still know whether it
    // may delete it.
    const bool created = Root == nullptr;
    if (created) {
        const TClassInfo* info = FindClass(className);
        const TComponentFactory* factory = info->Factory();
        if (factory == nullptr)
            throw EReadError(Format(SCannotCreate, className));
        Root = (*factory)(Owner);
    }
    FRoot = Root;
    try {
        Root->SetLoading(true);
        // Entered before anything is read, so that the loading state is also ended when the first
        // property fails.
        FLoaded.push_back(Root);
        if (!name.empty())
            Root->SetName(name);
        ReadComponentState(Root);
        // References are set while the components are still loading; the loading state ends only
        // after all targets have been found.
        ResolveFixups();
    } catch (...) {
        if (created) {
            delete Root;
            FRoot = nullptr;
        } else {
            // What was read whole stays in the given root, and every component leaves the
            // loading state it was put in.
            for (TComponent* component : FLoaded)
                component->SetLoading(false);
        }
        FLoaded.clear();
        FCreated.clear();
        throw;
    }
    for (TComponent* component : FLoaded)
        component->SetLoading(false);
    FLoaded.clear();
    FCreated.clear();
    return Root;
}

// Reads one child and, through ReadComponentState, everything below it. An inherited child must
// already exist in the root and is only updated; any other is created with the root as its owner
// and Parent as its parent.
void TReader::ReadComponent(TComponent* Parent) {
    TNesting nesting(FDepth, FState->Values.Position());
    FState->ItemStart = FState->Values.Position();
    TFilerFlags flags;
    Integer position = 0;
    ReadPrefix(flags, position);
    const String className = ReadStr();
    const String name = ReadStr();
    TComponent* component = nullptr;
    bool created = false;
    if (flags.Contains(ffInherited)) {
        // The name alone identifies an inherited component; the class name was read to move past
        // it.
        component = FRoot->FindComponent(name);
        if (component == nullptr)
            throw EReadError(Format(SAncestorNotFound, name));
    } else {
        const TClassInfo* info = FindClass(className);
        const TComponentFactory* factory = info->Factory();
        if (factory == nullptr)
            throw EReadError(Format(SCannotCreate, className));
        component = (*factory)(FRoot);
        created = true;
    }
    // Taken before the new component is added, so that discarding back to this count removes the
    // component as well as what was created inside it. For an inherited component only the latter
    // goes.
    const std::size_t createdBefore = FCreated.size();
    if (created)
        FCreated.push_back(component);
    try {
        component->SetLoading(true);
        // An inherited component may have been met before; a new one cannot have been.
        if (created || std::find(FLoaded.begin(), FLoaded.end(), component) == FLoaded.end())
            FLoaded.push_back(component);
        if (created) {
            // Name and parent are set before the properties are read, so the setters run on a
            // component already in place.
            component->SetName(name);
            const TClassInfo* info = FindClassInfo(component);
            if (const TParentSetter* setter = info != nullptr ? info->ParentSetter() : nullptr)
                (*setter)(component, Parent);
        }
        ReadComponentState(component);
    } catch (...) {
        // A component that was not read whole is not left in the form, and neither is anything
        // created inside it: its child controls would go with it anyway, and the reader must not
        // keep any of them in its lists.
        DiscardCreatedSince(createdBefore);
        throw;
    }
}

// If the count was 3 and a component with two children was added, the list holds six entries; the
// sixth, fifth and fourth are deleted and the first three stay.
void TReader::DiscardCreatedSince(std::size_t Count) {
    // The newest first: a component is created after the one it is placed in, so children go
    // before their parents and each is freed exactly once.
    while (FCreated.size() > Count) {
        TComponent* component = FCreated.back();
        FCreated.pop_back();
        // Must come before the delete, while the lists may still hold the pointer.
        Forget(component);
        delete component;
    }
}

// Drops a component from the loading list and removes its pending references. Otherwise the final
// loops and ResolveFixups would work on freed memory.
void TReader::Forget(TComponent* Component) {
    FLoaded.erase(std::remove(FLoaded.begin(), FLoaded.end(), Component), FLoaded.end());
    FFixups.erase(
        std::remove_if(FFixups.begin(), FFixups.end(),
                       [Component](const TFixup& fixup) { return fixup.Component == Component; }),
        FFixups.end());
}

// Reads the body of a component: properties up to an end mark, then children up to a second one. A
// component with neither is just the two end marks.
void TReader::ReadComponentState(TComponent* Component) {
    // Reading children changes FComponent, which messages and fixups rely on, so the outer
    // component is put back afterwards.
    TComponent* const saved = FComponent;
    FComponent = Component;
    const TClassInfo* info = FindClassInfo(Component);
    const TReadStateHook* hook = info != nullptr ? info->ReadStateHook() : nullptr;
    // The hook runs once before the first property and once after the last child; when reading
    // throws, the second call does not happen.
    if (hook != nullptr)
        (*hook)(Component, false);
    while (!EndOfList())
        ReadProperty(Component);
    ReadListEnd();
    while (!EndOfList())
        ReadComponent(Component);
    ReadListEnd();
    if (hook != nullptr)
        (*hook)(Component, true);
    FComponent = saved;
}

bool TReader::EndOfList() {
    // Peeks at the raw byte: a component may start with its flag byte, which is no value type.
    const Byte next = FState->Values.ReadByte();
    FStream->Seek(-1, soCurrent);
    return next == vaNull;
}

// Always throws. Callers depend on that and go on as if the bad case were excluded.
void TReader::PropertyError(const String& Message) {
    const String component = FComponent != nullptr ? FComponent->GetName() : String();
    throw EReadError(Format(SPropertyException, component, FPropName, Message));
}

void TReader::InvalidValue() {
    PropertyError(SInvalidPropertyValue);
}

// Reads a name and its value. For "Font.Name" the first part must be a Class property, whose
// object becomes the target, and "Name" is then looked up on that object.
void TReader::ReadProperty(TPersistent* Instance) {
    FState->ItemStart = FState->Values.Position();
    FPropName = ReadStr();
    // The dotted path walks down persistent sub-objects ("Font.Name", "Items.Data").
    TPersistent* object = Instance;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = FPropName.find('.', start);
        const String part =
            FPropName.substr(start, dot == String::npos ? String::npos : dot - start);
        const TClassInfo* info = FindClassInfo(object);
        const TPropInfo* prop = info != nullptr ? info->FindProperty(part) : nullptr;
        if (dot == String::npos) {
            if (prop != nullptr && prop->Kind != TPropKind::Class) {
                ReadPropValue(object, *prop);
                return;
            }
            // The last part is not a plain published property, so the object is asked to read it
            // under its short name. Messages keep the full path in FPropName.
            FDefining = part;
            FPropHandled = false;
            object->DefineProperties(this);
            if (!FPropHandled)
                PropertyError(Format(SUnknownProperty, FPropName));
            return;
        }
        if (prop == nullptr || prop->Kind != TPropKind::Class)
            PropertyError(Format(SUnknownProperty, FPropName));
        object = prop->GetObject(object);
        // A sub-object is not created on demand: the path can only pass through one that exists.
        if (object == nullptr)
            PropertyError(Format(SUnknownProperty, FPropName));
        start = dot + 1;
    }
}

// Turns member names into bits by their index in Prop.Names. Members at indexes 0 and 2 give 1 | 4
// = 5, a repeated name changes nothing, and an empty set gives 0.
Int64 TReader::ReadSet(const TPropInfo& Prop) {
    if (ReadValue() != vaSet)
        InvalidValue();
    std::uint64_t mask = 0;
    for (;;) {
        const String name = ReadStr();
        if (name.empty())
            return static_cast<Int64>(mask);
        std::size_t bit = 0;
        while (bit < Prop.Names.size() && !SameText(Prop.Names[bit], name))
            ++bit;
        // Refuses unknown names, and indexes whose shift would exceed the width of the mask.
        if (bit >= Prop.Names.size() || bit >= MaxSetMembers)
            InvalidValue();
        mask |= std::uint64_t{1} << bit;
    }
}

Int64 TReader::ReadOrdinal(const TPropInfo& Prop) {
    // The type is only peeked at, so a mismatch is reported by InvalidValue with component and
    // property name instead of by the plain error of the read methods.
    const TValueType next = NextValue();
    switch (Prop.Kind) {
    case TPropKind::Boolean:
        if (next != vaTrue && next != vaFalse)
            InvalidValue();
        return ReadBoolean() ? 1 : 0;
    case TPropKind::Set:
        return ReadSet(Prop);
    case TPropKind::Enumeration: {
        if (next != vaIdent)
            InvalidValue();
        const String ident = ReadIdent();
        for (std::size_t i = 0; i < Prop.Names.size(); ++i)
            if (SameText(Prop.Names[i], ident))
                return static_cast<Int64>(i);
        // Throws, so control does not run on into the default case.
        InvalidValue();
    }
    default:
        // Integer and Ident properties land here. A name is converted when the property has a
        // converter; a plain number is accepted too, which is how the writer stores values without
        // a name.
        if (next == vaIdent && Prop.FromIdent) {
            Int64 value = 0;
            if (!Prop.FromIdent(ReadIdent(), value))
                InvalidValue();
            return value;
        }
        if (next != vaInt8 && next != vaInt16 && next != vaInt32 && next != vaInt64)
            InvalidValue();
        return ReadInt64();
    }
}

void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo& Prop) {
    const TValueType next = NextValue();
    switch (Prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Boolean:
    case TPropKind::Ident:
        Prop.SetOrd(Instance, ReadOrdinal(Prop));
        return;
    case TPropKind::String:
        if (next != vaString && next != vaLString && next != vaWString && next != vaUTF8String)
            InvalidValue();
        Prop.SetStr(Instance, ReadString());
        return;
    case TPropKind::Float:
        if (next != vaExtended && next != vaSingle && next != vaDate && next != vaCurrency &&
            next != vaInt8 && next != vaInt16 && next != vaInt32 && next != vaInt64)
            InvalidValue();
        Prop.SetFloat(Instance, ReadFloat());
        return;
    case TPropKind::Component:
        if (next == vaNil) {
            // Nil has no data after its type byte; it still has to be consumed.
            ReadValue();
            Prop.SetComponent(Instance, nullptr);
        } else if (next == vaIdent) {
            // The component may come later in the form; references are resolved at the end.
            FFixups.push_back({FComponent, Instance, &Prop, ReadIdent(), FState->ItemStart});
        } else
            InvalidValue();
        return;
    case TPropKind::Event:
        if (next == vaNil) {
            ReadValue();
            // An empty method name clears the handler.
            Prop.SetMethod(Instance, String(), FRoot);
        } else if (next == vaIdent)
            Prop.SetMethod(Instance, ReadIdent(), FRoot);
        else
            InvalidValue();
        return;
    case TPropKind::Class:
        // Sub-objects are written as dotted names and have no value of their own.
        InvalidValue();
    }
}

// Sets the references collected by ReadPropValue. "Owner" means the root, a plain name is sought
// in the root, and a dotted name is split at its first dot into an owner and a component of that
// owner.
void TReader::ResolveFixups() {
    for (const TFixup& fixup : FFixups) {
        TComponent* target = nullptr;
        if (SameText(fixup.Name, SOwnerName))
            target = FRoot;
        else if (const auto dot = fixup.Name.find('.'); dot == String::npos)
            target = FRoot->FindComponent(fixup.Name);
        else {
            // A component of another owner in the form: "Frame1.Button1".
            const String ownerName = fixup.Name.substr(0, dot);
            TComponent* owner =
                SameText(ownerName, FRoot->GetName()) ? FRoot : FRoot->FindComponent(ownerName);
            target = owner != nullptr ? owner->FindComponent(fixup.Name.substr(dot + 1)) : nullptr;
        }
        if (target == nullptr) {
            // The stream is at the end by now, so the position of the property is restored for
            // GetPosition.
            FState->ItemStart = fixup.Position;
            const String component =
                fixup.Component != nullptr ? fixup.Component->GetName() : String();
            throw EReadError(Format(SUnresolvedReference, component, fixup.Prop->Name, fixup.Name));
        }
        fixup.Prop->SetComponent(fixup.Instance, target);
    }
    FFixups.clear();
}
