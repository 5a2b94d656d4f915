// The scan for macro names in C text.
#include "support/macro_scan.h"

#include <cstring>

namespace {

// Looks for a few names as whole identifiers in one forward pass over a C text. A substring search
// first rules out texts that hold none of them; otherwise scanner::run() picks a helper by the
// character at `at`, and the helper moves `at` past what it consumed. line_start and after_define
// carry context from one token to the next.
bool is_identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

struct scanner {
  const char *text;
  std::size_t size;
  const char *const *names;
  int count;
  macro_mentions &found;
  std::size_t at = 0;
  bool line_start = true;  // only blanks since the last newline
  bool after_define = false;  // the identifier follows "#define"

  int index_of(std::size_t start, std::size_t length) const {
    // Most identifiers differ from every name in their first character.
    bool first_matches = false;
    for (int k = 0; k < count && !first_matches; ++k) first_matches = names[k][0] == text[start];
    if (!first_matches) return -1;
    // Lengths must agree, so a name that is only a prefix of the identifier does not match; among
    // duplicate names the lowest index wins.
    for (int k = 0; k < count; ++k)
      if (std::strlen(names[k]) == length && std::memcmp(names[k], text + start, length) == 0) return k;
    return -1;
  }

  void skip_quoted(char quote) {
    // A backslash takes the next character with it, so \" does not end the constant; `at` may pass
    // size, which ends run()'s loop.
    for (++at; at < size && text[at] != quote && text[at] != '\n'; ++at)
      if (text[at] == '\\') ++at;
    ++at;
  }

  void skip_comment() {
    if (text[at + 1] == '*') {
      const char *end = nullptr;
      for (std::size_t k = at + 2; k + 1 < size; ++k)
        if (text[k] == '*' && text[k + 1] == '/') {
          end = text + k + 2;
          break;
        }
      at = end ? std::size_t(end - text) : size;
    } else {
      while (at < size && text[at] != '\n') ++at;
    }
  }

  // A preprocessor line's '#': notes whether "define" follows.
  void directive() {
    ++at;
    while (at < size && (text[at] == ' ' || text[at] == '\t')) ++at;
    // For another directive, such as #ifdef, `at` stays on its word, which identifier() then
    // reads.
    after_define = size - at >= 6 && std::memcmp(text + at, "define", 6) == 0 &&
                   (size - at == 6 || !is_identifier_char(text[at + 6]));
    if (after_define) at += 6;
  }

  void identifier() {
    std::size_t start = at;
    while (at < size && is_identifier_char(text[at])) ++at;
    int k = index_of(start, at - start);
    if (k >= 0) {
      found.mentioned |= 1u << k;
      if (after_define) found.defined |= 1u << k;
    }
    // Only the first identifier is defined: "#define A B" mentions both but defines A.
    after_define = false;
  }

  void run() {
    while (at < size) {
      char c = text[at];
      if (c == '\n') {
        line_start = true;
        after_define = false;
        ++at;
        continue;
      }
      if (c == ' ' || c == '\t') {
        ++at;
        continue;
      }
      bool was_line_start = line_start;
      line_start = false;
      if (c == '#' && was_line_start) {
        directive();
      } else if (c == '"' || c == '\'') {
        skip_quoted(c);
      } else if (c == '/' && at + 1 < size && (text[at + 1] == '*' || text[at + 1] == '/')) {
        skip_comment();
      } else if (is_identifier_char(c)) {
        identifier();
      } else {
        after_define = false;
        ++at;
      }
    }
  }
};

}  // namespace

void scan_macro_mentions(const char *text, std::size_t size, const char *const *names, int count,
                         macro_mentions &found) {
  // Most texts hold none of the names at all: a plain search says so
  // faster than the scan.
  bool any = false;
  // A hit may lie in a comment or a longer identifier, so only a miss settles the matter.
  for (int k = 0; k < count && !any; ++k) any = memmem(text, size, names[k], std::strlen(names[k])) != nullptr;
  if (!any) return;
  scanner{text, size, names, count, found}.run();
}
