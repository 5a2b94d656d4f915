// "#line" directives and the line counts of the outputs they point at.
#include "support/line_directives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "support/diagnostics.h"
#include "support/files.h"
#include "support/settings.h"

// The offsets must ascend: the copy below looks at one at a time and never returns to an earlier
// one.
std::vector<long> attribute_block_ends;

namespace {

// How far an output has been counted: its file, the bytes counted, the
// newlines among them and the last byte.
struct line_count {
  dev_t device = 0;
  ino_t inode = 0;
  off_t counted = 0;
  long lines = 0;
  // An output with no bytes counts as standing at the start of a line, so write_line_back adds no
  // newline to it.
  char last = '\n';
};

// Entries are found by device and inode, and each count resumes where it last stopped instead of
// rereading the whole file.
std::vector<line_count> counts;

// The count of `out` brought up to its end, read back from its file.
line_count &count_lines(FILE *out) {
  // Bytes still in the stream's buffer would be missing from both fstat's size and pread's data.
  std::fflush(out);
  int descriptor = fileno(out);
  struct stat status {};
  fstat(descriptor, &status);
  line_count *found = nullptr;
  for (line_count &c : counts)
    if (c.device == status.st_dev && c.inode == status.st_ino) found = &c;
  // A file shorter than what was already counted has been cut or replaced, so its count starts
  // again from zero.
  if (!found || found->counted > status.st_size) {
    if (!found) found = &counts.emplace_back();
    *found = line_count{};
    found->device = status.st_dev;
    found->inode = status.st_ino;
  }
  char block[4608];
  while (found->counted < status.st_size) {
    // pread leaves the file position alone, so counting does not move the place where `out` writes
    // next.
    ssize_t got = pread(descriptor, block, sizeof block, found->counted);
    if (got <= 0) break;
    const char *end = block + got;
    for (const char *p = block; (p = static_cast<const char *>(std::memchr(p, '\n', end - p)));
         ++p)
      ++found->lines;
    found->last = block[got - 1];
    found->counted += got;
  }
  return *found;
}

void write_directive(FILE *out, long line, const std::string &quoted) {
  std::fprintf(out, "#line %ld %s\n", line, quoted.c_str());
}

}  // namespace

std::string quoted_file_name(const std::string &name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"' || c == '\\') quoted += '\\';
    if (c == '\n') {
      quoted += "\\n";
      continue;
    }
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

const std::string &quoted_grammar_path() {
  static std::string path, quoted;
  const char *now = grammar_path ? grammar_path : "";
  if (quoted.empty() || path != now) {
    path = now;
    quoted = quoted_file_name(path);
  }
  return quoted;
}

void write_grammar_line(FILE *out, int line) {
  if (no_lines_flag) return;
  write_directive(out, line, quoted_grammar_path());
}

void write_line_back(FILE *out, const std::string &name) {
  if (no_lines_flag) return;
  line_count &count = count_lines(out);
  if (count.last != '\n') std::fputc('\n', out);
  // Counted once more when the next directive reads the file.
  long lines = count.lines + (count.last != '\n');
  write_directive(out, lines + 2, quoted_file_name(name));
}

bool copy_attribute_blocks(FILE *from, FILE *to, const std::string &to_name) {
  char block[4608];
  long position = 0;
  std::size_t next_end = 0;
  for (;;) {
    std::size_t want = sizeof block;
    if (next_end < attribute_block_ends.size()) {
      long left = attribute_block_ends[next_end] - position;
      // An offset equal to the length of `from` is still met here, before fread returns 0, so a
      // block at the very end gets its directive too.
      if (left <= 0) {
        write_line_back(to, to_name);
        ++next_end;
        continue;
      }
      // The read stops exactly at the block's end: for an offset of 5000, reads of 4608 and 392
      // bytes precede the directive.
      if (static_cast<std::size_t>(left) < want) want = static_cast<std::size_t>(left);
    }
    std::size_t got = std::fread(block, 1, want, from);
    if (got == 0) break;
    std::fwrite(block, 1, got, to);
    position += static_cast<long>(got);
  }
  attribute_block_ends.clear();
  return !std::ferror(from);
}
