#pragma once
// The two encodings of a form file and the conversions between them, and the convenience calls
// that write a component into a form file and read one back.
//
// The text form reads:
//
//   object mkTreeView1: TmkTreeView
//     Left = 8
//     Items.Data = {
//       0A000000...}
//     Options = [moAutoScroll, moShowButtons]
//   end
//
// Values: integers (also $hex), floats, strings in single quotes with '' for a quote and #nnn for
// any byte outside printable ASCII, long strings split over lines with '+', identifiers
// (False, True, nil), sets in brackets, lists in parentheses, binary data as hex digits in braces
// (at most 64 digits a line), collections in angle brackets of "item ... end" blocks. Components
// nest as "object", "inherited" or "inline" blocks closed by "end". Lines end in LF; CR LF is
// read as well.

#include <base/Stream.h>

#include <utility>
#include <vector>

class TComponent;

// Converts one binary form (from "TPF0" on) at Input's position into the text form at Output's
// position. Raises EReadError for a malformed binary form.
void ObjectBinaryToText(TStream* Input, TStream* Output);
// Converts one text form at Input's position into the binary form. Raises EParserError
// "<message> on line <n>" for malformed text. Input is outside input: nothing in it can make the
// conversion crash, loop or allocate more than a small multiple of the input's size.
void ObjectTextToBinary(TStream* Input, TStream* Output);

namespace kernel {
// The same, also recording for each component header and property written the offset in the
// binary form (from its signature) and the text line it came from, in increasing order, so that
// errors found later in the binary form can name the line.
using TLineMap = std::vector<std::pair<Int64, Integer>>;
// ObjectTextToBinary that also fills Lines, when given.
void ObjectTextToBinary(TStream* Input, TStream* Output, TLineMap* Lines);
} // namespace kernel

// The encoding a form is written in.
enum class TFormEncoding { Text, Binary };

// Writes Component and everything it holds as a form, at Stream's position. With an Ancestor
// (an instance of the inherited form) only what differs from it is written.
void WriteComponentToStream(TComponent* Component, TStream* Stream,
                            TFormEncoding Encoding = TFormEncoding::Text,
                            TComponent* Ancestor = nullptr);
// Saves the form file atomically: a failed save leaves an existing file whole.
void WriteComponentToFile(TComponent* Component, const String& FileName,
                          TFormEncoding Encoding = TFormEncoding::Text,
                          TComponent* Ancestor = nullptr);
// Reads a form in either encoding (the binary one starts with "TPF0") from Stream's position.
// With Root null the root component is created by its class name with Owner as its owner and
// returned; otherwise Root is filled and returned. Errors in text name the line they were found
// on.
TComponent* ReadComponentFromStream(TStream* Stream, TComponent* Root = nullptr,
                                    TComponent* Owner = nullptr);
// ReadComponentFromStream on the whole file.
TComponent* ReadComponentFromFile(const String& FileName, TComponent* Root = nullptr,
                                  TComponent* Owner = nullptr);
