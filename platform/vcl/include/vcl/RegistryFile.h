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
// in the file (such as "dword:0000002a", "hex:01,02" or "str(2):\"%windir%\"").
//
// A value read from a file also keeps the file's own text: FileText holds its lines exactly as
// read (line ends included), and is written back unchanged until a program sets the value, so
// that what this registry does not understand (a character the code page lacks, a lone UTF-16
// surrogate, another program's spelling of an escape) is never rewritten into something the file
// did not say. Before holds the lines of the file that are not values (comments, options such as
// "#time=" or "#link", blank lines) that stood just before it, kept in their place.
struct TRegValue {
    String Name; // empty for the key's default value, written "@"
    Cardinal Type = REG_SZ;
    String Data;
    bool Raw = false;
    String FileText = String();
    String Before = String();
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

    // Seconds since 1970 of the last change, as the file records it. Setting it (a change by a
    // program) lets the key's line be written anew.
    Int64 GetModified() const { return FModified; }
    void SetModified(Int64 seconds) {
        FModified = seconds;
        FFileText.clear();
    }

    // The key as the file said it, written back in its place: its "[...]" line as read (for the
    // root, every line before the first key: the signature, comments and options), the option
    // lines right after it ("#time=", "#link", "#class="), the lines after its last value that
    // are not values, whether the file had a section for it at all, and the position of its
    // first mention in the file, which orders it among its siblings (keys made by a program come
    // after those of the file).
    const String& FileText() const { return FFileText; }
    void SetFileText(String text) { FFileText = std::move(text); }
    const String& Options() const { return FOptions; }
    void SetOptions(String text) { FOptions = std::move(text); }
    const String& Trailer() const { return FTrailer; }
    void SetTrailer(String text) { FTrailer = std::move(text); }
    bool InFile() const { return FInFile; }
    void SetInFile() { FInFile = true; }
    static constexpr std::size_t NotInFile = static_cast<std::size_t>(-1);
    std::size_t FileOrder() const { return FFileOrder; }
    void SetFileOrder(std::size_t order) { FFileOrder = order; }

private:
    String FName;
    Int64 FModified = 0;
    String FFileText;
    String FOptions;
    String FTrailer;
    bool FInFile = false;
    std::size_t FFileOrder = NotInFile;
    std::map<String, std::unique_ptr<TRegKeyNode>> FSubKeys; // by lower-case name
    std::vector<TRegValue> FValues;
    std::map<String, std::size_t> FValueIndex; // lower-case name to position in FValues
};

// The deepest key path the registry accepts, as on Windows.
inline constexpr int MaxRegistryKeyDepth = 512;

// Reads the text of a registry file into root (which should be empty). Raises ERegistryException
// naming fileName and the line for a text that is not such a file (also for an empty text, and
// for a quoted string followed by more than blanks). Never reads outside text and never recurses
// with the input.
void ParseRegistryText(const String& text, TRegKeyNode& root, const String& fileName);

// The text of a registry file holding root's keys. relativeTo names the root in the header
// ("\\Machine", "\\User\\...") of a registry that was not read from a file. What was read from
// a file and not changed since comes back exactly as read, in the file's order.
String FormatRegistryText(const TRegKeyNode& root, const String& relativeTo);
