#pragma once
// Case and sorting rules for the characters the common ANSI code pages hold (Latin, Greek and
// Cyrillic). They are our own tables rather than the C library's, whose answers depend on which
// locales a machine has installed.

#include <string>

namespace kernel::unicode {

char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);

// Appends the letters that c sorts as: a letter with a diacritic sorts as its base letter, a
// ligature as its letters, and everything else as its lower-case self.
void AppendSortKey(char32_t c, std::u32string& key);

} // namespace kernel::unicode
