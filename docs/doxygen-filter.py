#!/usr/bin/env python3
"""Doxygen's input filter for the public headers, which are commented in plain // prose.

- A comment block directly above a declaration documents it. The declarations that follow it
  without a blank line or another comment between them share it when they are of one piece with
  the first: its setter (GetX or X, then SetX), its overloads, the raising form of a
  conversion that reports failure (TryStrToDate, then StrToDate), or, under a short heading
  ("Window messages."), further constants of the window system's list (WM_CREATE, WM_DESTROY).
- A comment after a declaration on its line documents that declaration.
- The comment at the top of a header documents the header, and the class it begins by naming
  ("TControl: a component that ...") or else the header's only class, when that class has no
  comment of its own.
- A constant, type alias or macro of a header's "---- Section ----" that has no comment of its
  own is documented by the section's title: the window system's numbers are named after what
  they mean and listed under what they are for.
- Other comments (remarks set apart by a blank line, comments in function bodies) stay plain.
Every line keeps its number, so Doxygen's warnings point at the header itself.
"""
import re
import sys

ACCESS = re.compile(r"^\s*(public|protected|private)\s*:")
RULER = re.compile(r"^\s*//\s*-{2,}\s*(.*?)\s*-*\s*$")
NAMED_CLASS = re.compile(r"^\s*(\w+):")
CLASS_DEFINITION = re.compile(r"^(class|struct)\s+(\w+)\b[^;]*$")
# A constant of a window-system list: WM_CREATE, SB_LINEUP, ...
CONSTANT = re.compile(r"^\s*(?:inline\s+)?(?:constexpr|const)\s+[\w:<>]+(?:\s+const)?\s+(\w+)\s*=")
HEADING_WORDS = 10
TEMPLATE = re.compile(r"template\s*<[^>]*>")
SCOPE = re.compile(r"\b(class|struct|union|enum|namespace)\b|extern\s+\"C\"")
LITERAL = re.compile(r"\"(\\.|[^\"\\])*\"|'(\\.|[^'\\])*'")
# The declarations a section's title documents: constants, type aliases and macros.
SECTION_MEMBER = re.compile(
    r"^\s*(inline\s+)?(static\s+)?(constexpr|const|using|typedef|#\s*define)\b")


def declared_name(code):
    """The name a declaration's first line declares: a function's or else a variable's."""
    alias = re.match(r"^\s*using\s+(\w+)\s*=", code)
    if alias:
        return alias.group(1)
    define = re.match(r"^\s*#\s*define\s+(\w+)", code)
    if define:
        return define.group(1)
    operator = re.search(r"\boperator\s*(\S+?)\s*\(", code)
    if operator:
        return "operator" + operator.group(1)
    code = re.sub(r":\s*\d+\s*(?==|;)", "", code)
    # Template arguments name no declaration (std::function<void(int)> Handler).
    while re.search(r"<[^<>]*>", code):
        code = re.sub(r"<[^<>]*>", "", code)
    code = re.sub(r"^\s*template\b", "", code)
    # What follows an initialiser's "=" names nothing either (X = reinterpret_cast<T>(1)).
    head = re.split(r"(?<![=!<>])=(?!=)", code, maxsplit=1)[0]
    function = re.search(r"(~?\w+)\s*\(", head)
    if function:
        return function.group(1)
    names = re.findall(r"(\w+)\s*(?=[;{\[]|$)", head)
    return names[-1] if names else None


def is_heading(text):
    """Whether a comment reads as the heading of a list ("Window messages."): one short line
    that names what follows rather than saying something of one entry."""
    return len(text.split()) <= HEADING_WORDS and not re.search(r"[:;]", text)


def shares_comment(first, line, text=""):
    """Whether the declaration on line is of one piece with the documented one on first."""
    if re.search(r"=\s*delete\s*;", line):
        return False
    a_constant, b_constant = CONSTANT.match(first), CONSTANT.match(line)
    if a_constant and b_constant and is_heading(text):
        prefix = re.match(r"[A-Z]+_", a_constant.group(1))
        if prefix and b_constant.group(1).startswith(prefix.group(0)):
            return True
    a = declared_name(split_code_comment(first)[0])
    b = declared_name(split_code_comment(line)[0])
    if a is None or b is None:
        return False
    stem = re.sub(r"^(Get|Is|Has)(?=[A-Z])", "", a)
    return b == a or b == "Set" + stem or a == "Try" + b


def split_code_comment(line):
    """Returns the line's code and the text of its // comment (None without one)."""
    quote = None
    i = 0
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
        elif line.startswith("//", i):
            return line[:i], line[i + 2:]
        elif line.startswith("/*", i):
            end = line.find("*/", i + 2)
            if end < 0:
                return line, None
            i = end + 1
        i += 1
    return line, None


def brace_change(code):
    """The opened minus the closed braces of a line's code, outside literals."""
    code = LITERAL.sub("", code)
    return code.count("{") - code.count("}")


def is_comment(line):
    return line.lstrip().startswith("//")


def indent(line):
    return len(line) - len(line.lstrip())


def escape(text):
    """Prose as Doxygen should print it: placeholders such as <machine> and numbers such as #nnn
    are text, not mark-up, outside `code`."""
    parts = text.split("`")
    for i in range(0, len(parts), 2):
        parts[i] = re.sub(r"([<>#])", r"\\\1", parts[i])
    return "`".join(parts)


def doc_line(line, marker):
    """The comment line as a documentation line that opens with marker."""
    code, comment = split_code_comment(line)
    return code + marker + escape(comment)


def inline_doc(text):
    """A documentation comment that fits before the code on the same line."""
    return "/** " + escape(text).replace("*/", "* /") + " */ "


def prefix(line, doc):
    column = indent(line)
    return line[:column] + doc + line[column:]


class Filter:
    def __init__(self, lines):
        self.lines = lines
        self.out = list(lines)
        # One entry per open brace: True where declarations are documented (a class, a
        # namespace, an enumeration), False in a function body or an initializer.
        self.scopes = []
        # The lines that belong to the header's comment or a comment block already handled.
        self.done = set()
        # The lines that a comment block documents.
        self.documented = set()
        self.section = None
        # The class that the header's comment names first, and what the comment says.
        self.named_class = None
        self.file_text = None

    def in_body(self):
        return not all(self.scopes)

    def track(self, code, statement):
        for c in LITERAL.sub("", code):
            if c == "{":
                self.scopes.append(bool(SCOPE.search(TEMPLATE.sub("", statement))))
            elif c == "}" and self.scopes:
                self.scopes.pop()

    def file_comment(self):
        """The comment at the top of a header documents the header itself."""
        for n, line in enumerate(self.lines):
            if line.strip() == "#pragma once":
                if n + 1 < len(self.lines) and is_comment(self.lines[n + 1]):
                    self.out[n] = "/// @file"
                    m = n + 1
                    while m < len(self.lines) and is_comment(self.lines[m]):
                        self.out[m] = doc_line(self.lines[m], "///")
                        self.done.add(m)
                        m += 1
                    first = split_code_comment(self.lines[n + 1])[1]
                    named = NAMED_CLASS.match(first)
                    classes = {c.group(2) for c in map(CLASS_DEFINITION.match, self.lines) if c}
                    if named or len(classes) == 1:
                        self.named_class = named.group(1) if named else classes.pop()
                        self.file_text = " ".join(
                            split_code_comment(self.lines[k])[1].strip()
                            for k in range(n + 1, m) if self.lines[k].strip() != "//")
                return
            if line.strip():
                return

    def block(self, start):
        """Documents the declarations below the comment block at start; returns its end."""
        end = start
        while end < len(self.lines) and is_comment(self.lines[end]):
            end += 1
        ruler = RULER.match(self.lines[start])
        if ruler:
            # A ruler's dashes may run on to a line of their own, which names no section.
            if not self.scopes and ruler.group(1):
                self.section = ruler.group(1)
            return start + 1
        if end >= len(self.lines) or not self.lines[end].strip() or ACCESS.match(
                self.lines[end]):
            return end
        for n in range(start, end):
            self.out[n] = doc_line(self.lines[n], "///")
        text = " ".join(split_code_comment(self.lines[n])[1].strip() for n in range(start, end))
        # Each further declaration of the run below the block.
        column = indent(self.lines[start])
        depth = 0
        statement_ended = True
        n = end
        while n < len(self.lines):
            line = self.lines[n]
            if not line.strip() or is_comment(line) or ACCESS.match(line):
                break
            if indent(line) < column and depth == 0:
                break
            code, _ = split_code_comment(line)
            if depth == 0 and statement_ended and n > end and shares_comment(
                    self.lines[end], line, text):
                self.out[n] = prefix(line, inline_doc(text))
            self.documented.add(n)
            depth += brace_change(code)
            if depth < 0:
                break
            stripped = code.rstrip()
            statement_ended = depth == 0 and stripped.endswith((";", "}", ","))
            n += 1
        return end

    def run(self):
        self.file_comment()
        statement = ""
        trailing_column = None
        n = 0
        while n < len(self.lines):
            line = self.lines[n]
            if n in self.done:
                n += 1
                continue
            if is_comment(line):
                if trailing_column is not None and indent(line) == trailing_column:
                    # The comment goes on from the declaration's line above.
                    if not self.in_body():
                        self.out[n] = doc_line(line, "///<")
                    n += 1
                    continue
                trailing_column = None
                if self.in_body():
                    n += 1
                    continue
                n = self.block(n)
                continue
            trailing_column = None
            code, comment = split_code_comment(self.out[n])
            documented_here = comment is not None and code.strip() and not comment.startswith(
                "/") and code.rstrip().endswith((";", ",", "{"))
            if documented_here and not self.in_body():
                self.out[n] = code + "///<" + escape(comment)
                trailing_column = len(code)
            elif (self.named_class and not self.in_body() and n not in self.documented
                  and re.match(r"^(class|struct)\s+" + self.named_class + r"\b[^;]*$", line)):
                self.out[n] = inline_doc(self.file_text) + self.out[n]
            elif (self.section and not self.scopes and n not in self.documented
                  and SECTION_MEMBER.match(line)):
                self.out[n] = prefix(self.out[n], inline_doc(self.section + "."))
            if statement.rstrip().endswith((";", "{", "}")) or not statement:
                statement = code
            else:
                statement += " " + code
            self.track(code, statement)
            n += 1
        return self.out


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().split("\n")
    sys.stdout.write("\n".join(Filter(lines).run()))


if __name__ == "__main__":
    main()
