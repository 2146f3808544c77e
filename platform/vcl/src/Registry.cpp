/*
 * Offers registry access on top of the shared store in regstore. An object keeps just a root, a
 * path and two flags, never a pointer to a key: each read loads the root's tree and looks the path
 * up again, and each write does so inside a callback given to Modify. A key that another program
 * deletes therefore simply turns up missing. The callbacks return true only when they changed the
 * tree. Values can be reached only after OpenKey or OpenKeyReadOnly has succeeded.
 */
#include <vcl/Registry.h>

#include "RegistryStore.h"

#include <base/Exceptions.h>
#include <base/Format.h>

#include <ctime>
#include <optional>

namespace {

// The class library's texts.
constexpr char SRegCreateFailed[] = "Failed to create key %s";
constexpr char SRegSetDataFailed[] = "Failed to set data for '%s'";
constexpr char SInvalidRegType[] = "Invalid data type for '%s'";
constexpr char SStringPrefix[] = "str(";

// An empty side adds no backslash: "A" and "B" give "A\B", while "A" and an empty child give "A".
String JoinKey(const String& parent, const String& child) {
    if (parent.empty())
        return child;
    return child.empty() ? parent : parent + "\\" + child;
}

void Touch(TRegKeyNode& key) {
    key.SetModified(static_cast<Int64>(std::time(nullptr)));
}

// The text of a string kept in its file form "str(N):"..."" (an expandable string, for one):
// the quoted text with the file's escapes. Null for data of any other form.
std::optional<String> RawStringText(const TRegValue& value) {
    const auto quote = value.Data.find(":\"");
    // sizeof counts the terminating zero, so one is taken off to compare just the four characters
    // of the prefix.
    if (value.Data.compare(0, sizeof SStringPrefix - 1, SStringPrefix) != 0 ||
        quote == String::npos)
        return std::nullopt;
    // The quoted part is wrapped in a tiny registry file so that the ordinary parser undoes the
    // escapes. The value is written as "@", the unnamed one, and fetched by the empty name.
    TRegKeyNode scratch;
    try {
        ParseRegistryText("WINE REGISTRY Version 2\n[k]\n@=" + value.Data.substr(quote + 1) + "\n",
                          scratch, String());
    } catch (const ERegistryException&) {
        return std::nullopt;
    }
    return scratch.FindPath("k")->FindValue(String())->Data;
}

} // namespace

TRegistry::~TRegistry() {
    CloseKey();
}

void TRegistry::SetRootKey(HKEY Value) {
    if (Value != HKEY_CURRENT_USER && Value != HKEY_LOCAL_MACHINE)
        throw ERegistryException(
            Format("Registry root %x is not supported", static_cast<Cardinal>(Value)));
    // The open path belongs to the old root. A refused root raises before this point and leaves
    // the open key as it was.
    CloseKey();
    FRootKey = Value;
}

// A leading backslash means from the root. With "Software" open, "App" gives "Software\App",
// "\App" gives "App" and an empty key gives "Software". With nothing open, all paths start at the
// root.
String TRegistry::Resolve(const String& Key) const {
    const bool relative = Key.empty() || Key[0] != '\\';
    const String path = relative ? Key : Key.substr(1);
    return relative && FOpen ? JoinKey(FCurrentPath, path) : path;
}

// Expects a path already found to exist. Trailing backslashes are dropped so that JoinKey does not
// double them later.
bool TRegistry::ChangeKey(const String& path, bool writable) {
    CloseKey();
    FOpen = true;
    FWritable = writable;
    String trimmed = path;
    while (!trimmed.empty() && trimmed.back() == '\\')
        trimmed.pop_back();
    FCurrentPath = trimmed;
    return true;
}

// Opens for writing. A false result leaves the previously open key open, since only ChangeKey
// closes it.
bool TRegistry::OpenKey(const String& Key, bool CanCreate) {
    const String path = Resolve(Key);
    if (!regstore::IsWritable(FRootKey))
        return false;
    if (!regstore::Load(FRootKey)->FindPath(path)) {
        if (!CanCreate)
            return false;
        bool made = false;
        regstore::Modify(FRootKey, [&path, &made](TRegKeyNode& keys) {
            // Another program may have made the key since it was looked for.
            made = keys.FindPath(path) != nullptr;
            // The key exists, which is success for the caller, but nothing changed and so nothing
            // needs saving.
            if (made)
                return false;
            TRegKeyNode* key = keys.AddPath(path);
            if (key == nullptr)
                return false;
            Touch(*key);
            made = true;
            return true;
        });
        if (!made)
            throw ERegistryException(Format(SRegCreateFailed, path));
    }
    return ChangeKey(path, true);
}

// Does not ask whether the root is writable; the key opened this way refuses WriteString and
// DeleteValue.
bool TRegistry::OpenKeyReadOnly(const String& Key) {
    const String path = Resolve(Key);
    if (!regstore::Load(FRootKey)->FindPath(path))
        return false;
    return ChangeKey(path, false);
}

void TRegistry::CloseKey() {
    FOpen = false;
    FWritable = false;
    FCurrentPath.clear();
}

bool TRegistry::KeyExists(const String& Key) {
    return regstore::Load(FRootKey)->FindPath(Resolve(Key)) != nullptr;
}

// Makes the key without opening it. An existing key counts as success, and failure raises rather
// than returning false.
bool TRegistry::CreateKey(const String& Key) {
    const String path = Resolve(Key);
    if (!regstore::IsWritable(FRootKey))
        throw ERegistryException(Format(SRegCreateFailed, path));
    bool made = false;
    regstore::Modify(FRootKey, [&path, &made](TRegKeyNode& keys) {
        made = keys.FindPath(path) != nullptr;
        if (made)
            return false;
        TRegKeyNode* key = keys.AddPath(path);
        if (key != nullptr)
            Touch(*key);
        made = key != nullptr;
        return made;
    });
    if (!made)
        throw ERegistryException(Format(SRegCreateFailed, path));
    return true;
}

bool TRegistry::DeleteKey(const String& Key) {
    const String path = Resolve(Key);
    // An empty path is the root itself, which cannot be deleted.
    if (path.empty() || !regstore::IsWritable(FRootKey))
        return false;
    // "Software\App" splits into the parent "Software" and the name "App"; without a backslash the
    // parent is the root.
    const auto slash = path.rfind('\\');
    const String parent = slash == String::npos ? String() : path.substr(0, slash);
    const String name = slash == String::npos ? path : path.substr(slash + 1);
    bool deleted = false;
    regstore::Modify(FRootKey, [&](TRegKeyNode& keys) {
        TRegKeyNode* owner = keys.FindPath(parent);
        deleted = owner != nullptr && owner->DeleteSubKey(name);
        return deleted;
    });
    return deleted;
}

// A closed key, a missing key and a missing value all read as an empty string; ValueExists tells
// them from a stored empty one.
String TRegistry::ReadString(const String& Name) {
    if (!FOpen)
        return String();
    const auto keys = regstore::Load(FRootKey);
    const TRegKeyNode* key = keys->FindPath(FCurrentPath);
    const TRegValue* value = key != nullptr ? key->FindValue(Name) : nullptr;
    if (value == nullptr)
        return String();
    if (!value->Raw)
        return value->Data;
    // Raw strings are decoded from their file form. Other raw types, and strings that do not
    // parse, raise.
    if (value->Type == REG_SZ || value->Type == REG_EXPAND_SZ)
        if (const std::optional<String> text = RawStringText(*value))
            return *text;
    throw ERegistryException(Format(SInvalidRegType, Name));
}

void TRegistry::WriteString(const String& Name, const String& Value) {
    if (!FOpen || !FWritable)
        throw ERegistryException(Format(SRegSetDataFailed, Name));
    bool written = false;
    try {
        regstore::Modify(FRootKey, [&](TRegKeyNode& keys) {
            TRegKeyNode* key = keys.FindPath(FCurrentPath);
            if (key == nullptr)
                return false;
            key->SetValue({Name, REG_SZ, Value});
            Touch(*key);
            return written = true;
        });
    } catch (const Exception&) {
        // The callback may already have set this to true when Modify failed afterwards.
        written = false;
    }
    if (!written)
        throw ERegistryException(Format(SRegSetDataFailed, Name));
}

bool TRegistry::ValueExists(const String& Name) {
    if (!FOpen)
        return false;
    const auto keys = regstore::Load(FRootKey);
    const TRegKeyNode* key = keys->FindPath(FCurrentPath);
    return key != nullptr && key->FindValue(Name) != nullptr;
}

// Unlike WriteString, reports a closed or read-only key by returning false.
bool TRegistry::DeleteValue(const String& Name) {
    if (!FOpen || !FWritable)
        return false;
    bool deleted = false;
    regstore::Modify(FRootKey, [&](TRegKeyNode& keys) {
        TRegKeyNode* key = keys.FindPath(FCurrentPath);
        deleted = key != nullptr && key->DeleteValue(Name);
        if (deleted)
            Touch(*key);
        return deleted;
    });
    return deleted;
}

void TRegistry::GetValueNames(std::vector<String>& Strings) {
    // Cleared before the checks, so a closed or missing key leaves an empty list, not old names.
    Strings.clear();
    if (!FOpen)
        return;
    const auto keys = regstore::Load(FRootKey);
    if (const TRegKeyNode* key = keys->FindPath(FCurrentPath))
        for (const TRegValue& value : key->Values())
            Strings.push_back(value.Name);
}

// Lists the direct subkeys by name, not by path.
void TRegistry::GetKeyNames(std::vector<String>& Strings) {
    Strings.clear();
    if (!FOpen)
        return;
    const auto keys = regstore::Load(FRootKey);
    if (const TRegKeyNode* key = keys->FindPath(FCurrentPath))
        for (const TRegKeyNode* sub : key->SubKeys())
            Strings.push_back(sub->Name());
}

// The hook belongs to the store, not to one TRegistry object.
void SetRegistrySaveHook(std::function<void()> Hook) {
    regstore::SetSaveHook(std::move(Hook));
}

void SetRegistryChangeHook(std::function<void()> Hook) {
    regstore::SetChangeHook(std::move(Hook));
}
