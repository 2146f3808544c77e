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
// A text.
inline constexpr Cardinal REG_SZ = 1;
// A text with environment variables to expand.
inline constexpr Cardinal REG_EXPAND_SZ = 2;
// Binary data.
inline constexpr Cardinal REG_BINARY = 3;
// A 32-bit number.
inline constexpr Cardinal REG_DWORD = 4;
// A list of texts.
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
    // The value's type.
    Cardinal Type = REG_SZ;
    // The text of a string a program wrote.
    String Data;
    // Whether Data holds the file's text after "=" rather than a string.
    bool Raw = false;
    // The value's lines exactly as read; empty once a program sets the value.
    String FileText = String();
    // The lines of the file that stood just before the value and are not values.
    String Before = String();
};

// One registry key: its name, subkeys, values, and what its file said of it.
class TRegKeyNode {
public:
    // A key of that name, empty.
    explicit TRegKeyNode(String name = String()) : FName(std::move(name)) {}

    // The key's name, in the case it was made with.
    const String& Name() const { return FName; }

    // The subkey of that name; nil when there is none.
    TRegKeyNode* FindSubKey(const String& name) const;
    // The subkey of that name, made when missing.
    TRegKeyNode* AddSubKey(const String& name);
    // Deletes the subkey of that name with its subkeys; false when there is none.
    bool DeleteSubKey(const String& name);
    // The subkeys, ordered by their names without regard to case.
    std::vector<const TRegKeyNode*> SubKeys() const;
    // Whether the key has subkeys.
    bool HasSubKeys() const { return !FSubKeys.empty(); }

    // The value of that name; nil when there is none.
    const TRegValue* FindValue(const String& name) const;
    // Sets a value, replacing one of the same name in its place or adding it at the end.
    void SetValue(TRegValue value);
    // Deletes the value of that name; false when there is none.
    bool DeleteValue(const String& name);
    // The values in the order they were made.
    const std::vector<TRegValue>& Values() const { return FValues; }

    // The key at a path of names separated by backslashes ("" is the key itself; empty names
    // between backslashes are skipped). FindPath gives null when a key is missing.
    TRegKeyNode* FindPath(const String& path);
    // FindPath, making the keys that are missing.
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
    // The option lines that followed the key's line in the file.
    const String& Options() const { return FOptions; }
    // Sets those option lines.
    void SetOptions(String text) { FOptions = std::move(text); }
    // The lines after the key's last value that are not values.
    const String& Trailer() const { return FTrailer; }
    // Sets those lines.
    void SetTrailer(String text) { FTrailer = std::move(text); }
    // Whether the file had a section for the key.
    bool InFile() const { return FInFile; }
    // Records that the file had a section for the key.
    void SetInFile() { FInFile = true; }
    // The FileOrder of a key the file did not mention.
    static constexpr std::size_t NotInFile = static_cast<std::size_t>(-1);
    // The position of the key's first mention in the file.
    std::size_t FileOrder() const { return FFileOrder; }
    // Sets the position of the key's first mention in the file.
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
