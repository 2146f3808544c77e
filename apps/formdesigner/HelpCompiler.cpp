// The help compiler: makes the component's help file and its contents file from a table of
// contents and the Markdown topics it names (docs/help-format.md).
//
//   formdesigner-helpc TOC DOCS_FOLDER OUT.hlp OUT.cnt
//
// The table of contents is a contents file whose topic lines also name the topic's source (a
// Markdown file under DOCS_FOLDER) and its keywords:
//
//   :Title Velmora mkTreeView Help
//   1 Velmora mkTreeView
//   2 The TmkTreeView control=TmkTreeView package/control.md TmkTreeView;TCustommkTreeView

#include "HelpFile.h"

#include <base/CommandLine.h>
#include <base/SysUtils.h>

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

constexpr int ExitFailure = 1;
constexpr int ArgumentCount = 4;

const TProgramText Program{
    "formdesigner-helpc",
    "usage: formdesigner-helpc TOC DOCS_FOLDER OUT.hlp OUT.cnt\n"
    "       formdesigner-helpc --help | --version\n",
    "Makes the component's help file OUT.hlp and its contents file OUT.cnt from the table of\n"
    "contents TOC and the Markdown topics under DOCS_FOLDER that it names (see\n"
    "docs/help-format.md).\n"
    "\n"
    "Exit status: 0 success, 1 a file that cannot be read or written, 2 a usage error.\n"};
constexpr char TitleDirective[] = ":Title ";

// ReadLines gives no lines for a file it cannot read, which would pass for an empty table of
// contents. Opening the file here first turns that case into an error.
std::vector<String> Lines(const String& FileName) {
    if (!std::ifstream(FileName, std::ios::binary))
        throw std::runtime_error("cannot read " + FileName);
    return formdesigner::ReadLines(FileName);
}

// Qt's document parses the Markdown, taken as UTF-8, and writes it back as HTML, so the help file
// holds HTML and its reader needs no Markdown.
String MarkdownToHtml(const String& FileName) {
    QFile file(QString::fromStdString(FileName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + FileName);
    QTextDocument document;
    document.setMarkdown(QString::fromUtf8(file.readAll()));
    return document.toHtml().toStdString();
}

void Write(const String& FileName, const String& Text) {
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    out << Text;
    // One test covers both failures: a stream that did not open stays failed, and the flush pushes
    // out buffered text, so a failed write shows here and not unnoticed in the destructor.
    if (!out.flush())
        throw std::runtime_error("cannot write " + FileName);
}

// Both outputs are built in memory and written only after the last topic is converted, so a bad
// topic line or an unreadable source raises before either file is touched.
int Compile(const String& Toc, const String& Docs, const String& HlpName, const String& CntName) {
    formdesigner::THelpFile help;
    // The contents file ends its lines with CR LF, as the old help system's files do.
    String contents = ":Base " + ExtractFileName(HlpName) + "\r\n";
    for (const String& raw : Lines(Toc)) {
        const String line = Trim(raw);
        // Tested before the search for "=", so that a title may contain one.
        if (line.rfind(TitleDirective, 0) == 0) {
            help.Title = Trim(line.substr(std::strlen(TitleDirective)));
            contents += String(TitleDirective) + help.Title + "\r\n";
            continue;
        }
        // The "=" marks a topic line. Lines without it, such as books, are copied to the contents
        // as they are; blank lines and ";" comments are dropped.
        const std::size_t equals = line.find('=');
        if (line.empty() || line[0] == ';' || equals == String::npos) {
            if (!line.empty() && line[0] != ';')
                contents += line + "\r\n";
            continue;
        }
        // The fields are split at white space, so none of them can hold a space. The keywords may
        // be missing, which leaves the topic with none.
        std::istringstream fields(line.substr(equals + 1));
        String id, source, keywords;
        fields >> id >> source >> keywords;
        if (id.empty() || source.empty())
            throw std::runtime_error("a topic line needs an id and a source: " + line);
        formdesigner::THelpTopic topic;
        topic.Id = id;
        // The caption lies between the first space and the "=": "2 The TmkTreeView
        // control=TmkTreeView ..." gives "The TmkTreeView control", without the level.
        topic.Caption = Trim(line.substr(line.find(' ') + 1, equals - line.find(' ') - 1));
        std::istringstream words(keywords);
        for (String word; std::getline(words, word, ';');)
            if (!word.empty())
                topic.Keywords.push_back(word);
        topic.Html = MarkdownToHtml(IncludeTrailingPathDelimiter(Docs) + source);
        help.Topics.push_back(topic);
        // Level, caption and id are kept; the source and the keywords are left out, as they serve
        // only this compiler.
        contents += line.substr(0, equals) + "=" + id + "\r\n";
    }
    Write(HlpName, formdesigner::HelpFileText(help));
    Write(CntName, contents);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto status = AnswerHelpOrVersion(argc, argv, Program, std::cout, std::cerr))
        return *status;
    for (int i = 1; i < argc; ++i)
        if (IsOptionArgument(argv[i]))
            return ReportUsageError(Program, UnexpectedArgumentMessage(argv[i]), std::cerr);
    if (argc != ArgumentCount + 1)
        return ReportUsageError(Program, "takes a table of contents, a folder and two files",
                                std::cerr);
    // QTextDocument needs a QGuiApplication for its fonts. It is made after the argument checks,
    // so help and usage errors do not depend on a display.
    QGuiApplication app(argc, argv);
    try {
        return Compile(argv[1], argv[2], argv[3], argv[4]);
    } catch (const std::exception& e) {
        std::cerr << "formdesigner-helpc: " << e.what() << '\n';
        return ExitFailure;
    }
}
