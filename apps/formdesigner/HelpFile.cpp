/*
 * Reads and writes help files of our own format and finds the one among the IDE's help files that
 * answers a keyword. FindHelp drives the search: IdeHelpFileNames collects names, LocateHelpFile
 * turns each into a path, and ReadHelpFile parses those that exist. ReadHelpFile and HelpFileText
 * share the directive prefixes, so a change to the layout must be made in both. The readers get
 * their text from ReadLines, where a missing file looks like an empty one: ReadHelpFile raises for
 * it, while the contents and name readers give nothing.
 */
#include "HelpFile.h"

#include "IdeSettings.h"

#include <base/Exceptions.h>
#include <base/Machine.h>
#include <base/SysUtils.h>
#include <vcl/Registry.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

namespace formdesigner {

namespace {

constexpr char WindowsHelpKey[] = "\\Software\\Microsoft\\Windows\\Help";
// The closing space belongs to each directive and case counts: ":Caption" with nothing after it is
// not a caption line.
constexpr char TitleDirective[] = ":Title ";
constexpr char TopicDirective[] = ":Topic ";
constexpr char CaptionDirective[] = ":Caption ";
constexpr char KeywordsDirective[] = ":Keywords ";

// A text shorter than the prefix compares as unequal, so short and empty lines need no check of
// their own.
bool StartsWith(const String& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Call only after StartsWith has matched; substr raises for a text shorter than the prefix.
String After(const String& text, const char* prefix) {
    return Trim(text.substr(std::strlen(prefix)));
}

// Blank parts are dropped and the others trimmed: "a; ;b" gives "a" and "b".
std::vector<String> Split(const String& text, char separator) {
    std::vector<String> parts;
    std::stringstream stream(text);
    String part;
    while (std::getline(stream, part, separator))
        if (!Trim(part).empty())
            parts.push_back(Trim(part));
    return parts;
}

// The file a help system line names: ":Index Title=file", ":Link file" or ":Include file".
String NamedFile(const String& line) {
    // The lower-case copy serves only to recognize the directive; the name is cut from the
    // original text and keeps its case, which matters for a Linux path.
    const String trimmed = Trim(line);
    const String lower = LowerCase(trimmed);
    if (StartsWith(lower, ":index ")) {
        // ":Index Buttons=b.hlp" gives "b.hlp"; without an equals sign the result is empty, which
        // the caller skips.
        const std::size_t equals = trimmed.find('=');
        return equals == String::npos ? String() : Trim(trimmed.substr(equals + 1));
    }
    if (StartsWith(lower, ":link ") || StartsWith(lower, ":include "))
        return Trim(trimmed.substr(trimmed.find(' ') + 1));
    return String();
}

} // namespace

std::vector<String> ReadLines(const String& FileName) {
    std::vector<String> lines;
    // A last line without a line feed still counts, and a closing line feed adds no empty line.
    std::ifstream in(FileName, std::ios::binary);
    String line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The pointer leads into Topics, so it holds only as long as this object lives and Topics is not
// changed.
const THelpTopic* THelpFile::FindKeyword(const String& Keyword) const {
    for (const THelpTopic& topic : Topics)
        for (const String& keyword : topic.Keywords)
            if (SameText(keyword, Keyword))
                return &topic;
    return nullptr;
}

const THelpTopic* THelpFile::FindTopic(const String& Id) const {
    for (const THelpTopic& topic : Topics)
        if (SameText(topic.Id, Id))
            return &topic;
    return nullptr;
}

THelpFile ReadHelpFile(const String& FileName) {
    const std::vector<String> lines = ReadLines(FileName);
    // The signature must be the whole first line, without extra spaces; the empty check comes
    // first because front() needs an element.
    if (lines.empty() || lines.front() != HelpFileSignature)
        throw EReadError(FileName + " is not a help file");
    THelpFile file;
    // Points at the topic being filled. Adding a topic may move the vector's elements, so it is
    // taken anew after each push_back.
    THelpTopic* topic = nullptr;
    bool inHeader = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const String& line = lines[i];
        // Tested before the other cases, so this directive starts a new topic even in the middle
        // of a body.
        if (StartsWith(line, TopicDirective)) {
            file.Topics.push_back({After(line, TopicDirective), String(), {}, String()});
            topic = &file.Topics.back();
            inHeader = true;
        } else if (topic == nullptr) {
            // Ahead of the first topic only the title is read; other lines there are dropped, and
            // a repeated title replaces the earlier one.
            if (StartsWith(line, TitleDirective))
                file.Title = After(line, TitleDirective);
        } else if (inHeader && StartsWith(line, CaptionDirective)) {
            topic->Caption = After(line, CaptionDirective);
        } else if (inHeader && StartsWith(line, KeywordsDirective)) {
            topic->Keywords = Split(After(line, KeywordsDirective), ';');
        } else {
            // The first line that is no caption or keywords line, even a blank one, ends the
            // header. From then on such directives are plain body text until the next topic.
            inHeader = false;
            topic->Html += line + "\n";
        }
    }
    return file;
}

String HelpFileText(const THelpFile& File) {
    String text = String(HelpFileSignature) + "\n" + TitleDirective + File.Title + "\n";
    for (const THelpTopic& topic : File.Topics) {
        text += TopicDirective + topic.Id + "\n" + CaptionDirective + topic.Caption + "\n";
        String keywords;
        // The keywords "TEdit" and "TMemo" become "TEdit;TMemo", which Split takes apart again on
        // reading.
        for (const String& keyword : topic.Keywords)
            keywords += (keywords.empty() ? "" : ";") + keyword;
        text += KeywordsDirective + keywords + "\n" + topic.Html;
        // The next topic's directive must begin a line of its own, or reading would take it for
        // the end of this body.
        if (!topic.Html.empty() && topic.Html.back() != '\n')
            text += "\n";
    }
    return text;
}

std::vector<TContentsEntry> ReadContentsFile(const String& FileName) {
    std::vector<TContentsEntry> entries;
    for (const String& line : ReadLines(FileName)) {
        const String text = Trim(line);
        std::size_t digits = 0;
        // The cast is needed because isdigit is undefined for negative char values, which bytes
        // beyond ASCII can be.
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
            ++digits;
        // An entry starts with one or two digits and a space. The limit of two also keeps stoi
        // within range.
        if (digits == 0 || digits > 2 || digits >= text.size() || text[digits] != ' ')
            continue;
        TContentsEntry entry;
        entry.Level = std::stoi(text.substr(0, digits));
        const String rest = Trim(text.substr(digits + 1));
        // "2 Edit=edit" gives level 2, caption "Edit" and topic "edit". With no equals sign,
        // substr up to npos takes the whole rest as caption and TopicId stays empty, which makes a
        // book.
        const std::size_t equals = rest.find('=');
        entry.Caption = Trim(rest.substr(0, equals));
        if (equals != String::npos)
            entry.TopicId = Trim(rest.substr(equals + 1));
        entries.push_back(entry);
    }
    return entries;
}

std::vector<String> IdeHelpFileNames(const String& RootDir) {
    std::vector<String> names;
    for (const char* file : {ContentsFile, LinkFile, IndexFile}) {
        const String path = DosPathToUnix(IncludeTrailingPathDelimiter(RootDir) + file);
        for (const String& line : ReadLines(path)) {
            const String name = NamedFile(line);
            if (name.empty())
                continue;
            bool known = false;
            // Names differing only in case count as one, and the first spelling is kept.
            for (const String& existing : names)
                known = known || SameText(existing, name);
            if (!known)
                names.push_back(name);
        }
    }
    return names;
}

String LocateHelpFile(const String& Name, const String& RootDir) {
    String folder;
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (reg.OpenKeyReadOnly(WindowsHelpKey)) {
        std::vector<String> values;
        reg.GetValueNames(values);
        // Each value is named after a help file and holds its folder.
        for (const String& value : values)
            if (SameText(value, Name)) {
                // A value that cannot be read as text counts as no folder, so the fallback below
                // applies.
                try {
                    folder = reg.ReadString(value);
                } catch (const Exception&) {
                    folder.clear();
                }
                break;
            }
    }
    // Reached with an empty folder when the key or the value is missing, unreadable or blank.
    if (Trim(folder).empty())
        folder = IncludeTrailingPathDelimiter(RootDir) + "help";
    return DosPathToUnix(IncludeTrailingPathDelimiter(folder) + Name);
}

bool FindHelp(const std::vector<String>& Keywords, const String& RootDir, THelpHit& Hit) {
    // The files are all parsed before the search because every keyword has to be tried in each of
    // them.
    std::vector<std::pair<String, THelpFile>> files;
    for (const String& name : IdeHelpFileNames(RootDir)) {
        const String path = LocateHelpFile(name, RootDir);
        if (path.empty() || !FileExists(path))
            continue;
        try {
            files.emplace_back(path, ReadHelpFile(path));
        } catch (const Exception&) {
            // The IDE's own help files (and anything else the lists name) are in other formats;
            // only ours can answer here.
        }
    }
    // The order of keywords outranks the order of files: for "TMyEdit" then "TEdit", a TMyEdit
    // topic in the last file wins over a TEdit topic in the first.
    for (const String& keyword : Keywords)
        for (const auto& [path, file] : files)
            if (const THelpTopic* topic = file.FindKeyword(keyword)) {
                // Hit takes copies, since the topic dies with the local list. On a false return
                // Hit is left as it was.
                Hit = {path, ChangeFileExt(path, ".cnt"), topic->Id};
                return true;
            }
    return false;
}

} // namespace formdesigner
