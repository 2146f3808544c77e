#pragma once
// The component's help in a format of our own (docs/help-format.md): a help file (.hlp) is a
// bundle of HTML topics, each with an id, a caption and the keywords that find it; its contents
// file (.cnt) lists the topics as a tree of books in the old help contents format. And the IDE's
// side: finding the help file of a keyword through the help system's contents, link and index
// files and the Windows help registry, as setup registers them.

#include <base/Types.h>

#include <vector>

namespace formdesigner {

inline constexpr char HelpFileSignature[] = "MKHELP 1";

struct THelpTopic {
    String Id;
    String Caption;
    std::vector<String> Keywords;
    String Html;
};

struct THelpFile {
    String Title;
    std::vector<THelpTopic> Topics;

    // The first topic with the keyword (without regard to case), or null.
    const THelpTopic* FindKeyword(const String& Keyword) const;
    const THelpTopic* FindTopic(const String& Id) const;
};

// Reads and writes a help file. Reading raises EReadError for a file that is not one.
// The lines of a text file without their line ends (a carriage return before a line feed goes
// too); none when the file cannot be read.
std::vector<String> ReadLines(const String& FileName);

THelpFile ReadHelpFile(const String& FileName);
String HelpFileText(const THelpFile& File);

// One line of a contents file: a book (no topic) or a topic at a level from 1.
struct TContentsEntry {
    int Level = 1;
    String Caption;
    String TopicId; // empty for a book
};
// The entries of a contents file; lines that are not entries (":Base", ":Title", ...) are
// skipped. A missing file gives none.
std::vector<TContentsEntry> ReadContentsFile(const String& FileName);

// A keyword's topic as the IDE finds it.
struct THelpHit {
    String HelpFile;     // the Linux path of the .hlp file
    String ContentsFile; // the Linux path of its .cnt file (may not exist)
    String TopicId;
};

// The help files the IDE's contents, link and index files (under RootDir's "help" folder) name,
// in the order named and without repeats.
std::vector<String> IdeHelpFileNames(const String& RootDir);
// Where a help file lies: the folder the Windows help registry names for it, else the IDE's
// help folder. Returns a Linux path.
String LocateHelpFile(const String& Name, const String& RootDir);
// Searches the IDE's help files for the first keyword of Keywords that one of them has (a
// component's class, then its base classes). False when none has any.
bool FindHelp(const std::vector<String>& Keywords, const String& RootDir, THelpHit& Hit);

} // namespace formdesigner
