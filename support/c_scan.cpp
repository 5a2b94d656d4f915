// A scan of C text at file scope: see c_scan.h.
//
// The text is read once, a byte at a time, through tables of byte
// classes. At file scope it is cut into tokens, since there the names and
// what follows them matter; the body of a function or an initializer
// (everything between a '{' that opens a scope and its '}') is only
// passed over, watching for what can hide a brace (comments, string and
// character constants) and for directives.
#include "support/c_scan.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Flags of the bytes that make up names and numbers.
enum : std::uint8_t {
  IDENTIFIER_START = 1,  // a letter or '_'
  IDENTIFIER_PART = 2,   // a letter, a digit or '_'
  DIGIT = 4,
};

// Classes of the bytes of a body that is passed over. Blanks are ordinary
// there: the start of a line is kept track of at the bytes that are not.
enum body_class : std::uint8_t {
  ORDINARY,
  NEWLINE,
  SLASH,        // may open a comment
  QUOTE,        // '"' or '\''
  BACKSLASH,    // may continue the line
  HASH,         // opens a directive at the start of a line
  OPEN_BRACE,
  CLOSE_BRACE,
  NUL,          // the end of the text, or a NUL byte in it
};

// Classes of the byte a token (or what comes between tokens) begins with.
enum token_start : std::uint8_t {
  START_PUNCTUATOR,
  START_IDENTIFIER,
  START_NUMBER,
  START_BLANK,
  START_NEWLINE,
  START_SLASH,
  START_BACKSLASH,
  START_QUOTE,
  START_DOT,
  START_DASH,
  START_HASH,
  START_NUL,
};

struct scan_tables {
  std::uint8_t flags[256] = {};
  bool blank[256] = {};
  body_class body[256] = {};
  token_start starts[256] = {};
  // Bytes that stop the scan of a string or character constant, and of a
  // line comment.
  bool quoted_stop[256] = {};
  bool line_comment_stop[256] = {};

  constexpr scan_tables() {
    auto index = [](char c) { return static_cast<unsigned char>(c); };
    for (int c = 'a'; c <= 'z'; ++c)
      flags[c] = flags[c - 'a' + 'A'] = IDENTIFIER_START | IDENTIFIER_PART;
    flags[index('_')] = IDENTIFIER_START | IDENTIFIER_PART;
    for (int c = '0'; c <= '9'; ++c) flags[c] = IDENTIFIER_PART | DIGIT;
    for (const char c : {' ', '\t', '\r', '\f', '\v'}) blank[index(c)] = true;

    body[index('\n')] = NEWLINE;
    body[index('/')] = SLASH;
    body[index('"')] = body[index('\'')] = QUOTE;
    body[index('\\')] = BACKSLASH;
    body[index('#')] = HASH;
    body[index('{')] = OPEN_BRACE;
    body[index('}')] = CLOSE_BRACE;
    body[0] = NUL;

    for (int c = 0; c < 256; ++c) {
      if (flags[c] & IDENTIFIER_START)
        starts[c] = START_IDENTIFIER;
      else if (flags[c] & DIGIT)
        starts[c] = START_NUMBER;
      else if (blank[c])
        starts[c] = START_BLANK;
    }
    starts[index('\n')] = START_NEWLINE;
    starts[index('/')] = START_SLASH;
    starts[index('\\')] = START_BACKSLASH;
    starts[index('"')] = starts[index('\'')] = START_QUOTE;
    starts[index('.')] = START_DOT;
    starts[index('-')] = START_DASH;
    starts[index('#')] = START_HASH;
    starts[0] = START_NUL;

    for (const char c : {'"', '\'', '\\', '\n', '\0'}) quoted_stop[index(c)] = true;
    for (const char c : {'\\', '\n', '\0'}) line_comment_stop[index(c)] = true;
  }
};

constexpr scan_tables tables;

inline unsigned char byte_at(const char *at) { return static_cast<unsigned char>(*at); }
inline bool is_identifier_part(const char *at) { return tables.flags[byte_at(at)] & IDENTIFIER_PART; }

enum token_kind : std::uint8_t {
  TOKEN_END,
  TOKEN_IDENTIFIER,
  TOKEN_STRING,
  TOKEN_NUMBER,
  TOKEN_PUNCTUATOR
};

// A token as a piece of the text: identifiers and punctuators are read
// through it, the other kinds only by kind.
struct c_token {
  const char *start = nullptr;
  std::size_t length = 0;
  token_kind kind = TOKEN_END;
  // A '{' that opens a scope (not the one of `extern "C" {`).
  bool opens_scope = false;

  template <std::size_t N>
  bool is(const char (&word)[N]) const {
    return length == N - 1 && std::memcmp(start, word, N - 1) == 0;
  }
  // The character of a one-character punctuator, else 0.
  char single() const { return kind == TOKEN_PUNCTUATOR && length == 1 ? *start : '\0'; }
  std::string text() const { return std::string(start, length); }
};

// The loops over bytes work on a pointer of their own: a position held in
// the scan's state would be written back at every byte, since the bytes
// read could (as far as the compiler knows) be that very position.

// Past the bytes that can continue a name.
const char *past_identifier(const char *at) {
  while (is_identifier_part(at)) ++at;
  return at;
}

// Past bytes that mean nothing in a body, four at a time. The text ends in
// a NUL byte, which stops the loop before it can pass the end.
const char *past_ordinary(const char *at) {
  const auto &body = tables.body;
  for (;;) {
    if (body[byte_at(at)] != ORDINARY) return at;
    if (body[byte_at(at + 1)] != ORDINARY) return at + 1;
    if (body[byte_at(at + 2)] != ORDINARY) return at + 2;
    if (body[byte_at(at + 3)] != ORDINARY) return at + 3;
    at += 4;
  }
}

// From "/*": past the end of the comment, or to the end of the text.
const char *past_block_comment(const char *at, const char *end) {
  at += 2;
  for (;;) {
    const void *star = std::memchr(at, '*', static_cast<std::size_t>(end - at));
    if (!star) return end;
    at = static_cast<const char *>(star) + 1;
    if (*at == '/') return at + 1;
  }
}

// From "//": up to the newline that ends it (a backslash before the
// newline continues the comment), or to the end of the text.
const char *to_end_of_line_comment(const char *at, const char *end) {
  at += 2;
  for (;;) {
    while (!tables.line_comment_stop[byte_at(at)]) ++at;
    if (*at == '\n' || at >= end) return at;
    at += (*at == '\\' && at[1] == '\n') ? 2 : 1;
  }
}

// From the opening quote of a string or character constant: past the
// closing one, or up to the end of the line or of the text.
const char *past_quoted(const char *at, const char *end) {
  const char quote = *at++;
  for (;;) {
    while (!tables.quoted_stop[byte_at(at)]) ++at;
    char c = *at;
    if (c == quote) return at + 1;
    if (c == '\n' || at >= end) return at;
    if (c == '\\')
      at = at + 1 < end ? at + 2 : end;
    else
      ++at;  // the other quote, or a NUL byte in the text
  }
}

// The rest of a preprocessing number after its first byte: digits,
// letters, '.', and a sign after an exponent letter.
const char *past_number(const char *at) {
  for (;;) {
    char d = *at;
    char before = at[-1];
    if ((d == '+' || d == '-') &&
        (before == 'e' || before == 'E' || before == 'p' || before == 'P'))
      ++at;
    else if (is_identifier_part(at) || d == '.')
      ++at;
    else
      return at;
  }
}

// The length of a backslash-newline (also with "\r\n") at `at`, or 0.
std::size_t continuation_length(const char *at) {
  if (at[1] == '\n') return 2;
  if (at[1] == '\r' && at[2] == '\n') return 3;
  return 0;
}

// Only the parser's own names are kept: those that begin with "yy" or
// "YY". A trailing text of many functions then costs no set of them.
void record(std::set<std::string> &found, const c_token &name) {
  if (name.length >= 2 && ((name.start[0] == 'y' && name.start[1] == 'y') ||
                           (name.start[0] == 'Y' && name.start[1] == 'Y')))
    found.insert(name.text());
}

// The scan's whole working state: the position in the text (which ends in
// a NUL byte at `end`, so that a look a byte or two ahead never leaves
// it), whether the scan is at the start of a line (where '#' opens a
// directive), the open `extern "C" {` blocks, and the names found.
struct file_scope_scan {
  const char *at;
  const char *end;
  file_scope_names &names;
  bool line_start = true;
  int linkage_blocks = 0;

  file_scope_scan(const char *text, std::size_t size, file_scope_names &found)
      : at(text), end(text + size), names(found) {}

  void skip_block_comment() { at = past_block_comment(at, end); }
  void skip_line_comment() { at = to_end_of_line_comment(at, end); }
  void skip_quoted() { at = past_quoted(at, end); }

  c_token make_token(const char *start, token_kind kind) {
    c_token token;
    token.start = start;
    token.length = static_cast<std::size_t>(at - start);
    token.kind = kind;
    line_start = false;
    return token;
  }

  // The next token, passing over blanks, newlines, comments and
  // backslash-newlines. Inside a directive a newline ends the directive
  // (an end token, the newline left in place); at file scope a '#' at the
  // start of a line begins a directive, which is read and passed over.
  template <bool in_directive>
  c_token next() {
    const char *p = at;
    for (;;) {
      const char *start = p;
      token_kind kind = TOKEN_PUNCTUATOR;
      switch (tables.starts[byte_at(p)]) {
        case START_BLANK:
          do ++p;
          while (tables.blank[byte_at(p)]);
          continue;
        case START_NEWLINE:
          if (in_directive) {
            at = p;
            return c_token();
          }
          line_start = true;
          ++p;
          continue;
        case START_BACKSLASH:
          if (std::size_t length = continuation_length(p)) {
            p += length;
            continue;
          }
          ++p;
          break;
        case START_SLASH:
          if (p[1] == '*') {
            p = past_block_comment(p, end);
            continue;
          }
          if (p[1] == '/') {
            p = to_end_of_line_comment(p, end);
            continue;
          }
          ++p;
          break;
        case START_HASH:
          ++p;
          if (!in_directive && line_start) {
            at = p;
            directive();
            p = at;
            continue;
          }
          break;
        case START_NUL:
          if (p >= end) {
            at = p;
            return c_token();
          }
          ++p;
          break;
        case START_IDENTIFIER:
          p = past_identifier(p + 1);
          // A prefix of a string or character constant: L"", u8'', ...
          if (*p == '"' || *p == '\'') {
            p = past_quoted(p, end);
            kind = TOKEN_STRING;
          } else {
            kind = TOKEN_IDENTIFIER;
          }
          break;
        case START_NUMBER:
          p = past_number(p + 1);
          kind = TOKEN_NUMBER;
          break;
        case START_DOT:
          ++p;
          if (tables.flags[byte_at(p)] & DIGIT) {
            p = past_number(p);
            kind = TOKEN_NUMBER;
          }
          break;
        case START_QUOTE:
          p = past_quoted(p, end);
          kind = TOKEN_STRING;
          break;
        case START_DASH:
          ++p;
          if (*p == '>') ++p;
          break;
        case START_PUNCTUATOR:
          ++p;
          break;
      }
      at = p;
      return make_token(start, kind);
    }
  }

  void skip_ordinary() { at = past_ordinary(at); }

  // A directive, after its '#': a function-like macro definition ("#define
  // name(" with no blank before the parenthesis) declares its name, and
  // #include "name" names a header; the rest of the directive is skipped.
  void directive() {
    c_token keyword = next<true>();
    if (keyword.is("define")) {
      c_token macro = next<true>();
      if (macro.kind == TOKEN_IDENTIFIER && *at == '(') record(names.functions, macro);
    } else if (keyword.is("include")) {
      c_token header = next<true>();
      if (header.kind == TOKEN_STRING && header.length >= 2 && header.start[0] == '"' &&
          header.start[header.length - 1] == '"')
        names.includes.emplace_back(header.start + 1, header.length - 2);
    }
    skip_directive_rest();
  }

  // The rest of a directive, up to the newline that ends it: what its
  // tokens would pass over, without making them.
  void skip_directive_rest() {
    for (;;) {
      skip_ordinary();
      switch (tables.body[byte_at(at)]) {
        case NEWLINE:
          return;
        case SLASH:
          if (at[1] == '*')
            skip_block_comment();
          else if (at[1] == '/')
            skip_line_comment();
          else
            ++at;
          break;
        case QUOTE:
          skip_quoted();
          break;
        case BACKSLASH: {
          std::size_t length = continuation_length(at);
          at += length ? length : 1;
          break;
        }
        case NUL:
          if (at >= end) return;
          ++at;
          break;
        default:  // '#' and the braces mean nothing here
          ++at;
          break;
      }
    }
  }

  // The next token at file scope, outside directives; braces are kept
  // track of here.
  c_token next_file_token(const c_token &before_previous, const c_token &previous) {
    c_token token = next<false>();
    char brace = token.single();
    if (brace == '{') {
      bool linkage = previous.kind == TOKEN_STRING && before_previous.is("extern");
      token.opens_scope = !linkage;
      if (linkage) ++linkage_blocks;
    } else if (brace == '}' && linkage_blocks > 0) {
      --linkage_blocks;
    }
    return token;
  }

  // In a body at the start of a line, after what keeps it so (a newline,
  // a comment, a backslash-newline): blanks keep it too; an ordinary byte
  // ends it, and any other byte is left to the body's switch.
  void after_line_start() {
    const char *here = at;
    while (tables.blank[byte_at(here)]) ++here;
    at = here;
    if (tables.body[byte_at(at)] == ORDINARY) line_start = false;
  }

  // After a '{' that opens a scope: passes over the body to its '}' and
  // returns that as a token, or an end token when the text ends first.
  // Inside, only what can hide a brace counts, and directives, which are
  // read as anywhere else.
  c_token skip_body() {
    int nesting = 1;
    if (line_start) after_line_start();
    for (;;) {
      skip_ordinary();
      switch (tables.body[byte_at(at)]) {
        case ORDINARY:
          break;
        case NEWLINE:
          line_start = true;
          ++at;
          after_line_start();
          break;
        case SLASH:
          if (at[1] == '*') {
            skip_block_comment();
            if (line_start) after_line_start();
          } else if (at[1] == '/') {
            skip_line_comment();
          } else {
            line_start = false;
            ++at;
          }
          break;
        case QUOTE:
          line_start = false;
          skip_quoted();
          break;
        case BACKSLASH:
          if (std::size_t length = continuation_length(at)) {
            at += length;
            if (line_start) after_line_start();
          } else {
            line_start = false;
            ++at;
          }
          break;
        case HASH:
          ++at;
          if (line_start) directive();
          break;
        case OPEN_BRACE:
          line_start = false;
          ++nesting;
          ++at;
          break;
        case CLOSE_BRACE:
          line_start = false;
          if (--nesting == 0) {
            ++at;
            c_token brace;
            brace.start = at - 1;
            brace.length = 1;
            brace.kind = TOKEN_PUNCTUATOR;
            return brace;
          }
          ++at;
          break;
        case NUL:
          if (at >= end) return c_token();
          line_start = false;
          ++at;
          break;
      }
    }
  }

  void run() {
    c_token before_previous, previous;
    c_token token = next_file_token(before_previous, previous);
    if (token.opens_scope) {
      previous = token;
      token = skip_body();
    }
    bool in_typedef = false;
    int parentheses = 0;
    while (token.kind != TOKEN_END) {
      c_token following = next_file_token(previous, token);
      if (token.kind == TOKEN_IDENTIFIER) {
        if (parentheses == 0 && token.is("typedef")) in_typedef = true;
        char after = following.single();
        if ((after == '(' || after == ')') && !previous.is(".") && !previous.is("->"))
          record(names.functions, token);
        // The name a typedef declares stands before ';', ',', '[' or ')'.
        if (in_typedef && (after == ';' || after == ',' || after == '[' || after == ')'))
          record(names.typedefs, token);
      } else {
        // A typedef ends at its ';'; the '}' of a structure's body in it
        // does not end it.
        switch (token.single()) {
          case '(':
            ++parentheses;
            break;
          case ')':
            if (parentheses > 0) --parentheses;
            break;
          case ';':
            in_typedef = false;
            parentheses = 0;
            break;
          case '}':
            parentheses = 0;
            break;
          default:
            break;
        }
      }
      before_previous = previous;
      previous = token;
      token = following;
      if (token.opens_scope) {
        // Nothing inside the braces is at file scope; their '}' is.
        before_previous = previous;
        previous = token;
        token = skip_body();
      }
    }
  }
};

}  // namespace

void scan_file_scope(const char *text, std::size_t size, file_scope_names &names) {
  // The scan looks a byte or two past its position without checking; a
  // copy ending in NUL makes that safe for any text.
  std::string terminated(text, size);
  scan_file_scope(terminated, names);
}

void scan_file_scope(const std::string &text, file_scope_names &names) {
  // A string ends in NUL already.
  file_scope_scan scan(text.c_str(), text.size(), names);
  scan.run();
}

bool can_begin_c_name(const std::string &prefix) {
  if (prefix.empty() || std::isdigit(static_cast<unsigned char>(prefix[0]))) return false;
  for (char c : prefix)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}
