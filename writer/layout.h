// Text output of the parser writer: a buffer that formats numbers without
// a printf call per entry, and the one layout every table is written in.
#pragma once

#include <cstdio>
#include <string>

class text_buffer {
 public:
  void text(const char *s) { data_ += s; }
  void text(const std::string &s) { data_ += s; }
  void character(char c) { data_ += c; }

  // The value right-aligned in a field of `width` characters, as
  // printf("%*d", width, value) writes it.
  void number(int value, int width) {
    char digits[16];
    int length = 0;
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
      digits[length++] = char('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude);
    if (value < 0) digits[length++] = '-';
    for (int pad = width - length; pad > 0; --pad) data_ += ' ';
    while (length) data_ += digits[--length];
  }

  // Writes the collected text to the stream and empties the buffer. The
  // stream's error indicator records a failed write for the final check.
  void flush(FILE *stream) {
    if (!data_.empty()) std::fwrite(data_.data(), 1, data_.size(), stream);
    data_.clear();
  }

 private:
  std::string data_;
};

// The table layout: "\nstatic const TYPE NAME[] = {" with entry 0, then for
// each further entry a comma, a newline before entries 1, 11, 21, ..., and
// the entry; then "\n};\n". write_entry(out, k) writes entry k.
template <class EntryWriter>
void write_table(text_buffer &out, const char *type, const char *name, int last_index,
                 EntryWriter &&write_entry) {
  out.text("\nstatic const ");
  out.text(type);
  out.character(' ');
  out.text(name);
  out.text("[] = {");
  write_entry(out, 0);
  for (int k = 1; k <= last_index; ++k) {
    out.character(',');
    if ((k - 1) % 10 == 0) out.character('\n');
    write_entry(out, k);
  }
  out.text("\n};\n");
}

// A table of numbers: entry 0 in `head_width`, the others in `width`.
template <class ValueOf>
void write_number_table(text_buffer &out, const char *type, const char *name, int last_index,
                        int head_width, int width, ValueOf &&value_of) {
  write_table(out, type, name, last_index, [&](text_buffer &o, int k) {
    o.number(value_of(k), k == 0 ? head_width : width);
  });
}

// Step 13 of write_parser: the action and goto tables (compress.cpp).
void write_compressed_tables(text_buffer &out);
// Steps 14 to 16: the pure line, the skeleton with the actions, and the
// grammar's trailing text (skeleton.cpp).
void write_skeleton_and_epilogue(text_buffer &out);
// True when a skeleton line is a "#line" directive (dropped under -l).
bool is_line_directive(const char *line);
