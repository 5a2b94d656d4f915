// A scan of C text token by token at file scope: see c_scan.h.
#include "support/c_scan.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

bool is_identifier_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_identifier_char(char c) { return is_identifier_start(c) || (c >= '0' && c <= '9'); }

enum token_kind { TOKEN_END, TOKEN_IDENTIFIER, TOKEN_STRING, TOKEN_NUMBER, TOKEN_PUNCTUATOR };

// A token as a piece of the text: identifiers and punctuators are read
// through it, the other kinds only by kind.
struct c_token {
  token_kind kind = TOKEN_END;
  const char *start = nullptr;
  std::size_t length = 0;

  bool is(const char *word) const {
    return kind != TOKEN_END && *start == *word && std::strlen(word) == length &&
           std::memcmp(start, word, length) == 0;
  }
  bool is_punctuator(char c) const { return kind == TOKEN_PUNCTUATOR && length == 1 && *start == c; }
  std::string text() const { return std::string(start, length); }
};

// Only the parser's own names are kept: those that begin with "yy" or
// "YY". A trailing text of many functions then costs no set of them.
void record(std::set<std::string> &found, const c_token &name) {
  if (name.length >= 2 && ((name.start[0] == 'y' && name.start[1] == 'y') ||
                           (name.start[0] == 'Y' && name.start[1] == 'Y')))
    found.insert(name.text());
}

// The scan's whole working state: the position in the text, whether it is
// at the start of a line (where '#' opens a directive), the brace stack
// (true for a brace that opens a scope) and the names found.
struct file_scope_scan {
  const char *at;
  const char *end;
  file_scope_names &names;
  bool line_start = true;
  std::vector<bool> braces;
  int depth = 0;

  file_scope_scan(const char *text, std::size_t size, file_scope_names &found)
      : at(text), end(text + size), names(found) {}

  char peek(std::size_t ahead = 0) const { return at + ahead < end ? at[ahead] : '\0'; }

  // Skips blanks, newlines, comments and backslash-newlines; inside a
  // directive a newline ends the skip.
  void skip_space(bool in_directive) {
    while (at < end) {
      char c = *at;
      if (c == '\n') {
        if (in_directive) return;
        line_start = true;
        ++at;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++at;
      } else if (c == '\\' && peek(1) == '\n') {
        at += 2;
      } else if (c == '\\' && peek(1) == '\r' && peek(2) == '\n') {
        at += 3;
      } else if (c == '/' && peek(1) == '*') {
        at += 2;
        while (at < end && !(*at == '*' && peek(1) == '/')) ++at;
        at = at < end ? at + 2 : end;
      } else if (c == '/' && peek(1) == '/') {
        while (at < end && *at != '\n') {
          if (*at == '\\' && peek(1) == '\n') ++at;
          ++at;
        }
      } else {
        return;
      }
    }
  }

  void skip_quoted(char quote) {
    ++at;
    while (at < end && *at != quote && *at != '\n') {
      if (*at == '\\') ++at;
      ++at;
    }
    if (at < end && *at == quote) ++at;
    if (at > end) at = end;
  }

  c_token next(bool in_directive) {
    skip_space(in_directive);
    c_token token;
    if (at >= end || (in_directive && *at == '\n')) return token;
    token.start = at;
    char c = *at;
    if (is_identifier_start(c)) {
      while (at < end && is_identifier_char(*at)) ++at;
      // A prefix of a string or character constant: L"", u8'', ...
      if (at < end && (*at == '"' || *at == '\'')) {
        skip_quoted(*at);
        token.kind = TOKEN_STRING;
      } else {
        token.kind = TOKEN_IDENTIFIER;
      }
    } else if ((c >= '0' && c <= '9') || (c == '.' && peek(1) >= '0' && peek(1) <= '9')) {
      // A preprocessing number: digits, letters, '.', and a sign after an
      // exponent letter.
      ++at;
      while (at < end) {
        char d = *at;
        if ((d == '+' || d == '-') && std::strchr("eEpP", at[-1])) {
          ++at;
        } else if (is_identifier_char(d) || d == '.') {
          ++at;
        } else {
          break;
        }
      }
      token.kind = TOKEN_NUMBER;
    } else if (c == '"' || c == '\'') {
      skip_quoted(c);
      token.kind = TOKEN_STRING;
    } else {
      ++at;
      token.kind = TOKEN_PUNCTUATOR;
      if (c == '-' && peek() == '>') ++at;
    }
    token.length = static_cast<std::size_t>(at - token.start);
    return token;
  }

  // A directive, after its '#': a function-like macro definition ("#define
  // name(" with no blank before the parenthesis) declares its name, and
  // #include "name" names a header; the rest of the directive is skipped.
  void directive() {
    c_token keyword = next(true);
    if (keyword.is("define")) {
      c_token macro = next(true);
      if (macro.kind == TOKEN_IDENTIFIER && peek() == '(') record(names.functions, macro);
    } else if (keyword.is("include")) {
      c_token header = next(true);
      if (header.kind == TOKEN_STRING && header.length >= 2 && header.start[0] == '"' &&
          header.start[header.length - 1] == '"')
        names.includes.emplace_back(header.start + 1, header.length - 2);
    }
    while (next(true).kind != TOKEN_END) {
    }
  }

  // The next token outside directives; braces are counted here.
  c_token next_file_token(const c_token &before_previous, const c_token &previous) {
    for (;;) {
      skip_space(false);
      if (at < end && *at == '#' && line_start) {
        ++at;
        directive();
        continue;
      }
      line_start = false;
      c_token token = next(false);
      if (token.is_punctuator('{')) {
        bool linkage = depth == 0 && previous.kind == TOKEN_STRING && before_previous.is("extern");
        braces.push_back(!linkage);
        if (!linkage) ++depth;
      } else if (token.is_punctuator('}')) {
        if (!braces.empty()) {
          if (braces.back()) --depth;
          braces.pop_back();
        }
      }
      return token;
    }
  }

  void run() {
    c_token before_previous, previous;
    c_token token = next_file_token(before_previous, previous);
    bool in_typedef = false;
    int parentheses = 0;
    while (token.kind != TOKEN_END) {
      int depth_here = depth;
      c_token following = next_file_token(previous, token);
      if (depth_here == 0 && token.kind == TOKEN_IDENTIFIER) {
        if (token.is("typedef") && parentheses == 0) in_typedef = true;
        bool member = previous.is(".") || previous.is("->");
        if (!member && (following.is_punctuator('(') || following.is_punctuator(')')))
          record(names.functions, token);
        // The name a typedef declares stands before ';', ',', '[' or ')'.
        if (in_typedef && (following.is_punctuator(';') || following.is_punctuator(',') ||
                           following.is_punctuator('[') || following.is_punctuator(')')))
          record(names.typedefs, token);
      } else if (depth_here == 0 && token.kind == TOKEN_PUNCTUATOR) {
        // A typedef ends at its ';'; the '}' of a structure's body in it
        // does not end it.
        if (token.is_punctuator('(')) ++parentheses;
        if (token.is_punctuator(')') && parentheses > 0) --parentheses;
        if (token.is_punctuator(';')) in_typedef = false;
        if (token.is_punctuator(';') || token.is_punctuator('}')) parentheses = 0;
      }
      before_previous = previous;
      previous = token;
      token = following;
    }
  }
};

}  // namespace

void scan_file_scope(const char *text, std::size_t size, file_scope_names &names) {
  file_scope_scan scan(text, size, names);
  scan.run();
}

bool can_begin_c_name(const std::string &prefix) {
  if (prefix.empty() || std::isdigit(static_cast<unsigned char>(prefix[0]))) return false;
  for (char c : prefix)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}
