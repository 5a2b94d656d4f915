// The grammar lexer: cuts the declarations and rules sections into tokens.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "reader/reader_internal.h"
#include "support/diagnostics.h"

// Cuts the grammar file into tokens for the declarations and rules readers. next_token returns a
// LEX_ kind and leaves the details in shared globals such as lexeme_text, lexeme_symbol and
// number_text, which later tokens overwrite, so a caller has to use or copy them before reading
// on. It skips blanks and comments, picks a reader by the first character, and resolves names and
// most literals to symbol entries at once. init_lexer must run before the first token, and
// current_line is advanced wherever a skipped blank or comment holds a newline.
int pending_chars[3];
int pending_count;

std::string lexeme_text;
symbol_entry *lexeme_symbol;
int lexeme_number;
std::string number_text;
// Set by declare_symbols during %token: a string then comes back as LEX_STRING with no symbol, so
// the declaration can choose between an alias and a token of its own.
bool keep_literal_strings;
// Set by read_literal_string for string_literal_symbol: "a" gives 97, a longer string gives -1.
int literal_code;

namespace {
// -1 means nothing is pushed back. There is one slot, so a second push replaces the first.
int pushed_kind = -1;
symbol_entry *pushed_symbol;

// Values beyond this are held at it: far above any 16-bit number, and
// small enough that the next step of the accumulation cannot overflow.
constexpr int NUMBER_CEILING = INT_MAX / 10 - 9;

int accumulate_digit(int value, int c) {
  // The test comes before the multiplication: 214748354 with digit 9 still gives 2147483549, which
  // fits an int, and one more digit settles at the ceiling, 214748355.
  if (value >= NUMBER_CEILING) return NUMBER_CEILING;
  return value * 10 + (c - '0');
}

// The code of one character of a literal, after its first character c
// has been read; the character after it is left in c.
int read_literal_code(int &c) {
  int code;
  if (c == '\\') {
    c = read_char();
    if (c >= '0' && c <= '7') {
      int value = 0;
      while (c >= '0' && c <= '7') {
        // Octal escapes may have any number of digits. Growth stops at 262144, so a long run
        // cannot overflow and still fails the range test below.
        if (value < 01000000) value = value * 8 + (c - '0');
        c = read_char();
      }
      if (value >= 128) fatal_format("malformatted literal token '\\%03o'", value);
      // The digit loop has already read the following character, so this returns without the read
      // that the other paths need.
      return value;
    }
    switch (c) {
      case 't': code = '\t'; break;
      case 'n': code = '\n'; break;
      case 'r': code = '\r'; break;
      case 'f': code = '\f'; break;
      case 'b': code = '\b'; break;
      case '\\': code = '\\'; break;
      case '\'': code = '\''; break;
      case '"': code = '"'; break;
      default: fatal_format("invalid literal token '\\%c'", c);
    }
  } else {
    code = c;
  }
  c = read_char();
  return code;
}

// One character of a literal's name, spelled so that every way of writing
// the same character gives the same name. `quote` is the name's own quote.
void append_literal_char(std::string &name, int code, char quote) {
  switch (code) {
    case '\\': name += "\\\\"; return;
    case '\t': name += "\\t"; return;
    case '\n': name += "\\n"; return;
    case '\r': name += "\\r"; return;
    case '\b': name += "\\b"; return;
    case '\f': name += "\\f"; return;
    default: break;
  }
  // Only the name's own quote is escaped: a double quote is plain inside '"' but becomes \" in a
  // double-quoted name.
  if (code == quote) {
    name += '\\';
    name += quote;
  } else if (code >= 32 && code != 127) {
    name += static_cast<char>(code);
  } else {
    char octal[8];
    // Always three digits, so code 1 gives \001 and a digit that follows cannot be taken for part
    // of it.
    std::snprintf(octal, sizeof octal, "\\%03o", code & 0377);
    name += octal;
  }
}

symbol_entry *character_token(int code) {
  user_token_numbers_used = 1;
  std::string name = "'";
  append_literal_char(name, code, '\'');
  name += '\'';
  lexeme_text = name;
  symbol_entry *s = lookup_symbol(name);
  s->kind = SYMBOL_TOKEN;
  if (s->user_number == 0) s->user_number = static_cast<int32_t>(code);
  return s;
}

// The rest of a literal of several characters (or none) after its opening
// quote and `codes` read so far; c is the character after them. Its name
// is the text in double quotes, spelled as append_literal_char spells it.
int read_literal_string(int quote, std::vector<int> codes, int c) {
  // An escaped quote is consumed inside read_literal_code, so only a bare one ends the loop.
  while (c != quote) {
    if (c == '\n' || c == EOF) fatal_error("unterminated string");
    codes.push_back(read_literal_code(c));
  }
  if (codes.empty()) fatal_error("empty string literal");
  std::string name = "\"";
  for (int code : codes) append_literal_char(name, code, '"');
  name += '"';
  lexeme_text = name;
  literal_code = codes.size() == 1 && quote == '"' ? codes[0] : -1;
  if (keep_literal_strings) {
    lexeme_symbol = nullptr;
    return LEX_STRING;
  }
  lexeme_symbol = string_literal_symbol();
  return LEX_IDENTIFIER;
}

}  // namespace

// Aliases come first: once "+" is declared as the alias of a token, it means that token and not
// '+'. Otherwise a one-character string is the same token as the character literal. Needs
// lexeme_text and literal_code still as the string left them.
symbol_entry *string_literal_symbol() {
  symbol_entry *alias = literal_alias(lexeme_text);
  if (alias) return alias;
  if (literal_code >= 0) return character_token(literal_code);
  return literal_token(lexeme_text);
}

namespace {

// Reads a character literal after its opening quote.
int read_literal() {
  int c = read_char();
  int code = read_literal_code(c);
  // No closing quote after one character means a longer literal: 'ab' continues as a string and
  // gets the same name as "ab".
  if (c != '\'') return read_literal_string('\'', {code}, c);
  lexeme_symbol = character_token(code);
  lexeme_text = lexeme_symbol->name;
  return LEX_IDENTIFIER;
}

int read_type_tag() {
  lexeme_text.clear();
  for (;;) {
    int c = read_char();
    if (c == '>') return LEX_TYPE_TAG;
    if (c == '\n' || c == EOF) fatal_error("unterminated type name");
    // Checked before appending, so a name of exactly TYPE_NAME_MAX characters is accepted.
    if (static_cast<int>(lexeme_text.size()) >= TYPE_NAME_MAX)
      fatal_format("type name too long (%d max)", TYPE_NAME_MAX);
    lexeme_text += static_cast<char>(c);
  }
}

struct keyword {
  const char *word;
  int kind;
};
// Keywords are compared after normalize_keyword: lower case, with '-'
// written as '_', so "%PURE-PARSER", "%pure_parser" and "%Pure-Parser"
// are one keyword. A new declaration needs one line here.
const keyword keywords[] = {
    {"token", LEX_KW_TOKEN},       {"term", LEX_KW_TOKEN},
    {"nterm", LEX_KW_NTERM},       {"type", LEX_KW_TYPE},
    {"guard", LEX_KW_GUARD},       {"union", LEX_KW_UNION},
    {"expect", LEX_KW_EXPECT},     {"start", LEX_KW_START},
    {"left", LEX_KW_LEFT},         {"right", LEX_KW_RIGHT},
    {"nonassoc", LEX_KW_NONASSOC}, {"binary", LEX_KW_NONASSOC},
    {"semantic_parser", LEX_KW_SEMANTIC_PARSER},
    {"pure_parser", LEX_KW_PURE_PARSER},
    {"prec", LEX_KW_PREC},
    {"parse_param", LEX_KW_PARSE_PARAM},
    {"lex_param", LEX_KW_LEX_PARAM},
    {"param", LEX_KW_PARAM},
    {"locations", LEX_KW_LOCATIONS},
    {"debug", LEX_KW_DEBUG},
    {"error_verbose", LEX_KW_ERROR_VERBOSE},
    {"token_table", LEX_KW_TOKEN_TABLE},
    {"ident", LEX_KW_IDENT},
    {"expect_rr", LEX_KW_EXPECT_RR},
    {"empty", LEX_KW_EMPTY},
    {"precedence", LEX_KW_PRECEDENCE},
    {"name_prefix", LEX_KW_NAME_PREFIX},
    {"code", LEX_KW_CODE},
    {"define", LEX_KW_DEFINE},
    {"require", LEX_KW_REQUIRE},
    {"output", LEX_KW_OUTPUT},
    {"defines", LEX_KW_DEFINES},
    {"file_prefix", LEX_KW_FILE_PREFIX},
    {"destructor", LEX_KW_DESTRUCTOR},
    {"printer", LEX_KW_PRINTER},
    {"initial_action", LEX_KW_INITIAL_ACTION},
};

// Whether a keyword continues after `word` and a '_': only then does a
// '-' after the word belong to it, so "%token-" still reads as "%token"
// and a '-'.
bool continues_with_hyphen(const std::string &word) {
  const std::string stem = word + '_';
  for (const keyword &k : keywords)
    if (std::strncmp(k.word, stem.c_str(), stem.size()) == 0) return true;
  return false;
}
}  // namespace

void check_grammar_read() {
  if (!std::ferror(grammar_file)) return;
  // Saved before any output, since the calls that follow may change errno.
  int error = errno;
  std::fprintf(stderr, "quarn: %s: %s\n", grammar_path, std::strerror(error ? error : EIO));
  finish(2);
}

void return_pending_chars() {
  while (pending_count) std::ungetc(pending_chars[--pending_count], grammar_file);
}

void init_lexer() {
  pushed_kind = -1;
  pushed_symbol = nullptr;
  pending_count = 0;
  lexeme_text.clear();
  number_text.clear();
  lexeme_symbol = nullptr;
  lexeme_number = 0;
}

// The caller has already consumed the opening slash and star, and written them if it wants them.
// Either output may be null.
void copy_comment(FILE *out, FILE *second, const char *eof_message) {
  int c = read_char();
  for (;;) {
    if (c == EOF) fatal_error(eof_message);
    if (out) putc_unlocked(c, out);
    if (second) putc_unlocked(c, second);
    if (c == '\n') ++current_line;
    if (c == '*') {
      c = read_char();
      if (c == '/') {
        if (out) putc_unlocked(c, out);
        if (second) putc_unlocked(c, second);
        return;
      }
      continue;
    }
    c = read_char();
  }
}

void skip_line_comment(FILE *out) {
  for (;;) {
    int c = read_char();
    if (c == EOF) return;
    if (c == '\n') {
      unread_char(c);
      return;
    }
    if (out) putc_unlocked(c, out);
  }
}

int skip_blanks_and_comments() {
  for (;;) {
    int c = read_char();
    switch (c) {
      case ' ':
      case '\t':
      case '\f':
        break;
      case '\n':
        ++current_line;
        break;
      case '/':
        c = read_char();
        if (c == '/') {
          skip_line_comment(nullptr);
          break;
        }
        if (c != '*') fatal_format("unexpected '/%c' found", c);
        copy_comment(nullptr, nullptr, "unterminated comment");
        break;
      default:
        return c;
    }
  }
}

int keyword_kind(const std::string &word) {
  for (const keyword &k : keywords)
    if (word == k.word) return k.kind;
  return LEX_ILLEGAL;
}

// Saves only the kind and symbol; lexeme_text and the number are not restored if another token is
// read in between.
void push_back_token(int kind) {
  pushed_kind = kind;
  pushed_symbol = lexeme_symbol;
}

int read_percent_keyword() {
  int c = read_char();
  switch (c) {
    case '%': return LEX_SECTION_MARK;
    case '{': return LEX_DEFINITIONS_OPEN;
    case '0': return LEX_KW_TOKEN;
    case '2': return LEX_KW_NONASSOC;
    case '<': return LEX_KW_LEFT;
    case '>': return LEX_KW_RIGHT;
    case '=': return LEX_KW_PREC;
    default: break;
  }
  if (!is_letter(c)) return LEX_ILLEGAL;
  lexeme_text.clear();
  for (;;) {
    while (is_letter(c) || c == '_') {
      if (static_cast<int>(lexeme_text.size()) < LEXEME_CAPACITY)
        lexeme_text += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      c = read_char();
    }
    if (c != '-' || !continues_with_hyphen(lexeme_text)) break;
    int after = read_char();
    if (!is_letter(after)) {
      unread_char(after);
      break;
    }
    lexeme_text += '_';
    c = after;
  }
  unread_char(c);
  return keyword_kind(lexeme_text);
}

int next_token() {
  if (pushed_kind >= 0) {
    lexeme_symbol = pushed_symbol;
    int kind = pushed_kind;
    pushed_kind = -1;
    return kind;
  }
  int c = skip_blanks_and_comments();
  if (c == EOF) return LEX_EOF;

  if (is_letter(c) || c == '_' || c == '.') {
    // Gathered in a plain buffer: identifiers are most of a grammar.
    char name[LEXEME_CAPACITY];
    int length = 0;
    while (is_letter(c) || is_digit(c) || c == '_' || c == '.') {
      // Characters beyond the capacity are read but dropped, so longer names are cut to it.
      if (length < LEXEME_CAPACITY) name[length++] = static_cast<char>(c);
      c = read_char();
    }
    lexeme_text.assign(name, static_cast<std::size_t>(length));
    unread_char(c);
    lexeme_symbol = lookup_symbol(lexeme_text);
    return LEX_IDENTIFIER;
  }

  if (is_digit(c)) {
    lexeme_number = 0;
    number_text.clear();
    while (is_digit(c)) {
      lexeme_number = accumulate_digit(lexeme_number, c);
      // Keeps the digits as written for error messages, because lexeme_number may have been
      // capped.
      if (static_cast<int>(number_text.size()) < LEXEME_CAPACITY) number_text += static_cast<char>(c);
      c = read_char();
    }
    unread_char(c);
    return LEX_NUMBER;
  }

  switch (c) {
    case '\'': return read_literal();
    case '"': return read_literal_string('"', {}, read_char());
    case ',': return LEX_COMMA;
    case ':': return LEX_COLON;
    case ';': return LEX_SEMICOLON;
    case '|': return LEX_BAR;
    case '{': return LEX_BRACE;
    case '=':
      // "= {" counts as a plain "{", even across lines, but a comment between the two is not
      // skipped.
      for (;;) {
        c = read_char();
        if (c == '\n')
          ++current_line;
        else if (c != ' ' && c != '\t')
          break;
      }
      if (c == '{') return LEX_BRACE;
      unread_char(c);
      return LEX_ILLEGAL;
    case '<': return read_type_tag();
    case '%': return read_percent_keyword();
    default: return LEX_ILLEGAL;
  }
}
