// A scan of C text token by token at file scope: see c_scan.h.
#include "support/c_scan.h"

#include <cstring>
#include <vector>

namespace {

bool is_identifier_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_identifier_char(char c) { return is_identifier_start(c) || (c >= '0' && c <= '9'); }

enum token_kind { TOKEN_END, TOKEN_IDENTIFIER, TOKEN_STRING, TOKEN_NUMBER, TOKEN_PUNCTUATOR };

struct c_token {
  token_kind kind = TOKEN_END;
  std::string text;  // identifiers and punctuators only
};

// The scan's whole working state: the position in the text, whether it is
// at the start of a line (where '#' opens a directive), the brace stack
// (true for a brace that opens a scope) and the tokens met so far at file
// scope that the questions need.
struct file_scope_scan {
  const std::string &text;
  const char *name;
  std::size_t at = 0;
  bool line_start = true;
  std::vector<bool> braces;
  int depth = 0;
  bool function_macro = false;

  file_scope_scan(const std::string &t, const char *n) : text(t), name(n) {}

  char peek(std::size_t ahead = 0) const {
    return at + ahead < text.size() ? text[at + ahead] : '\0';
  }

  // Skips blanks, newlines, comments and backslash-newlines; inside a
  // directive a newline ends the skip.
  void skip_space(bool in_directive) {
    while (at < text.size()) {
      char c = text[at];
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
        std::size_t end = text.find("*/", at + 2);
        at = end == std::string::npos ? text.size() : end + 2;
      } else if (c == '/' && peek(1) == '/') {
        while (at < text.size() && text[at] != '\n') {
          if (text[at] == '\\' && peek(1) == '\n') ++at;
          ++at;
        }
      } else {
        return;
      }
    }
  }

  void skip_quoted(char quote) {
    ++at;
    while (at < text.size() && text[at] != quote && text[at] != '\n') {
      if (text[at] == '\\') ++at;
      ++at;
    }
    if (at < text.size() && text[at] == quote) ++at;
  }

  c_token next(bool in_directive) {
    skip_space(in_directive);
    c_token token;
    if (at >= text.size() || (in_directive && text[at] == '\n')) return token;
    char c = text[at];
    if (is_identifier_start(c)) {
      std::size_t start = at;
      while (at < text.size() && is_identifier_char(text[at])) ++at;
      // A prefix of a string or character constant: L"", u8'', ...
      if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
        skip_quoted(text[at]);
        token.kind = TOKEN_STRING;
        return token;
      }
      token.kind = TOKEN_IDENTIFIER;
      token.text = text.substr(start, at - start);
    } else if ((c >= '0' && c <= '9') || (c == '.' && peek(1) >= '0' && peek(1) <= '9')) {
      // A preprocessing number: digits, letters, '.', and a sign after an
      // exponent letter.
      ++at;
      while (at < text.size()) {
        char d = text[at];
        if ((d == '+' || d == '-') && std::strchr("eEpP", text[at - 1])) {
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
      token.text.assign(1, c);
      if (c == '-' && peek() == '>') token.text += text[at++];
    }
    return token;
  }

  // A directive, after its '#': notes a function-like macro definition of
  // the name ("#define name(" with no blank before the parenthesis) and
  // skips the rest of the directive.
  void directive() {
    c_token keyword = next(true);
    if (keyword.kind == TOKEN_IDENTIFIER && keyword.text == "define") {
      c_token macro = next(true);
      if (macro.kind == TOKEN_IDENTIFIER && macro.text == name && peek() == '(')
        function_macro = true;
    }
    while (next(true).kind != TOKEN_END) {
    }
  }

  // The next token outside directives; braces are counted here.
  c_token next_file_token(const c_token &before_previous, const c_token &previous) {
    for (;;) {
      skip_space(false);
      if (at < text.size() && text[at] == '#' && line_start) {
        ++at;
        directive();
        continue;
      }
      line_start = false;
      c_token token = next(false);
      if (token.kind == TOKEN_PUNCTUATOR && token.text == "{") {
        bool linkage = previous.kind == TOKEN_STRING && before_previous.kind == TOKEN_IDENTIFIER &&
                       before_previous.text == "extern" && depth == 0;
        braces.push_back(!linkage);
        if (!linkage) ++depth;
      } else if (token.kind == TOKEN_PUNCTUATOR && token.text == "}") {
        if (!braces.empty()) {
          if (braces.back()) --depth;
          braces.pop_back();
        }
      }
      return token;
    }
  }

  // Runs over the whole text; `wanted` decides, for each occurrence of the
  // name at file scope, with the token after it and whether the current
  // declaration began with typedef.
  template <class Decide>
  bool find(Decide wanted) {
    c_token before_previous, previous;
    c_token token = next_file_token(before_previous, previous);
    bool in_typedef = false;
    int parentheses = 0;
    while (token.kind != TOKEN_END) {
      int depth_here = depth;
      c_token following = next_file_token(previous, token);
      if (depth_here == 0 && token.kind == TOKEN_IDENTIFIER) {
        if (token.text == "typedef" && parentheses == 0) in_typedef = true;
        if (token.text == name && !(previous.kind == TOKEN_PUNCTUATOR &&
                                    (previous.text == "." || previous.text == "->")))
          if (wanted(following, in_typedef)) return true;
      } else if (depth_here == 0 && token.kind == TOKEN_PUNCTUATOR) {
        const std::string &p = token.text;
        if (p == "(") ++parentheses;
        if (p == ")" && parentheses > 0) --parentheses;
        // A typedef ends at its ';'; the '}' of a structure's body in it
        // does not end it.
        if (p == ";") in_typedef = false;
        if (p == ";" || p == "}") parentheses = 0;
      }
      before_previous = previous;
      previous = token;
      token = following;
    }
    return false;
  }
};

bool is_punctuator(const c_token &token, const char *which) {
  return token.kind == TOKEN_PUNCTUATOR && token.text == which;
}

}  // namespace

bool declares_function(const std::string &text, const char *name) {
  file_scope_scan scan(text, name);
  bool found = scan.find([](const c_token &following, bool) {
    return is_punctuator(following, "(") || is_punctuator(following, ")");
  });
  return found || scan.function_macro;
}

bool declares_typedef(const std::string &text, const char *name) {
  file_scope_scan scan(text, name);
  return scan.find([](const c_token &following, bool in_typedef) {
    return in_typedef && (is_punctuator(following, ";") || is_punctuator(following, ",") ||
                          is_punctuator(following, "[") || is_punctuator(following, ")"));
  });
}
