#pragma once
// The class library's registry object over the machine's registry: two roots, HKEY_CURRENT_USER
// and HKEY_LOCAL_MACHINE, each kept in one text file in the machine folder (user.reg and
// system.reg, see <base/Machine.h> and <vcl/RegistryFile.h>).
//
// Every read looks at the file as it is on disk now, and every change locks the file against
// other writers, reads it again, applies the one change and saves it atomically, so two
// programs writing at once both keep their changes and a program killed while saving leaves the
// old file or the new one. A fresh machine folder gets the standard keys of a Windows machine.
// A store whose file has no write permission (or whose folder cannot be written) is read-only:
// keys open only for reading there, as the local machine's keys do for a user without the rights.

#include <base/Object.h>
#include <base/Stream.h>

#include <functional>
#include <vector>

// A registry key handle; here only the roots.
using HKEY = NativeUInt;
// The root of the file classes (not kept by this registry).
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
// The root of the current user's keys (user.reg).
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
// The root of the machine's keys (system.reg).
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
// The root of all users' keys (not kept by this registry).
inline constexpr HKEY HKEY_USERS = 0x80000003u;

class TRegistry : public TObject {
public:
    // The root starts as HKEY_CURRENT_USER.
    TRegistry() = default;
    ~TRegistry() override;

    // The root that key names start from.
    HKEY GetRootKey() const { return FRootKey; }
    // Closes the open key. Roots other than the current user and the local machine are refused
    // with ERegistryException.
    void SetRootKey(HKEY Value);
    // Nonzero while a key is open.
    HKEY GetCurrentKey() const { return FOpen ? FRootKey : 0; }
    // The open key's path under the root, without a leading backslash.
    const String& GetCurrentPath() const { return FCurrentPath; }

    // Opens a key for reading and writing, making it (and its parents) when CanCreate. A key
    // name that starts with a backslash is taken from the root, any other from the open key.
    // False when the key is missing (and may not be made) or the store is read-only.
    bool OpenKey(const String& Key, bool CanCreate);
    // Opens an existing key for reading only; false when it is missing.
    bool OpenKeyReadOnly(const String& Key);
    // Closes the open key.
    void CloseKey();
    // Whether the key exists.
    bool KeyExists(const String& Key);
    // Makes the key and its parents; false when it cannot.
    bool CreateKey(const String& Key);
    // Deletes a key with all its subkeys.
    bool DeleteKey(const String& Key);

    // An absent value (or no open key) reads as the empty text; a value that is not text raises
    // ERegistryException "Invalid data type for '<Name>'".
    String ReadString(const String& Name);
    // Raises ERegistryException "Failed to set data for '<Name>'" when no key is open, the key is
    // open only for reading, it has been deleted meanwhile, or the store cannot be saved.
    void WriteString(const String& Name, const String& Value);
    // Whether the open key has a value of that name.
    bool ValueExists(const String& Name);
    // Deletes a value of the open key; false when there is none.
    bool DeleteValue(const String& Name);
    // The names of the open key's values (of its subkeys), in the order they were made.
    void GetValueNames(std::vector<String>& Strings);
    // The names of the open key's subkeys, in the order they were made.
    void GetKeyNames(std::vector<String>& Strings);

private:
    String Resolve(const String& Key) const;
    bool ChangeKey(const String& path, bool writable);

    HKEY FRootKey = HKEY_CURRENT_USER;
    bool FOpen = false;
    bool FWritable = false;
    String FCurrentPath;
};

// For tests of a process that dies while saving: when set, called once the new content of a
// registry file has been half written to its temporary file.
void SetRegistrySaveHook(std::function<void()> Hook);
// For tests of a program stopped between two registry changes: when set, called after each
// change has been saved whole (while its file is still locked). An exception it raises passes to
// the program's call that made the change, as a stop at that point would.
void SetRegistryChangeHook(std::function<void()> Hook);
