/*
 * Gives the form filer classes whose properties it can reach by name. RegisterTestClasses ties
 * each published name to a getter and setter, and must run before a form that names these classes
 * is read. Values without such a pair, the item bytes and the design size, go through
 * DefineProperties instead. While a form is read, setters and Loaded add lines to one shared log,
 * from which a test can tell the order of events.
 */
#pragma once
// A small form and tree-like control described for the form filer: published integers, an
// enumeration, a set, a string, a float, a persistent sub-object with a binary property, a
// component reference and an event, and a log of what reading did.

#include <base/Stream.h>
#include <vcl/Filer.h>
#include <vcl/Form.h>
#include <vcl/PropInfo.h>
#include <vcl/WinControl.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace filertest {

// The order must match the names given to Set in RegisterTestClasses, and the last value is the
// upper bound of the set type, so a new option has to be added in all three places.
enum TTestOption { moAutoScroll, moShowButtons, moShowLines, moReadOnly };
using TTestOptions = TSet<TTestOption, moReadOnly>;
enum TTestBorder { bsNone, bsSingle };

// What components did while being read, in order.
inline std::vector<std::string>& Log() {
    // As a static inside an inline function, the list is the same one in each source file that
    // includes this header. It lives until the program ends, so a test has to clear it before
    // checking it.
    static std::vector<std::string> log;
    return log;
}

// Holds node bytes that it stores as the binary property "Data", written only when they differ
// from the ancestor's (or, without one, when there are any).
class TTestItems : public TPersistent {
public:
    String Data;
    Integer GetCheckType() const { return FCheckType; }
    void SetCheckType(Integer Value) { FCheckType = Value; }

    void DefineProperties(TFiler* Filer) override {
        TPersistent::DefineProperties(Filer);
        Filer->DefineBinaryProperty(
            "Data",
            [this](TStream* Stream) {
                // The string gets its full length first, because ReadBuffer fills existing
                // storage. The stream's whole size is taken as the value, so earlier bytes are
                // replaced, not added to.
                Data.assign(static_cast<std::size_t>(Stream->GetSize()), '\0');
                Stream->ReadBuffer(Data.data(), static_cast<Integer>(Data.size()));
            },
            [this](TStream* Stream) {
                Stream->WriteBuffer(Data.data(), static_cast<Integer>(Data.size()));
            },
            DataNeedsWriting(Filer));
    }

private:
    bool DataNeedsWriting(TFiler* Filer) const {
        // An emptied Data still differs from an ancestor with 70 bytes and is written, so that
        // clearing it is not lost. With no ancestor the cast gives null and the test for emptiness
        // decides.
        if (auto* ancestor = dynamic_cast<TTestItems*>(Filer->GetAncestor()))
            return ancestor->Data != Data;
        return !Data.empty();
    }

    // Must equal the default in the registration: a value left out of the file is whatever a new
    // object starts with.
    Integer FCheckType = 0;
};

class TTestTree : public TWinControl {
public:
    explicit TTestTree(TComponent* AOwner) : TWinControl(AOwner) {}

    TTestOptions GetOptions() const { return FOptions; }
    void SetOptions(TTestOptions Value) { FOptions = Value; }
    TTestBorder GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TTestBorder Value) { FBorderStyle = Value; }
    const String& GetTitle() const {
        // Lets a test make a save fail midway, since the writer fetches the title through this
        // getter. Other callers get the exception too while the flag is set.
        if (FailWriting)
            throw EWriteError("No space left on device");
        return FTitle;
    }
    void SetTitle(const String& Value) {
        FTitle = Value;
        const auto state = GetComponentState();
        // Both states are required, so ordinary calls, such as those that build a form in a test,
        // leave no line.
        if (state.Contains(csLoading) && state.Contains(csReading))
            Log().push_back(GetName() + " title while reading");
    }
    double GetRatio() const { return FRatio; }
    void SetRatio(double Value) { FRatio = Value; }
    // The tree keeps ownership. There is no setter, so reading fills the object that already
    // exists.
    TTestItems* GetItems() const { return FItems.get(); }
    TTestTree* GetBuddy() const { return FBuddy; }
    void SetBuddy(TTestTree* Value) { FBuddy = Value; }

    // Stands in for a real handler: the event is kept as the method name found in the form.
    String OnChangeName;
    TComponent* EventRoot = nullptr;
    bool FailWriting = false;

protected:
    void Loaded() override {
        TWinControl::Loaded();
        // The buddy's name is included to show whether references were already resolved when
        // Loaded was called.
        Log().push_back(GetName() + " loaded" +
                        (FBuddy != nullptr ? " buddy=" + FBuddy->GetName() : std::string()));
    }

private:
    // This and the border style below must match the defaults in the registration, or a value
    // omitted as default would come back different.
    TTestOptions FOptions{moShowButtons};
    TTestBorder FBorderStyle = bsSingle;
    String FTitle;
    double FRatio = 0;
    std::unique_ptr<TTestItems> FItems = std::make_unique<TTestItems>();
    TTestTree* FBuddy = nullptr;
};

// Stores the size it was designed at through DefineProperty, as a list of two integers.
class TTestForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;

    TPoint DesignSize;

    void DefineProperties(TFiler* Filer) override {
        TCustomForm::DefineProperties(Filer);
        Filer->DefineProperty(
            "DesignSize",
            [this](TReader* Reader) {
                // Must mirror the writer below step by step: list start, X, Y, list end. A
                // different order would swap the values or leave the reader in the middle of the
                // list.
                Reader->ReadListBegin();
                DesignSize.X = Reader->ReadInteger();
                DesignSize.Y = Reader->ReadInteger();
                Reader->ReadListEnd();
            },
            [this](TWriter* Writer) {
                Writer->WriteListBegin();
                Writer->WriteInteger(DesignSize.X);
                Writer->WriteInteger(DesignSize.Y);
                Writer->WriteListEnd();
            },
            DesignSizeNeedsWriting(Filer));
    }

protected:
    bool DesignSizeNeedsWriting(TFiler* Filer) const {
        // Compared with the ancestor if there is one, so a size reset to zero is still written;
        // otherwise a zero size is left out.
        if (auto* ancestor = dynamic_cast<TTestForm*>(Filer->GetAncestor()))
            return !(ancestor->DesignSize == DesignSize);
        return !(DesignSize == TPoint{});
    }

    void Loaded() override {
        TCustomForm::Loaded();
        Log().push_back(GetName() + " loaded");
    }
};

// Describes and registers the classes above once.
inline void RegisterTestClasses() {
    // Each test may call this function, but the descriptions must be registered a single time.
    static std::once_flag once;
    std::call_once(once, [] {
        // Comes first because the descriptions below build on TWinControl and TCustomForm.
        RegisterPlatformClasses();
        // Described but given no way to be created, as each tree makes its own items object.
        RegisterPersistentClass<TTestItems>("TTestItems")
            .Int("CheckType", &TTestItems::GetCheckType, &TTestItems::SetCheckType, 0);
        // Properties are written in the order listed here, which the expected texts in the tests
        // rely on. The name lists follow the order of the enumerators.
        RegisterClass(
            &RegisterPersistentClass<TTestTree, TWinControl>("TTestTree")
                 .Creates([](TComponent* Owner) { return new TTestTree(Owner); })
                 .Enum("BorderStyle", {"bsNone", "bsSingle"}, &TTestTree::GetBorderStyle,
                       &TTestTree::SetBorderStyle, bsSingle)
                 .Set("Options", {"moAutoScroll", "moShowButtons", "moShowLines", "moReadOnly"},
                      &TTestTree::GetOptions, &TTestTree::SetOptions,
                      TTestOptions{moShowButtons}.Mask())
                 .Str("Title", &TTestTree::GetTitle, &TTestTree::SetTitle)
                 .Float("Ratio", &TTestTree::GetRatio, &TTestTree::SetRatio)
                 .Object("Items", &TTestTree::GetItems)
                 .Reference<TTestTree>("Buddy", &TTestTree::GetBuddy, &TTestTree::SetBuddy)
                 .Event(
                     "OnChange", [](TTestTree* Tree) { return Tree->OnChangeName; },
                     [](TTestTree* Tree, const String& Method, TComponent* Root) {
                         Tree->OnChangeName = Method;
                         // Keeps the root passed by the reader so that a test can check it is the
                         // form being read.
                         Tree->EventRoot = Root;
                     })
                 .Info());
        RegisterClass(&RegisterPersistentClass<TTestForm, TCustomForm>("TTestForm")
                           .Creates([](TComponent* Owner) { return new TTestForm(Owner); })
                           .Info());
    });
}

} // namespace filertest
