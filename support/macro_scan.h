// Which of a few macro names a piece of C text mentions, and which of them
// it defines itself with #define. Comments, string and character constants
// are passed over; a mention is the name as a whole identifier anywhere
// else, a definition is a "#define NAME" line.
#pragma once

#include <cstddef>

struct macro_mentions {
  unsigned mentioned = 0;  // bit k: names[k] appears
  unsigned defined = 0;    // bit k: the text #defines names[k]
};

// Adds what the `size` bytes at `text` say about names[0 .. count - 1]
// (at most 32 names) to `found`.
void scan_macro_mentions(const char *text, std::size_t size, const char *const *names, int count,
                         macro_mentions &found);
