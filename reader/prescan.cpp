// The declarations that name the outputs and the external names:
// %output, %defines, %file-prefix, %name-prefix and %define api.prefix.
// They take effect before anything is written, wherever they stand in the
// declarations, so they are looked for in a quick scan of the declarations
// section ahead of the reading proper. The scan knows just enough of the
// grammar's lexical form to step over the text that is not declarations
// (comments, strings, %{ %} blocks and braced C text) and never reports an
// error: the reading proper reports whatever is wrong.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "reader/reader_internal.h"
#include "support/diagnostics.h"
#include "support/outputs.h"
#include "support/settings.h"

namespace {

struct declaration_scan {
  FILE *in = nullptr;
  // What the declarations ask for; applied where the command line left
  // the setting open.
  std::string output, file_prefix, name_prefix, header_name;
  bool header = false;

  int get() { return getc_unlocked(in); }
  void unget(int c) {
    if (c != EOF) std::ungetc(c, in);
  }

  void skip_block_comment() {
    int previous = 0;
    for (int c = get(); c != EOF; c = get()) {
      if (previous == '*' && c == '/') return;
      previous = c;
    }
  }
  void skip_line() {
    int c = get();
    while (c != '\n' && c != EOF) c = get();
  }
  // After an opening quote: up to the closing one, or the end of the line.
  std::string quoted(int quote) {
    std::string text;
    for (int c = get(); c != quote && c != '\n' && c != EOF; c = get()) {
      if (c == '\\') {
        int next = get();
        if (next == EOF) break;
        text += static_cast<char>(c);
        c = next;
      }
      text += static_cast<char>(c);
    }
    return text;
  }
  // A comment after its '/', if one starts here.
  bool comment_after_slash() {
    int c = get();
    if (c == '*') {
      skip_block_comment();
      return true;
    }
    if (c == '/') {
      skip_line();
      return true;
    }
    unget(c);
    return false;
  }
  // C text after its '{', up to the brace that closes it.
  std::string braced() {
    std::string text;
    int depth = 1;
    for (int c = get(); c != EOF; c = get()) {
      if (c == '/' && comment_after_slash()) {
        text += ' ';
        continue;
      }
      if (c == '"' || c == '\'') {
        text += static_cast<char>(c) + quoted(c) + static_cast<char>(c);
        continue;
      }
      if (c == '{') ++depth;
      if (c == '}' && --depth == 0) break;
      text += static_cast<char>(c);
    }
    return text;
  }
  // Steps over the comment or the string that `c` begins, if any; a '/'
  // that begins no comment is taken too.
  bool stepped_over(int c) {
    if (c == '/') {
      comment_after_slash();
      return true;
    }
    if (c == '"' || c == '\'') {
      quoted(c);
      return true;
    }
    return false;
  }
  // A %{ %} block after its "%{".
  void skip_definition_block() {
    for (int c = get(); c != EOF; c = get()) {
      if (stepped_over(c) || c != '%') continue;
      c = get();
      if (c == '}') return;
      unget(c);
    }
  }
  // Blanks and comments, not newlines: an optional argument stands on the
  // line of its keyword.
  int next_on_line() {
    for (;;) {
      int c = get();
      if (c == ' ' || c == '\t' || c == '\r' || c == '\f') continue;
      if (c == '/') {
        int after = get();
        if (after == '*') {
          skip_block_comment();
          continue;
        }
        unget(after);
      }
      return c;
    }
  }
  // The argument of a naming declaration: "text" or a bare word, after an
  // optional '='. Empty when there is none.
  std::string argument() {
    int c = next_on_line();
    if (c == '=') c = next_on_line();
    if (c == '"') return quoted('"');
    std::string word;
    while (is_letter(c) || is_digit(c) || c == '_' || c == '.' || c == '/' || c == '-') {
      word += static_cast<char>(c);
      c = get();
    }
    unget(c);
    return word;
  }
  // The value of a %define: {text}, "text" or a bare word.
  std::string define_value() {
    int c = next_on_line();
    if (c == '{') return braced();
    if (c == '"') return quoted('"');
    std::string word;
    while (c != EOF && c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      word += static_cast<char>(c);
      c = get();
    }
    unget(c);
    return word;
  }
  std::string keyword() {
    std::string word;
    int c = get();
    while (is_letter(c) || c == '_' || c == '-') {
      word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c == '-' ? '_' : c);
      c = get();
    }
    unget(c);
    return word;
  }
  void declaration() {
    int c = get();
    if (c == '{') {
      skip_definition_block();
      return;
    }
    unget(c);
    const std::string word = keyword();
    if (word == "output") {
      output = argument();
    } else if (word == "file_prefix") {
      file_prefix = argument();
    } else if (word == "name_prefix") {
      name_prefix = argument();
    } else if (word == "defines") {
      header = true;
      header_name = argument();
    } else if (word == "define") {
      int first = next_on_line();
      unget(first);
      std::string name = keyword_name();
      std::string value = define_value();
      if (name == "api.prefix") name_prefix = trimmed(value);
    }
  }
  // The name of a %define: letters, digits, '.', '_' and '-'.
  std::string keyword_name() {
    std::string name;
    int c = get();
    while (is_letter(c) || is_digit(c) || c == '.' || c == '_' || c == '-') {
      name += static_cast<char>(c);
      c = get();
    }
    unget(c);
    return name;
  }

  void run() {
    for (int c = get(); c != EOF; c = get()) {
      if (stepped_over(c)) continue;
      if (c == '{') {
        braced();
      } else if (c == '%') {
        c = get();
        if (c == '%') return;
        unget(c);
        declaration();
      }
    }
  }
};

// A grammar that is no regular file (a pipe, a terminal) can be read once:
// its text goes to a temporary without a name, which then serves as the
// grammar stream, read from its start.
FILE *copy_of_stream(FILE *in) {
  std::string name;
  FILE *copy = make_temporary("qg", name);
  remove_temporary(name);
  char block[4608];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, in)) > 0) std::fwrite(block, 1, got, copy);
  if (std::ferror(in)) {
    report_write_failure(grammar_path, errno);
    finish(2);
  }
  check_output(copy, "grammar copy");
  std::rewind(copy);
  return copy;
}

}  // namespace

void read_output_declarations() {
  if (!grammar_path) return;
  FILE *in = std::fopen(grammar_path, "r");
  // A grammar that cannot be read is reported when it is opened for the
  // reading proper.
  if (!in) return;
  struct stat status;
  if (fstat(fileno(in), &status) != 0 || S_ISDIR(status.st_mode)) {
    std::fclose(in);
    return;
  }
  const bool regular = S_ISREG(status.st_mode);
  if (!regular) {
    FILE *copy = copy_of_stream(in);
    std::fclose(in);
    in = copy;
  }
  declaration_scan scan;
  scan.in = in;
  scan.run();
  if (regular) {
    std::fclose(in);
  } else {
    std::rewind(in);
    grammar_file = in;
  }

  // Whatever the command line says about the names wins.
  const bool names_given = !output_option.empty() || !file_prefix_option.empty() || yacc_flag;
  const bool header_named = !defines_option.empty() || !file_prefix_option.empty() || yacc_flag;
  if (!names_given) {
    if (!scan.output.empty()) output_option = scan.output;
    if (!scan.file_prefix.empty()) file_prefix_option = scan.file_prefix;
  }
  if (scan.header) {
    defines_flag = 1;
    // A name the command line gives the header (-H, --defines=file, or
    // the pattern of -b and -y) wins.
    if (!header_named && !scan.header_name.empty())
      defines_option = scan.header_name;
  }
  if (symbol_prefix_option.empty() && !scan.name_prefix.empty())
    symbol_prefix_option = scan.name_prefix;
}
