// Reading and writing the messages file, line by line.
#include "messages/messages_file.h"

namespace {

bool is_blank_line(const std::string &line) {
  return line.find_first_not_of(" \t\r") == std::string::npos;
}

std::string without_line_end(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

// A blank line only resets the position. Free comments wait in pending across blank lines until a
// sentence claims them or the file ends.
messages_document read_messages(FILE *in) {
  messages_document document;
  std::vector<std::string> pending;  // free comments waiting for an entry
  enum { between, in_comments, in_message } where = between;
  std::string line;
  int number = 0;
  int c;
  bool more = true;
  while (more) {
    line.clear();
    while ((c = std::fgetc(in)) != EOF && c != '\n') line += char(c);
    // A last line without a newline is still handled; only an empty read at end of file stops
    // here.
    if (c == EOF && line.empty()) break;
    more = c != EOF;
    ++number;
    line = without_line_end(line);
    if (is_blank_line(line)) {
      where = between;
      continue;
    }
    // Blank lines are already skipped, so line[0] exists. An indented '#' does not make a comment.
    bool comment = line[0] == '#';
    if (where == between) {
      if (comment) {
        pending.push_back(line);
        continue;
      }
      messages_entry entry;
      entry.line = number;
      entry.leading.swap(pending);
      entry.sentence = line;
      document.entries.push_back(std::move(entry));
      where = in_comments;
      continue;
    }
    // The position leaves between only after an entry is pushed, so back() is valid here.
    messages_entry &entry = document.entries.back();
    // Once a message line has been read, later lines starting with '#' are message text until the
    // next blank line.
    if (where == in_comments && comment) {
      entry.comments.push_back(line);
      continue;
    }
    where = in_message;
    entry.message.push_back(line);
  }
  document.trailer.swap(pending);
  return document;
}

void write_messages(FILE *out, const messages_document &document) {
  for (const messages_entry &entry : document.entries) {
    for (const std::string &line : entry.leading) std::fprintf(out, "%s\n", line.c_str());
    std::fprintf(out, "%s\n", entry.sentence.c_str());
    for (const std::string &line : entry.comments) std::fprintf(out, "%s\n", line.c_str());
    for (const std::string &line : entry.message) std::fprintf(out, "%s\n", line.c_str());
    // Without this blank line, the next entry's sentence would be read back as part of this
    // message.
    std::fputc('\n', out);
  }
  for (const std::string &line : document.trailer) std::fprintf(out, "%s\n", line.c_str());
}

// A placeholder next to other lines counts as a message.
bool has_message(const messages_entry &entry) {
  return !entry.message.empty() &&
         !(entry.message.size() == 1 && entry.message[0] == message_placeholder);
}
