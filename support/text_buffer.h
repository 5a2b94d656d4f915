// Text output of every stage that writes C or a report: a buffer that
// formats numbers without a printf call per entry (digits written straight
// into a block that doubles), and the one layout every table is written in.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/diagnostics.h"

class text_buffer {
 public:
  text_buffer() = default;
  text_buffer(const text_buffer &) = delete;
  text_buffer &operator=(const text_buffer &) = delete;
  ~text_buffer() { std::free(data_); }

  void text(const char *s) { append(s, std::strlen(s)); }
  void text(const std::string &s) { append(s.data(), s.size()); }
  void character(char c) {
    if (end_ == limit_) grow(1);
    *end_++ = c;
  }

  // The value right-aligned in a field of `width` characters, as
  // printf("%*d", width, value) writes it.
  void number(int value, int width) {
    reserve(std::size_t(std::max(width, 11)));
    put_number(value, width);
  }

  // Room for `more` bytes, for the unchecked writers below.
  void reserve(std::size_t more) {
    if (std::size_t(limit_ - end_) < more) grow(more);
  }
  // character() and number() without the room check: the caller reserved
  // one byte, or max(width, 11) bytes.
  void put_character(char c) { *end_++ = c; }
  void put_number(int value, int width) {
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    int length = (value < 0) + digit_count(magnitude);
    for (int pad = width - length; pad > 0; --pad) *end_++ = ' ';
    char *digit = end_ + length;
    end_ = digit;
    // Two digits a step from a table of the pairs "00" to "99".
    static constexpr char pairs[] =
        "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
        "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
    while (magnitude >= 10) {
      const char *pair = pairs + 2 * (magnitude % 100);
      magnitude /= 100;
      *--digit = pair[1];
      *--digit = pair[0];
    }
    if (magnitude || digit == end_) *--digit = char('0' + magnitude);
    if (value < 0) *--digit = '-';
  }

  std::size_t size() const { return std::size_t(end_ - data_); }
  void append(const char *s, std::size_t length) {
    if (std::size_t(limit_ - end_) < length) grow(length);
    std::memcpy(end_, s, length);
    end_ += length;
  }


  // Writes the collected text to the stream and empties the buffer. The
  // stream's error indicator records a failed write for the final check.
  void flush(FILE *stream) {
    if (end_ != data_) std::fwrite(data_, 1, size(), stream);
    end_ = data_;
  }

  // flush(), in pieces that the stream buffers one by one. Once a write
  // has failed, the piece that met the failure is handed over once more
  // (the stream emptied its buffer) and no more text is: the stream keeps
  // unwritten bytes, so the final flush meets the failure again and
  // reports it with the system's reason.
  void flush_in_pieces(FILE *stream) {
    constexpr std::size_t piece = 1024;
    for (const char *p = data_; p < end_ && !std::ferror(stream); p += piece) {
      std::size_t length = std::min(piece, std::size_t(end_ - p));
      if (std::fwrite(p, 1, length, stream) < length) {
        std::fwrite(p, 1, length, stream);
        break;
      }
    }
    end_ = data_;
  }

 private:
  static int digit_count(unsigned n) {
    int count = 1;
    for (; n >= 10000; n /= 10000) count += 4;
    return count + (n >= 10) + (n >= 100) + (n >= 1000);
  }

  // Room for `more` bytes beyond the text held, doubling the block.
  void grow(std::size_t more) {
    std::size_t used = size();
    std::size_t capacity = std::size_t(limit_ - data_);
    std::size_t wanted = std::max(used + more, std::max<std::size_t>(capacity * 2, 4096));
    char *block = static_cast<char *>(std::realloc(data_, wanted));
    if (!block) memory_exhausted();
    data_ = block;
    end_ = block + used;
    limit_ = block + wanted;
  }

  char *data_ = nullptr;
  char *end_ = nullptr;
  char *limit_ = nullptr;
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

// A table of numbers: entry 0 in `head_width`, the others in `width`; the
// layout of write_table, with the room for each line reserved at once.
template <class ValueOf>
void write_number_table(text_buffer &out, const char *type, const char *name, int last_index,
                        int head_width, int width, ValueOf &&value_of) {
  out.text("\nstatic const ");
  out.text(type);
  out.character(' ');
  out.text(name);
  out.text("[] = {");
  out.number(value_of(0), head_width);
  const std::size_t entry_room = std::size_t(std::max(width, 11)) + 2;
  for (int k = 1; k <= last_index;) {
    int line_end = std::min(last_index, k + 9);
    out.reserve(entry_room * std::size_t(line_end - k + 1));
    out.put_character(',');
    out.put_character('\n');
    out.put_number(value_of(k), width);
    for (++k; k <= line_end; ++k) {
      out.put_character(',');
      out.put_number(value_of(k), width);
    }
  }
  out.text("\n};\n");
}
