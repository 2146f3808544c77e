#pragma once
// The registry's keys and values in memory, and their text file: the format of the registry files
// (system.reg, user.reg) of the well-known Windows compatibility layer Wine.
// docs/platform/registry.md describes it. Key and value names are found without regard to (ASCII)
// case and keep the case they were made with.

#include <base/Types.h>

#include <map>
#include <memory>
#include <vector>

// Value types, numbered as the registry numbers them.
inline constexpr Cardinal REG_NONE = 0;
inline constexpr Cardinal REG_SZ = 1;
inline constexpr Cardinal REG_EXPAND_SZ = 2;
inline constexpr Cardinal REG_BINARY = 3;
inline constexpr Cardinal REG_DWORD = 4;
inline constexpr Cardinal REG_MULTI_SZ = 7;

// A value. A string written by a program (Raw false, Type REG_SZ) holds its text in Data. A value
// read in any other form than a quoted text keeps, with Raw set, the text that stands after "="
// in the file (such as "dword:0000002a", "hex:01,02" or "str(2):\"%windir%\""), so that it is
// written back as it was read.
struct TRegValue {
    String Name; // empty for the key's default value, written "@"
    Cardinal Type = REG_SZ;
    String Data;
    bool Raw = false;
};

class TRegKeyNode {
public:
    explicit TRegKeyNode(String name = String()) : FName(std::move(name)) {}

    const String& Name() const { return FName; }

    TRegKeyNode* FindSubKey(const String& name) const;
    // The subkey of that name, made when missing.
    TRegKeyNode* AddSubKey(const String& name);
    bool DeleteSubKey(const String& name);
    // The subkeys, ordered by their names without regard to case.
    std::vector<const TRegKeyNode*> SubKeys() const;
    bool HasSubKeys() const { return !FSubKeys.empty(); }

    const TRegValue* FindValue(const String& name) const;
    // Sets a value, replacing one of the same name in its place or adding it at the end.
    void SetValue(TRegValue value);
    bool DeleteValue(const String& name);
    // The values in the order they were made.
    const std::vector<TRegValue>& Values() const { return FValues; }

    // The key at a path of names separated by backslashes ("" is the key itself; empty names
    // between backslashes are skipped). FindPath gives null when a key is missing.
    TRegKeyNode* FindPath(const String& path);
    TRegKeyNode* AddPath(const String& path);

    // Seconds since 1970 of the last change, as the file records it.
    Int64 GetModified() const { return FModified; }
    void SetModified(Int64 seconds) { FModified = seconds; }

private:
    String FName;
    Int64 FModified = 0;
    std::map<String, std::unique_ptr<TRegKeyNode>> FSubKeys; // by lower-case name
    std::vector<TRegValue> FValues;
    std::map<String, std::size_t> FValueIndex; // lower-case name to position in FValues
};

// The deepest key path the registry accepts, as on Windows.
inline constexpr int MaxRegistryKeyDepth = 512;

// Reads the text of a registry file into root (which should be empty). Raises ERegistryException
// naming fileName and the line for a text that is not such a file. Never reads outside text and
// never recurses with the input.
void ParseRegistryText(const String& text, TRegKeyNode& root, const String& fileName);

// The text of a registry file holding root's keys. relativeTo names the root in the header
// ("\\Machine", "\\User\\...").
String FormatRegistryText(const TRegKeyNode& root, const String& relativeTo);
