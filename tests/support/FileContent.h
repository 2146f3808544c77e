#pragma once
// Files read and written whole, for tests that look at what a program wrote or give it a file.

#include <base/Types.h>

// A file's whole content, empty for a file that cannot be read.
String FileContent(const String& path);
// Writes the file whole, making its folders first.
void PutFile(const String& path, const String& text);
