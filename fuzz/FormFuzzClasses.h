/*
 * Gives a fuzz target what it needs to run a form reader on raw bytes. A target calls
 * RegisterFuzzClasses first, so that the reader can find the classes by name, then Load to put the
 * input into a stream, and then the reader itself. The reader sets the control's fields through
 * the accessors registered here, so a new field is reached only once it has an entry in that
 * chain.
 */
#pragma once
// The classes the form readers' fuzz targets read into: a control with a property of every kind
// the filer knows, registered once beside the platform's own classes.
#include <base/Exceptions.h>
#include <base/MemoryStream.h>
#include <vcl/Filer.h>
#include <vcl/FormText.h>
#include <vcl/PropInfo.h>
#include <vcl/WinControl.h>

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace formfuzz {

// The order must match the name lists given to Set and Enum in RegisterFuzzClasses. foThree also
// bounds TFuzzOptions, so a value added after it must replace it there.
enum TFuzzOption { foOne, foTwo, foThree };
using TFuzzOptions = TSet<TFuzzOption, foThree>;
enum TFuzzKind { fkPlain, fkFancy };

// Keeps a binary property, so that the defined-property path is reached too.
class TFuzzItems : public TPersistent {
public:
    String Data;
    void DefineProperties(TFiler* Filer) override {
        // Only reading is provided: there is no write callback, and false says there is no data to
        // write.
        Filer->DefineBinaryProperty(
            "Data",
            [this](TStream* Stream) {
                // Data gets its full size first, because ReadBuffer writes straight into its
                // storage.
                Data.assign(static_cast<std::size_t>(Stream->GetSize()), '\0');
                Stream->ReadBuffer(Data.data(), static_cast<Integer>(Data.size()));
            },
            nullptr, false);
    }
};

// A control with a property of every kind the filer knows.
class TFuzzControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    TFuzzOptions Options;
    TFuzzKind Kind = fkPlain;
    String Text;
    double Ratio = 0;
    // Held by value and registered with a getter alone, so its properties are read into this
    // object and it is never replaced.
    TFuzzItems Items;
    TFuzzControl* Buddy = nullptr;
    // Holds the name of the method given for OnChange, not something callable.
    String Handler;
};

// Targets call this for every input; the once_flag makes the calls after the first do nothing.
inline void RegisterFuzzClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterPlatformClasses();
        RegisterPersistentClass<TFuzzItems>("TFuzzItems");
        using C = TFuzzControl;
        RegisterClass(
            &RegisterPersistentClass<C, TWinControl>("TFuzzControl")
                 .Creates([](TComponent* Owner) { return new C(Owner); })
                 .Set(
                     "Options", {"foOne", "foTwo", "foThree"}, [](C* c) { return c->Options; },
                     [](C* c, TFuzzOptions v) { c->Options = v; }, 0)
                 .Enum(
                     "Kind", {"fkPlain", "fkFancy"}, [](C* c) { return c->Kind; },
                     [](C* c, TFuzzKind v) { c->Kind = v; }, fkPlain)
                 .Str(
                     "Text", [](C* c) { return c->Text; },
                     [](C* c, const String& v) { c->Text = v; })
                 .Float(
                     "Ratio", [](C* c) { return c->Ratio; }, [](C* c, double v) { c->Ratio = v; })
                 .Object("Items", [](C* c) { return &c->Items; })
                 .Reference<C>(
                     "Buddy", [](C* c) { return c->Buddy; }, [](C* c, C* v) { c->Buddy = v; })
                 .Event(
                     "OnChange", [](C* c) { return c->Handler; },
                     [](C* c, const String& name, TComponent*) { c->Handler = name; })
                 .Info());
    });
}

// Clearing first lets one stream serve several reads of the same input. Writing leaves the
// position at the end, so it goes back to 0 for the reader.
inline void Load(TMemoryStream* stream, const std::uint8_t* data, std::size_t size) {
    stream->Clear();
    stream->WriteBuffer(data, static_cast<Integer>(size));
    stream->SetPosition(0);
}

} // namespace formfuzz
