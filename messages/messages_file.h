// The messages file: entries of a sentence line, comment lines about its
// state and the message, one or more lines, each entry ended by a blank
// line. Comment lines ('#') between entries belong to the entry after
// them; those after the last entry form the file's trailer. An entry's
// own comments (right after its sentence) are written by quarn and
// replaced when the file is brought up to date.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

inline constexpr const char *message_placeholder = "<syntax error message>";

struct messages_entry {
  int line = 0;                       // the sentence's line
  std::vector<std::string> leading;   // free comments before the entry
  std::string sentence;
  std::vector<std::string> comments;  // the entry's own comments
  std::vector<std::string> message;   // its lines; a placeholder line is no message
};

struct messages_document {
  std::vector<messages_entry> entries;
  std::vector<std::string> trailer;
};

// Reads a whole messages file; the caller has opened it.
messages_document read_messages(FILE *in);
void write_messages(FILE *out, const messages_document &document);
// Whether the entry holds a message of its own (not the placeholder).
bool has_message(const messages_entry &entry);
