// The end of the parser file: the declarations that the grammar's C text
// makes already, the pure line, and the skeleton copied line by line with
// the action text at its `$` marker and the grammar's text after the
// second "%%" at its "%%" line (at the end when it has none).
#include "writer/skeleton.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "grammar/grammar.h"
#include "support/c_scan.h"
#include "support/diagnostics.h"
#include "support/included_headers.h"
#include "support/files.h"
#include "support/line_directives.h"
#include "support/macro_scan.h"
#include "support/settings.h"
#include "support/text_buffer.h"
#include "writer/code_pieces.h"
#include "writer/direct.h"
#include "writer/interface.h"
#include "writer/table_types.h"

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

// The rest of the grammar after the second "%%", which is scanned before
// the skeleton is written and copied at its "%%" line. A text longer than
// one block in a regular file is mapped rather than held, so that a grammar
// with a large trailing text costs no copy of it in memory.
struct trailing_text {
  std::string held;
  void *map = MAP_FAILED;
  std::size_t map_size = 0;
  const char *data = nullptr;
  std::size_t size = 0;

  trailing_text() = default;
  trailing_text(const trailing_text &) = delete;
  trailing_text &operator=(const trailing_text &) = delete;
  ~trailing_text() {
    if (map != MAP_FAILED) munmap(map, map_size);
  }

  void read() {
    char block[4608];
    std::size_t got = std::fread(block, 1, sizeof block, grammar_file);
    // After a whole block the reader's pushed-back characters are read, so
    // the stream's position is exact: the text began `got` bytes before it.
    if (got == sizeof block && map_rest(block, got)) return;
    held.assign(block, got);
    while ((got = std::fread(block, 1, sizeof block, grammar_file)) > 0) held.append(block, got);
    check_input(grammar_file);
    data = held.data();
    size = held.size();
  }

  // Maps the file from the start of the text to its end, checked against
  // the first block read; false when the file cannot be mapped.
  bool map_rest(const char *first_block, std::size_t got) {
    long after = std::ftell(grammar_file);
    struct stat status;
    if (after < 0 || fstat(fileno(grammar_file), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size < after)
      return false;
    std::size_t start = std::size_t(after) - got;
    std::size_t length = std::size_t(status.st_size);
    void *mapped = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fileno(grammar_file), 0);
    if (mapped == MAP_FAILED) return false;
    if (std::memcmp(static_cast<const char *>(mapped) + start, first_block, got) != 0) {
      munmap(mapped, length);
      return false;
    }
    map = mapped;
    map_size = length;
    data = static_cast<const char *>(mapped) + start;
    size = length - start;
    return true;
  }
};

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

bool is_identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A skeleton line as the parser gets it. The skeletons keep states, rule
// positions and counts in `short`, which holds every number of a grammar
// within the 16-bit bounds; once a table had to be written as int, every
// `short` of the skeleton is written as `int` too, so that the state stack
// and the skeleton's own arrays hold what the tables hold.
void put_skeleton_text(const char *text) {
  if (!tables_widened) {
    std::fputs(text, parser_file);
    return;
  }
  std::string line;
  for (const char *p = text; *p;) {
    if (std::strncmp(p, "short", 5) == 0 && !is_identifier_char(p[5]) &&
        (p == text || !is_identifier_char(p[-1]))) {
      line += "int";
      p += 5;
    } else {
      line += *p++;
    }
  }
  std::fputs(line.c_str(), parser_file);
}

// Whether the action text holds `name` (a plain search: a mention in a
// comment or a string counts too, which defines a macro that is not used).
bool action_text_mentions(const char *name) {
  check_output(action_file);
  std::rewind(action_file);
  const std::size_t length = std::strlen(name);
  char block[65536];
  std::size_t kept = 0;
  std::size_t got;
  bool found = false;
  while (!found && (got = std::fread(block + kept, 1, sizeof block - kept, action_file)) > 0) {
    std::size_t filled = kept + got;
    found = memmem(block, filled, name, length) != nullptr;
    // The end of the block may hold the start of the name.
    kept = std::min(filled, length - 1);
    std::memmove(block, block + filled - kept, kept);
  }
  check_input(action_file);
  return found;
}

// The byacc macros that the trailing text or the actions use, before the
// trailing text, unless the %{ %} text had them written already.
void write_byacc_macros_for(const trailing_text &text) {
  if (semantic_parser) return;
  macro_mentions found;
  scan_macro_mentions(text.data, text.size, byacc_macro_names, BYACC_MACRO_COUNT, found);
  if (!found.mentioned && action_text_mentions(byacc_macro_names[BYACC_ERROR_CALL]))
    found.mentioned = 1u << BYACC_ERROR_CALL;
  unsigned defined = found.defined | definitions_define_byacc_macros;
  if (found.mentioned & ~defined) write_byacc_macros(parser_file, defined);
}

void copy_trailing_text(const trailing_text &text) {
  write_grammar_line(parser_file, current_line);
  std::fwrite(text.data, 1, text.size, parser_file);
  write_line_back(parser_file, parser_file_name);
}

// The word after a skeleton directive ("%if destructor"), up to the
// first blank.
std::string directive_word(const char *text) {
  while (*text == ' ' || *text == '\t') ++text;
  const char *end = text;
  while (*end && !is_blank(*end)) ++end;
  return std::string(text, end);
}

// The sections of "%if NAME" / "%else" / "%endif" lines, which may nest:
// a line is copied when every enclosing section is taken. A directive line
// is never copied itself; "%piece NAME" is replaced by the code of the
// place NAME (nothing when the grammar has none). "%if direct" takes its
// lines for the parser written as code, "%if table-shift" and "%if table-goto" when
// that parser shifts or goes into states that it leaves to the table
// parser's loop, and "%machine" is where
// that parser's states go.
struct skeleton_sections {
  std::vector<bool> taken;  // per open section: whether its lines are kept
  bool machine_done = false;
  bool copying() const {
    for (bool t : taken)
      if (!t) return false;
    return true;
  }

  // Whether `line` was a directive, handled.
  bool handle(const char *line) {
    if (line[0] != '%') return false;
    if (std::strncmp(line, "%if ", 4) == 0) {
      std::string name = directive_word(line + 4);
      bool take = name == "direct"         ? writes_direct_machine()
                  : name == "table-shift" ? writes_direct_machine() && direct_machine_shifts_in_table()
                  : name == "table-goto"  ? writes_direct_machine() && direct_machine_goes_to_table()
                                          : code_piece_present(name);
      taken.push_back(take);
      return true;
    }
    if (std::strncmp(line, "%machine", 8) == 0 && is_blank_or_end(line[8])) {
      if (copying() && writes_direct_machine()) {
        text_buffer machine;
        write_direct_machine(machine);
        machine.flush(parser_file);
        machine_done = true;
      }
      return true;
    }
    if (std::strncmp(line, "%else", 5) == 0 && is_blank_or_end(line[5]) && !taken.empty()) {
      taken.back() = !taken.back();
      return true;
    }
    if (std::strncmp(line, "%endif", 6) == 0 && is_blank_or_end(line[6]) && !taken.empty()) {
      taken.pop_back();
      return true;
    }
    if (std::strncmp(line, "%piece ", 7) == 0) {
      if (copying()) write_code_piece_place(directive_word(line + 7));
      return true;
    }
    return false;
  }

  static bool is_blank_or_end(char c) { return c == 0 || is_blank(c); }
};

// Lines of at most 254 characters; a longer line is handled in pieces, each
// as a line of its own.
void copy_skeleton(const trailing_text &trailing) {
  char line[255];
  bool trailing_done = false;
  skeleton_sections sections;
  while (std::fgets(line, sizeof line, skeleton_file)) {
    if (sections.handle(line) || !sections.copying()) continue;
    if (no_lines_flag && is_line_directive(line)) continue;
    if (line[0] == '%' && line[1] == '%' && !trailing_done) {
      put_skeleton_text(line + 2);
      write_byacc_macros_for(trailing);
      copy_trailing_text(trailing);
      trailing_done = true;
      continue;
    }
    const char *marker = std::strchr(line, '$');
    if (!marker) {
      put_skeleton_text(line);
      continue;
    }
    put_skeleton_text(marker + 1);
    if (writes_direct_machine()) {
      text_buffer jumps;
      write_direct_action_switch(jumps);
      jumps.flush(parser_file);
      continue;
    }
    // rewind forgets a failed write to the temporary: check it first.
    check_output(action_file);
    std::rewind(action_file);
    copy_stream(action_file);
    write_line_back(parser_file, parser_file_name);
  }
  check_input(skeleton_file);
  if (writes_direct_machine() && !sections.machine_done)
    fatal_error("the skeleton has no %machine line for the parser written as code");
  if (!trailing_done) {
    write_byacc_macros_for(trailing);
    copy_trailing_text(trailing);
  }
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
  trailing_text trailing;
  trailing.read();
  file_scope_names names;
  scan_file_scope(trailing.data, trailing.size, names);
  scan_included_headers(names, grammar_directory());
  // A declaration written with YYLEX_DECL() or YYERROR_DECL() declares yylex or yyerror.
  if (definitions_declare_yylex || names.functions.count("yylex") || names.functions.count("YYLEX_DECL"))
    write_declared(out, "YYLEX_DECLARED");
  // The semantic skeleton's yyerror is a variable that guards set.
  if (!semantic_parser && (definitions_declare_yyerror || names.functions.count("yyerror") ||
                           names.functions.count("YYERROR_DECL")))
    write_declared(out, "YYERROR_DECLARED");
  out.text(pure_parser ? "#define YYIMPURE 1\n\n" : "#define YYPURE 1\n\n");
  out.flush(parser_file);
  copy_skeleton(trailing);
}
