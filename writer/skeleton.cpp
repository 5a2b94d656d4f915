// The end of the parser file: the declarations that the grammar's C text
// makes already, the pure line, and the skeleton copied line by line with
// the action text at its `$` marker and the grammar's text after the
// second "%%" at its "%%" line (at the end when it has none).
#include "writer/skeleton.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "grammar/grammar.h"
#include "support/c_scan.h"
#include "support/diagnostics.h"
#include "support/files.h"
#include "support/line_directives.h"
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

// The rest of the grammar after the second "%%".
std::string read_trailing_text() {
  std::string text;
  char block[4608];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, grammar_file)) > 0) text.append(block, got);
  check_input(grammar_file);
  return text;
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

void copy_trailing_text(const std::string &text) {
  write_grammar_line(parser_file, current_line);
  std::fwrite(text.data(), 1, text.size(), parser_file);
  write_line_back(parser_file, parser_file_name);
}

// Lines of at most 254 characters; a longer line is handled in pieces, each
// as a line of its own.
void copy_skeleton(const std::string &trailing_text) {
  char line[255];
  bool trailing_done = false;
  while (std::fgets(line, sizeof line, skeleton_file)) {
    if (no_lines_flag && is_line_directive(line)) continue;
    if (line[0] == '%' && line[1] == '%' && !trailing_done) {
      std::fputs(line + 2, parser_file);
      copy_trailing_text(trailing_text);
      trailing_done = true;
      continue;
    }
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
    write_line_back(parser_file, parser_file_name);
  }
  check_input(skeleton_file);
  if (!trailing_done) copy_trailing_text(trailing_text);
}

// The skeleton leaves out its own declaration of yylex or yyerror when the
// macro is defined; a program may define it too.
void write_declared(text_buffer &out, const char *macro) {
  out.text("#ifndef ");
  out.text(macro);
  out.text("\n#define ");
  out.text(macro);
  out.text(" 1\n#endif\n");
}

}  // namespace

void write_skeleton_and_epilogue(text_buffer &out) {
  const std::string trailing_text = read_trailing_text();
  file_scope_names names;
  scan_file_scope(trailing_text, names);
  if (definitions_declare_yylex || names.functions.count("yylex"))
    write_declared(out, "YYLEX_DECLARED");
  // The semantic skeleton's yyerror is a variable that guards set.
  if (!semantic_parser && (definitions_declare_yyerror || names.functions.count("yyerror")))
    write_declared(out, "YYERROR_DECLARED");
  out.text(pure_parser ? "#define YYIMPURE 1\n\n" : "#define YYPURE 1\n\n");
  out.flush(parser_file);
  copy_skeleton(trailing_text);
}
