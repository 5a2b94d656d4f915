// The grammar reader's own shared state: symbol entries, the rule list,
// the lexer and the character input that every part of the reader uses.
// Nothing outside reader/ includes this header; later stages see only the
// packed grammar of grammar/grammar.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "grammar/grammar.h"
#include "reader/reader.h"
#include "support/files.h"

// ---- Symbol table -------------------------------------------------------

enum : uint8_t { SYMBOL_UNKNOWN = 0, SYMBOL_TOKEN = 1, SYMBOL_NONTERMINAL = 2 };

struct symbol_entry {
  symbol_entry *hash_next = nullptr;
  symbol_entry *next_created = nullptr;
  std::string name;
  // Shared by every symbol that took the same tag; owned by the reader.
  const std::string *type_tag = nullptr;
  int32_t number = 0;
  int32_t precedence = 0;
  int32_t associativity = 0;
  int32_t user_number = 0;
  uint8_t kind = SYMBOL_UNKNOWN;
  // A second name of the end of input: YYEOF, or a token declared with
  // the number 0. Only when it stands in a rule does it become a token of
  // the automaton (in_rule), which the parser takes at the end of input
  // where a state expects it.
  bool end_alias = false;
  bool in_rule = false;
  // The line of the declaration that made it a token, for messages.
  int32_t token_line = 0;
};

inline constexpr int SYMBOL_HASH_SIZE = 1009;
// The largest token number a grammar may give (%token NAME number).
inline constexpr int TOKEN_NUMBER_LIMIT = 32767;

extern symbol_entry *first_created_symbol;
extern symbol_entry *last_created_symbol;

void init_symbol_table();
int symbol_hash(const std::string &name);
symbol_entry *lookup_symbol(const std::string &name);
// The entry of a name, or nullptr when there is none yet.
symbol_entry *find_symbol(const std::string &name);
// The token a string literal (named in double quotes) is an alias of, or
// nullptr. Either way the literal counts as used from now on.
symbol_entry *literal_alias(const std::string &name);
// The token of its own of a literal of several characters, created with a
// warning when new.
symbol_entry *literal_token(const std::string &name);
// `%token NAME "text"`: the literal stands for `token` from now on.
void declare_literal_alias(symbol_entry *token, const std::string &name);
// Fills token_aliases, once the tokens are numbered.
void record_token_aliases();
void release_symbol_table();

// ---- Character input ----------------------------------------------------
// Every character of the grammar goes through read_char. A carriage return
// directly before a newline is dropped, so a file with DOS line ends reads
// exactly like its Unix twin. Characters put back are held here rather than
// in the stream; at most two are ever pending (one put back by a caller and
// one read ahead after a lone carriage return).

extern int pending_chars[3];
extern int pending_count;

// A failed read is not the end of the grammar: it is reported as
// "quarn: <grammar>: <reason>" and ends the run with status 2.
void check_grammar_read();

inline int grammar_byte() {
  int c = getc_unlocked(grammar_file);
  if (c == EOF) [[unlikely]]
    check_grammar_read();
  return c;
}

inline int read_char() {
  int c = pending_count ? pending_chars[--pending_count] : grammar_byte();
  if (c == '\r') {
    // The character after it may be pending already (after a run of
    // carriage returns, or a lone one put back).
    int next = pending_count ? pending_chars[--pending_count] : grammar_byte();
    if (next == '\n') return '\n';
    if (next != EOF) pending_chars[pending_count++] = next;
  }
  return c;
}

inline void unread_char(int c) {
  if (c != EOF) pending_chars[pending_count++] = c;
}

// Hands the characters still pending back to grammar_file, so that whoever
// reads the stream after the reader starts exactly where the reader stopped.
void return_pending_chars();

// ---- Lexer --------------------------------------------------------------

enum : int {
  LEX_EOF = 0,
  LEX_IDENTIFIER = 1,
  LEX_COMMA = 2,
  LEX_COLON = 3,
  LEX_SEMICOLON = 4,
  LEX_BAR = 5,
  LEX_BRACE = 6,
  LEX_SECTION_MARK = 7,
  LEX_DEFINITIONS_OPEN = 8,
  LEX_KW_TOKEN = 9,
  LEX_KW_NTERM = 10,
  LEX_KW_GUARD = 11,
  LEX_KW_TYPE = 12,
  LEX_KW_UNION = 13,
  LEX_KW_START = 14,
  LEX_KW_LEFT = 15,
  LEX_KW_RIGHT = 16,
  LEX_KW_NONASSOC = 17,
  LEX_KW_PREC = 18,
  LEX_KW_SEMANTIC_PARSER = 19,
  LEX_KW_PURE_PARSER = 20,
  LEX_TYPE_TAG = 21,
  LEX_NUMBER = 22,
  LEX_KW_EXPECT = 23,
  LEX_ILLEGAL = 24,
  // Extensions: a string literal where an alias may stand (declarations
  // only), and the keywords of the declarations real grammars use.
  LEX_STRING = 25,
  LEX_KW_PARSE_PARAM = 26,
  LEX_KW_LEX_PARAM = 27,
  LEX_KW_LOCATIONS = 28,
  LEX_KW_DEBUG = 29,
  LEX_KW_ERROR_VERBOSE = 30,
  LEX_KW_TOKEN_TABLE = 31,
  LEX_KW_IDENT = 32,
  LEX_KW_EXPECT_RR = 33,
  LEX_KW_EMPTY = 34,
  LEX_KW_PRECEDENCE = 35,
  LEX_KW_NAME_PREFIX = 36,
  LEX_KW_PARAM = 37,
  LEX_KW_CODE = 38,
  LEX_KW_DEFINE = 39,
  LEX_KW_REQUIRE = 40,
  LEX_KW_OUTPUT = 41,
  LEX_KW_DEFINES = 42,
  LEX_KW_FILE_PREFIX = 43,
  // Pieces of C text for places of the parser's own (code_pieces.cpp).
  LEX_KW_DESTRUCTOR = 60,
  LEX_KW_PRINTER = 61,
  LEX_KW_INITIAL_ACTION = 62,
};

// Identifiers keep at most this many characters; type names one fewer.
inline constexpr int LEXEME_CAPACITY = 1024;
inline constexpr int TYPE_NAME_MAX = 1023;

extern std::string lexeme_text;
extern symbol_entry *lexeme_symbol;
// Saturates instead of overflowing; number_text keeps the digits as written.
extern int lexeme_number;
extern std::string number_text;
// Set while a %token declaration is read: a string literal (or a literal
// of several characters) then comes back as LEX_STRING with its name in
// lexeme_text, since after a token's name it is that token's alias.
// Elsewhere it comes back as LEX_IDENTIFIER with its token.
extern bool keep_literal_strings;
// For the string literal just read: its character code when it holds one
// character, else -1.
extern int literal_code;
// The symbol of the string literal just read (LEX_STRING): the token it is
// an alias of, else the character literal of a one-character string, else
// a token of its own.
symbol_entry *string_literal_symbol();

inline bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }
// `text` without the blanks, tabs and newlines at either end.
std::string trimmed(const std::string &text);
// The rest of `stream` from where it stands, checked with check_input.
std::string read_rest(FILE *stream);

void init_lexer();
int skip_blanks_and_comments();
int next_token();
void push_back_token(int kind);
int read_percent_keyword();
// The kind of a %-keyword spelled in lower case with '_' for '-', or
// LEX_ILLEGAL.
int keyword_kind(const std::string &word);
// After "/*" has been consumed: skips (or, with a stream, copies) up to and
// including "*/". End of file gives the fatal message passed in.
void copy_comment(FILE *out, FILE *second, const char *eof_message);
// After "//" has been consumed: skips (or copies) the rest of the line, up
// to the newline, which is left to be read.
void skip_line_comment(FILE *out);

// ---- Declarations -------------------------------------------------------

extern int start_declared;
extern symbol_entry *start_entry;
extern int precedence_level;
extern symbol_entry *error_token;

// A new type-tag text that lives for the whole run.
const std::string *new_type_tag(const std::string &text);
void declare_symbols(uint8_t new_kind, uint8_t excluded_kind);
void declare_start();
void copy_union();
void read_expect();
void read_expect_rr();
// The number after %expect or %expect-rr (0 when none is written).
int read_expect_number();

// ---- Symbol prefix (-p) --------------------------------------------------

bool symbol_prefix_used();
// The prefix in capitals followed by `suffix` ("calc_", "STYPE": CALC_STYPE).
std::string prefixed_type_name(const char *suffix);
// "#define yyparse <prefix>parse" and so on, each after "#undef yyparse"
// when asked.
void write_prefix_renames(FILE *out, bool undefine_first);
// The parser file's name for its value type under the prefix (PSTYPE),
// where it is not a %union's: the header declares it as a type, and text
// placed in both files (%code provides) uses it.
void write_prefix_type_alias(FILE *out);
// Under a prefix, a location type that the grammar declares under the
// prefix's name (PLTYPE with PLTYPE_IS_DECLARED) is the parser's YYLTYPE.
void write_prefixed_location_type_choice(FILE *out);
// PLTYPE for YYLTYPE, where the grammar declares no location type under
// that name.
void write_prefixed_location_type_name(FILE *out);
// In the header: "#undef YYSTYPE\n#define YYSTYPE <PREFIX>STYPE\n".
void write_header_type_name(const char *macro, const char *suffix);
// The opening and closing lines of the header's union under -p.
void write_header_union_opening();
void write_header_union_closing();
// The C text of the %{ %} blocks, in order and without their comments,
// for the questions asked about it at the end of the rules.
extern std::string definition_text;
// After a block of the grammar's text in the attribute text: the place of
// a "#line" directive back to the output that it ends up in.
void end_grammar_block();
// Copies a %{ %} block, after its "%{", to the attribute text and to
// definition_text, with a directive to the grammar line before it.
void copy_definition_block();

// ---- The newer declarations (directives.cpp) ---------------------------

// A %code block: its place ("top", "requires", "provides", or empty for
// the unqualified block), the line of its declaration and its C text.
struct placed_code {
  std::string place;
  int line = 0;
  std::string text;
};
extern std::vector<placed_code> placed_code_blocks;
// %define api.value.type {T}: the C type of the values, empty when not
// given.
extern std::string value_type_text;
// Where the header's text of requires pieces goes: after its opening and
// renames, before any type.
extern long header_requires_offset;

// C text after its '{', up to the matching '}' (not kept), with strings
// and comments of both kinds stepped over; `what` names it in the message
// for an unterminated text. With `references`, each $$, $<tag>$ and @$
// outside them is cut out of the text and recorded there.
struct code_piece;
std::string read_braced_text(const char *what, code_piece *references = nullptr);
void read_code_declaration();
void read_define_declaration();
// %output, %defines, %file-prefix after the keyword: the file name in
// quotes (after an optional '='), which the header's may leave out.
void read_naming_declaration(const char *keyword, bool argument_required);
// %code top and requires in the parser file, ahead of the C text and the
// types, and requires in the header; after the declarations.
void place_code_before_types();
// %code provides in both, then the unqualified %code in the parser file;
// after the rules, where the value type is settled.
void place_code_after_types();
// ---- Pieces of C text (%destructor, %printer, %initial-action) ----------

void begin_code_pieces();
// After the keyword: the code and, for %destructor and %printer, the
// symbols and tags it is for.
void read_code_piece(int keyword);
// Once the symbols are numbered: the destructor and printer of each.
void resolve_code_pieces();
// After the '$' or '@' (`sigil`) of a reference in a piece whose text so
// far is `text`: the rest of the reference, recorded in `piece`.
void read_piece_reference(int sigil, const std::string &text, code_piece &piece);

// ---- Rules --------------------------------------------------------------

struct rule_node {
  rule_node *next = nullptr;
  symbol_entry *symbol = nullptr;  // null marks the end of a rule
  symbol_entry *precedence_symbol = nullptr;  // head node only: %prec
};

extern rule_node *rule_list;
extern int generated_symbol_count;

void reset_rules();
void read_rules();
void note_rule_line();

// ---- Actions and guards -------------------------------------------------

void begin_action_texts();
void end_action_texts();
void copy_action_text(rule_node *head, int stack_offset);
void copy_guard_text(rule_node *head, int stack_offset);
const std::string *symbol_type_at(rule_node *head, int n);

// ---- Packing ------------------------------------------------------------

void number_symbols();
void build_rule_arrays();
void write_token_definitions(FILE *out);
// The -d header's include guard, opened before anything else is written to
// it; number_symbols closes it.
void write_header_opening();
