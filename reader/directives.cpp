// The declarations of the newer dialect that hold settings or C text for
// chosen places: %define, %code, and the naming declarations %output,
// %defines and %file-prefix, whose effect the scan ahead of the reading
// (prescan.cpp) has already given them.
#include <cstdio>
#include <string>

#include "reader/reader_internal.h"
#include "support/c_scan.h"
#include "support/diagnostics.h"
#include "support/line_directives.h"
#include "support/settings.h"

// Reads declarations that carry a setting or braced C text, and later writes the C text to its
// chosen places. Settings take effect as soon as they are read, by assigning shared flags and
// strings. Each %code piece is instead queued in placed_code_blocks with its place and line.
// read_grammar empties nothing from that queue while writing: it calls place_code_before_types
// once the declaration section has been read and place_code_after_types once the rules have, and
// each picks its pieces by place. Pieces for one place therefore come out in grammar order.
std::vector<placed_code> placed_code_blocks;
// Non-empty once %define api.value.type is read. copy_union tests it and the %define branch tests
// union_declared, so a clash is caught in either order.
std::string value_type_text;

namespace {

// Blanks and tabs only: a value stands on the line of its declaration.
int next_on_line() {
  int c = read_char();
  while (c == ' ' || c == '\t' || c == '\f') c = read_char();
  if (c == '/') {
    int after = read_char();
    // Pushed back before the '/' so that the '/' is read first again and the comment is seen
    // whole.
    unread_char(after);
    if (after == '*' || after == '/') {
      unread_char(c);
      return skip_blanks_and_comments();
    }
  }
  return c;
}

// Starts after the opening quote and consumes the closing one. Escapes are kept as written: a\"b
// stays four characters, and the escaped quote does not end the string.
std::string read_quoted() {
  std::string text;
  for (int c = read_char(); c != '"'; c = read_char()) {
    if (c == '\n' || c == EOF) fatal_error("unterminated string");
    if (c == '\\') {
      text += static_cast<char>(c);
      c = read_char();
      if (c == '\n' || c == EOF) fatal_error("unterminated string");
    }
    text += static_cast<char>(c);
  }
  return text;
}

// A string or character constant of C text, after its opening quote.
void read_c_string(std::string &text, int quote, const char *what) {
  for (;;) {
    int c = read_char();
    if (c == EOF) fatal_format("unterminated %s", what);
    if (c == '\n') fatal_error("unterminated string");
    text += static_cast<char>(c);
    if (c == quote) return;
    if (c == '\\') {
      c = read_char();
      if (c == EOF) fatal_format("unterminated %s", what);
      // A backslash before a newline continues the constant, so the line still has to be counted;
      // a bare newline is fatal above.
      if (c == '\n') ++current_line;
      text += static_cast<char>(c);
    }
  }
}

// The name of a %define: letters, digits, '.', '_' and '-'.
std::string read_define_name() {
  int c = next_on_line();
  std::string name;
  while (is_letter(c) || is_digit(c) || c == '.' || c == '_' || c == '-') {
    name += static_cast<char>(c);
    c = read_char();
  }
  unread_char(c);
  if (name.empty()) fatal_error("%define needs a name");
  return name;
}

// The value of a %define: {text}, "text", a bare word, or nothing.
std::string read_define_value() {
  int c = next_on_line();
  if (c == '{') return trimmed(read_braced_text("%define value"));
  if (c == '"') return read_quoted();
  std::string word;
  // A '%' ends the word, so another declaration may follow on the same line. The ending character
  // is pushed back, which leaves a newline to be counted by whoever reads it next.
  while (c != EOF && c != ' ' && c != '\t' && c != '\n' && c != '%' && c != '\f') {
    word += static_cast<char>(c);
    c = read_char();
  }
  unread_char(c);
  return word;
}

[[noreturn]] void invalid_value(const std::string &name, const std::string &value) {
  fatal_format("invalid value \"%s\" for %%define %s", value.c_str(), name.c_str());
}

// A %define that is on or off: no value, "true" or "false".
bool boolean_value(const std::string &name, const std::string &value) {
  if (value.empty() || value == "true") return true;
  if (value == "false") return false;
  invalid_value(name, value);
}

}  // namespace

std::string trimmed(const std::string &text) {
  std::size_t first = text.find_first_not_of(" \t\n");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// Reads from the current position of the stream. fread returns 0 both at the end and on an error,
// so check_input comes after the loop to tell them apart.
std::string read_rest(FILE *stream) {
  std::string text;
  char block[4608];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, stream)) > 0) text.append(block, got);
  check_input(stream);
  return text;
}

// Expects the opening brace to be consumed already, hence the depth of 1, and returns the text
// without the outer closing brace. For "{a{b}c}" the depth goes 1, 2, 1, 0 and the result is
// "a{b}c". Braces inside strings, character constants and comments are copied without being
// counted. With `references` null, '$' and '@' are plain text.
std::string read_braced_text(const char *what, code_piece *references) {
  std::string text;
  int depth = 1;
  for (;;) {
    int c = read_char();
    switch (c) {
      case EOF:
        fatal_format("unterminated %s", what);
      case '\n':
        ++current_line;
        break;
      case '{':
        ++depth;
        break;
      case '}':
        if (--depth == 0) return text;
        break;
      case '"':
      case '\'':
        text += static_cast<char>(c);
        read_c_string(text, c, what);
        continue;
      case '$':
      case '@':
        if (!references) break;
        read_piece_reference(c, text, *references);
        continue;
      case '/': {
        int after = read_char();
        if (after == '*') {
          text += "/*";
          int previous = 0;
          for (c = read_char(); !(previous == '*' && c == '/'); c = read_char()) {
            if (c == EOF) fatal_format("unterminated %s", what);
            if (c == '\n') ++current_line;
            text += static_cast<char>(c);
            previous = c;
          }
        } else if (after == '/') {
          text += "//";
          for (c = read_char(); c != '\n'; c = read_char()) {
            if (c == EOF) fatal_format("unterminated %s", what);
            text += static_cast<char>(c);
          }
          // This newline was read inside the case, so the switch does not count it; the append
          // below still copies it.
          ++current_line;
        } else {
          unread_char(after);
        }
        break;
      }
      default:
        break;
    }
    text += static_cast<char>(c);
  }
}

void read_code_declaration() {
  int c = next_on_line();
  std::string qualifier;
  while (is_letter(c) || c == '_') {
    qualifier += static_cast<char>(c);
    c = read_char();
  }
  // The brace may stand on a later line. The character goes back first so that the skipping sees
  // it, newline or comment start included.
  if (c != '{') {
    unread_char(c);
    c = skip_blanks_and_comments();
  }
  if (c != '{') fatal_error("%code needs C text in braces");
  if (!qualifier.empty() && qualifier != "top" && qualifier != "requires" && qualifier != "provides")
    fatal_format("unknown %%code qualifier %s", qualifier.c_str());
  placed_code piece;
  piece.place = qualifier;
  // Taken before the text is read, because read_braced_text advances current_line and the
  // directive must name the line where the text begins.
  piece.line = current_line;
  piece.text = read_braced_text("%code");
  placed_code_blocks.push_back(std::move(piece));
}

void read_define_declaration() {
  const std::string name = read_define_name();
  const std::string value = read_define_value();
  if (name == "api.prefix") {
    // The scan ahead of the reading has made it the symbol prefix.
    if (!can_begin_c_name(value)) fatal_format("%%define api.prefix %s cannot begin a C name", value.c_str());
  } else if (name == "api.pure") {
    // Unlike parse.trace, a "false" here is stored, so it also switches off what -P set at the
    // start of read_grammar.
    if (value == "full")
      pure_parser = 1;
    else
      pure_parser = boolean_value(name, value);
  } else if (name == "parse.error") {
    if (value == "verbose" || value == "detailed")
      error_verbose = 1;
    else if (value == "simple")
      error_verbose = 0;
    else
      invalid_value(name, value);
  } else if (name == "api.value.type") {
    if (value.empty() || value == "union" || value == "variant")
      fatal_error("%define api.value.type needs a C type in braces");
    if (union_declared) fatal_error("%define api.value.type and %union both give the value type");
    value_type_text = value;
  } else if (name == "parse.trace") {
    // "false" is checked but leaves a debug_flag that is already set alone.
    if (boolean_value(name, value)) debug_flag = 1;
  } else if (name == "api.token.prefix") {
    if (!value.empty() && !can_begin_c_name(value))
      fatal_format("%%define api.token.prefix %s cannot begin a C name", value.c_str());
    token_prefix = value;
  } else if (name == "parse.lac") {
    // "none" leaves a --lac of the command line in force.
    if (value == "full")
      lac_flag = 1;
    else if (value != "none")
      invalid_value(name, value);
  } else if (name == "lr.type") {
    if (value != "lalr") warning_format("%%define lr.type %s: LALR(1) tables are built", value.c_str());
  } else if (name == "api.parser") {
    if (value == "direct")
      direct_parser = 1;
    else if (value != "table")
      invalid_value(name, value);
  } else {
    fatal_format("unknown %%define variable %s", name.c_str());
  }
}

void read_naming_declaration(const char *keyword, bool argument_required) {
  int c = next_on_line();
  if (c == '=') c = next_on_line();
  if (c == '"') {
    if (read_quoted().empty()) fatal_format("%s needs a file name", keyword);
    return;
  }
  // Without a name, as %defines allows, the character belongs to whatever follows.
  unread_char(c);
  if (argument_required) fatal_format("%s needs a file name in quotes", keyword);
}

namespace {

// The pieces for `place`, each between a directive to the grammar and the
// end of the block: a directive back in the parser file, or the attribute
// text's own (end_grammar_block).
void write_pieces(FILE *out, const char *place) {
  for (const placed_code &piece : placed_code_blocks) {
    if (piece.place != place) continue;
    write_grammar_line(out, piece.line);
    std::fputs(piece.text.c_str(), out);
    std::fputs("\n", out);
    // The parser file gets its directive back at once, while end_grammar_block may only record the
    // offset where the block ends.
    if (out == parser_file)
      write_line_back(parser_file, parser_file_name);
    else
      end_grammar_block();
  }
}

std::string pieces_text(const char *place) {
  std::string text;
  for (const placed_code &piece : placed_code_blocks)
    if (piece.place == place) text += piece.text + "\n";
  return text;
}

// Puts `text` into the header at `offset`, moving what follows it on.
void insert_into_header(long offset, const std::string &text) {
  // The stream must be open for both reading and writing, and C requires a seek when switching
  // between the two. With "ABCD", offset 2 and text "xy", the rest "CD" is saved, then "xyCD" is
  // written over it, giving "ABxyCD". Positions past the offset that were noted earlier no longer
  // hold.
  check_output(defines_file);
  std::fseek(defines_file, offset, SEEK_SET);
  const std::string rest = read_rest(defines_file);
  std::fseek(defines_file, offset, SEEK_SET);
  std::fwrite(text.data(), 1, text.size(), defines_file);
  std::fwrite(rest.data(), 1, rest.size(), defines_file);
  std::fseek(defines_file, 0, SEEK_END);
}

}  // namespace

// Noted by read_grammar before the declaration section is read, so the "requires" text lands ahead
// of the union and location type that the section writes to the header.
long header_requires_offset;

// "top" pieces precede "requires" pieces whatever their order in the grammar, and only the latter
// are copied to the header.
void place_code_before_types() {
  if (placed_code_blocks.empty()) return;
  write_pieces(parser_file, "top");
  write_pieces(parser_file, "requires");
  if (!defines_file) return;
  std::string requires_text = pieces_text("requires");
  if (!requires_text.empty()) insert_into_header(header_requires_offset, requires_text);
}

// "provides" text goes to both outputs, while unqualified text stays out of the header and comes
// last.
void place_code_after_types() {
  if (placed_code_blocks.empty()) return;
  write_pieces(attribute_file, "provides");
  if (defines_file) std::fputs(pieces_text("provides").c_str(), defines_file);
  write_pieces(attribute_file, "");
}
