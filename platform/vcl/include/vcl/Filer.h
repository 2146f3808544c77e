#pragma once
// The form filer: TWriter writes a component, its published properties, the properties it
// defines itself and the components it holds as the class library's binary form ("TPF0"), and
// TReader reads that form back, creating components by class name. The text form of a form file
// is converted to and from the binary form (FormText.h).
//
// Binary form, in short: the signature "TPF0", then one component: an optional flag byte
// (0xF0 | flags), its class name and its name as short strings, its properties as (short string
// name, typed value) pairs up to a vaNull, its child components the same way up to a vaNull.
// Every value starts with a TValueType byte.

#include <base/Classes.h>
#include <base/Exceptions.h>
#include <base/Stream.h>

#include <functional>
#include <memory>
#include <vector>

class TComponent;
class TReader;
class TWriter;
struct TPropInfo;

// The type byte that precedes each value in a binary form.
enum TValueType : Byte {
    vaNull,
    vaList,
    vaInt8,
    vaInt16,
    vaInt32,
    vaExtended,
    vaString,
    vaIdent,
    vaFalse,
    vaTrue,
    vaBinary,
    vaSet,
    vaLString,
    vaNil,
    vaCollection,
    vaSingle,
    vaCurrency,
    vaDate,
    vaWString,
    vaInt64,
    vaUTF8String,
};
// The highest value type the filer knows.
inline constexpr Byte vaLastValueType = vaUTF8String;

// The flags that may precede a component: it comes from the ancestor form, its position among
// its siblings is given, it is an inline frame.
enum TFilerFlag { ffInherited, ffChildPos, ffInline };
// The set of flags that may precede a component.
using TFilerFlags = TSet<TFilerFlag, ffInline>;

// The four bytes a binary form starts with.
inline constexpr char FilerSignature[] = "TPF0";

// Reads a defined property's value through the reader.
using TReaderProc = std::function<void(TReader* Reader)>;
// Writes a defined property's value through the writer.
using TWriterProc = std::function<void(TWriter* Writer)>;
// Reads or writes a defined binary property's block.
using TStreamProc = std::function<void(TStream* Stream)>;

// The common base of the form writer and reader: their stream, root and ancestor.
class TFiler : public TObject {
public:
    // A filer on Stream, which stays the caller's.
    explicit TFiler(TStream* Stream) : FStream(Stream) {}

    // Declares a property stored by ReadData and WriteData through the filer's own value
    // methods. The writer writes it only when HasData is true.
    virtual void DefineProperty(const String& Name, const TReaderProc& ReadData,
                                const TWriterProc& WriteData, bool HasData) = 0;
    // Declares a property stored as one block of bytes; ReadData gets a stream holding exactly
    // the block and WriteData writes the block into a stream. The writer writes it only when
    // HasData is true.
    virtual void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData,
                                      const TStreamProc& WriteData, bool HasData) = 0;

    // The stream read or written.
    TStream* GetStream() const { return FStream; }
    // The component at the top of what is being read or written (the form).
    TComponent* GetRoot() const { return FRoot; }
    void SetRoot(TComponent* Value) { FRoot = Value; }
    // While writing: the object of the inherited form that corresponds to the one being written
    // (the same component, or the same sub-object such as its Items), or null. Properties equal
    // to the ancestor's are not written. Always null while reading.
    TPersistent* GetAncestor() const { return FAncestor; }
    void SetAncestor(TPersistent* Value) { FAncestor = Value; }

protected:
    // The stream read or written.
    TStream* FStream;
    // The component at the top of what is being read or written.
    TComponent* FRoot = nullptr;
    // While writing, the inherited form's counterpart of the object being written.
    TPersistent* FAncestor = nullptr;
};

// Writes components and their properties into the binary form.
class TWriter : public TFiler {
public:
    // A writer onto Stream.
    explicit TWriter(TStream* Stream) : TFiler(Stream) {}

    void DefineProperty(const String& Name, const TReaderProc& ReadData,
                        const TWriterProc& WriteData, bool HasData) override;
    void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData,
                              const TStreamProc& WriteData, bool HasData) override;

    // Writes the signature and Root with everything it holds. Root becomes the filer's root.
    void WriteRootComponent(TComponent* Root);
    // The same, writing only what differs from Ancestor, an instance of the inherited form.
    void WriteDescendent(TComponent* Root, TComponent* Ancestor);
    // Writes one component with its properties and children (the signature is not written).
    void WriteComponent(TComponent* Component);
    // Writes the published and defined properties of Instance, up to but not including the
    // vaNull that ends them.
    void WriteProperties(TPersistent* Instance);

    // Writes "TPF0".
    void WriteSignature();
    // Writes a value type byte.
    void WriteValue(TValueType Value);
    // Writes the start of a list.
    void WriteListBegin() { WriteValue(vaList); }
    // Writes the end of a list (vaNull).
    void WriteListEnd() { WriteValue(vaNull); }
    // Integers take the smallest of vaInt8, vaInt16, vaInt32 and vaInt64 that holds them.
    void WriteInteger(Int64 Value);
    // Writes vaTrue or vaFalse.
    void WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }
    // Writes a floating point number (vaExtended).
    void WriteFloat(double Value);
    // Strings of up to 255 bytes are vaString, longer ones vaLString.
    void WriteString(const String& Value);
    // An identifier; False, True and nil become their own value types.
    void WriteIdent(const String& Ident);
    // A short string without a value type: names of properties, classes and components.
    void WriteStr(const String& Value);
    // A vaBinary block written by WriteData into a memory stream.
    void WriteBinary(const TStreamProc& WriteData);

private:
    void WriteComponentHeader(TComponent* Component, TFilerFlags Flags);
    void WriteChildren(TComponent* Component);
    void WriteProperty(TPersistent* Instance, const TPropInfo& Prop);
    void WritePropName(const String& Name);
    void WriteBuffer(const void* Data, Integer Count) { FStream->WriteBuffer(Data, Count); }

    // The dotted path of the sub-object whose properties are being written ("Font.").
    String FPropPath;
    // The root of the ancestor form, where ancestors of children are found by name.
    TComponent* FRootAncestor = nullptr;
};

// Reads components and their properties from the binary form.
class TReader : public TFiler {
public:
    // A reader of Stream.
    explicit TReader(TStream* Stream);
    ~TReader() override;

    void DefineProperty(const String& Name, const TReaderProc& ReadData,
                        const TWriterProc& WriteData, bool HasData) override;
    void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData,
                              const TStreamProc& WriteData, bool HasData) override;

    // Reads the signature and a whole form. With Root null the root is created by class name
    // (through the class registry) with Owner as its owner; otherwise Root is filled. Every
    // component read has csLoading and csReading set until all are read, component references
    // are resolved, and Loaded is then called on each in the order they were read. On an error
    // a root created here is freed again and the error passes.
    TComponent* ReadRootComponent(TComponent* Root, TComponent* Owner = nullptr);

    // Reads "TPF0"; raises EReadError when the stream does not start with it.
    void ReadSignature();
    // Reads the flag byte that may precede a component, and its position among its siblings
    // when the flags say it is given (0 otherwise).
    void ReadPrefix(TFilerFlags& Flags, Integer& AChildPos);
    // Reads a value type byte.
    TValueType ReadValue();
    // The next value type, without reading past it.
    TValueType NextValue();
    // Whether the next byte ends a list (vaNull), without reading past it.
    bool EndOfList();
    // Reads the start of a list; raises EReadError otherwise.
    void ReadListBegin() { CheckValue(vaList); }
    // Reads the end of a list; raises EReadError otherwise.
    void ReadListEnd() { CheckValue(vaNull); }
    // Reads an integer of any size.
    Int64 ReadInt64();
    // Reads an integer; raises EReadError when it does not fit 32 bits.
    Integer ReadInteger();
    // Reads vaTrue or vaFalse.
    bool ReadBoolean();
    // Reads a floating point number.
    double ReadFloat();
    // Reads a string of any string type.
    String ReadString();
    // Reads an identifier (False, True and nil included).
    String ReadIdent();
    // Reads a short string without a value type.
    String ReadStr();
    // The bytes of a vaBinary value; raises EReadError before allocating when the stream does not
    // hold as many bytes as the value claims.
    String ReadBinary();
    // Skips one value of any type.
    void SkipValue();
    // Reads a value type byte and raises EReadError when it is not Value.
    void CheckValue(TValueType Value);

    // The position where the current value started, for error messages.
    Int64 GetPosition() const;

private:
    void ReadComponent(TComponent* Parent);
    void ReadComponentState(TComponent* Component);
    void ReadProperty(TPersistent* Instance);
    void ReadPropValue(TPersistent* Instance, const TPropInfo& Prop);
    Int64 ReadSet(const TPropInfo& Prop);
    Int64 ReadOrdinal(const TPropInfo& Prop);
    void ResolveFixups();
    void Forget(TComponent* Component);
    // Frees the components this reader created after the first Count, the newest first, and
    // forgets them.
    void DiscardCreatedSince(std::size_t Count);
    [[noreturn]] void PropertyError(const String& Message);
    [[noreturn]] void InvalidValue();

    struct TFixup {
        TComponent* Component; // the component whose (sub-object's) property it is
        TPersistent* Instance;
        const TPropInfo* Prop;
        String Name;
        Int64 Position; // where the property was read, for messages
    };

    struct TState;
    std::unique_ptr<TState> FState;
    std::vector<TComponent*> FLoaded;
    // The components created by this read, in the order they were created.
    std::vector<TComponent*> FCreated;
    std::vector<TFixup> FFixups;
    // The component whose properties are being read, and the property path being read, for
    // messages; the last part of the path while DefineProperties is asked for it.
    TComponent* FComponent = nullptr;
    String FPropName;
    String FDefining;
    bool FPropHandled = false;
    Integer FDepth = 0;
};
