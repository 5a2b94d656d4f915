// The end of the parser file: the pure line, the skeleton copied line by
// line with the action text at its `$` marker, and the grammar's text
// after the second "%%".
#include "writer/skeleton.h"

#include <cstdio>
#include <cstring>

#include "grammar/grammar.h"
#include "support/diagnostics.h"
#include "support/files.h"
#include "support/settings.h"
#include "support/text_buffer.h"

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The whole rest of `from`, in blocks, appended to the parser file.
void copy_stream(FILE *from) {
  char block[4608];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, from)) > 0) std::fwrite(block, 1, got, parser_file);
  check_input(from);
}

}  // namespace

// A "#line" directive: the first '#' of the line, after any blanks,
// followed by "line". The '#' need not open the line.
bool is_line_directive(const char *line) {
  while (is_blank(*line)) ++line;
  const char *hash = std::strchr(line, '#');
  if (!hash) return false;
  ++hash;
  while (is_blank(*hash)) ++hash;
  return std::strncmp(hash, "line", 4) == 0;
}

namespace {

// Lines of at most 254 characters; a longer line is handled in pieces, each
// as a line of its own.
void copy_skeleton() {
  char line[255];
  while (std::fgets(line, sizeof line, skeleton_file)) {
    if (no_lines_flag && is_line_directive(line)) continue;
    const char *marker = std::strchr(line, '$');
    if (!marker) {
      std::fputs(line, parser_file);
      continue;
    }
    std::fputs(marker + 1, parser_file);
    // rewind forgets a failed write to the temporary: check it first.
    check_output(action_file);
    std::rewind(action_file);
    copy_stream(action_file);
  }
  check_input(skeleton_file);
}

void copy_trailing_text() {
  if (!no_lines_flag)
    std::fprintf(parser_file, "#line %d \"%s\"\n", current_line, grammar_path);
  copy_stream(grammar_file);
}

}  // namespace

void write_skeleton_and_epilogue(text_buffer &out) {
  out.text(pure_parser ? "#define YYIMPURE 1\n\n" : "#define YYPURE 1\n\n");
  out.flush(parser_file);
  copy_skeleton();
  copy_trailing_text();
}
