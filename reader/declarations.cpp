// read_grammar and the declarations section: %-declarations, definition
// blocks and the value union.
#include <climits>

#include "reader/reader_internal.h"
#include "support/diagnostics.h"
#include "support/line_directives.h"
#include "support/settings.h"

int start_declared;
symbol_entry *start_entry;
int precedence_level;
symbol_entry *error_token;
std::string definition_text;

namespace {
std::deque<std::string> type_tags;

// The list declarations end where the next significant character is '%'.
bool declaration_ends() {
  int c = skip_blanks_and_comments();
  unread_char(c);
  return c == '%';
}

void attach_type_tag(symbol_entry *s, const std::string *tag) {
  if (!tag) return;
  if (s->type_tag) fatal_format("type redeclaration for %s", s->name.c_str());
  s->type_tag = tag;
}

// An explicit token number must fit the 16-bit user_number.
void set_user_number(symbol_entry *s) {
  if (lexeme_number > GRAMMAR_LIMIT)
    fatal_format("token number %s too large (%d max)", number_text.c_str(), GRAMMAR_LIMIT);
  s->user_number = static_cast<int16_t>(lexeme_number);
  user_token_numbers_used = 1;
}

// A character of a definition block, to the attribute text and to the
// definition text.
void put_block_char(int c) {
  putc_unlocked(c, attribute_file);
  definition_text += static_cast<char>(c);
}

// Copies a string or character constant of a definition block, after its
// opening quote has been written.
void copy_block_string(int quote) {
  for (;;) {
    int c = read_char();
    if (c == '\n' || c == EOF) fatal_error("unterminated string");
    put_block_char(c);
    if (c == quote) return;
    if (c == '\\') {
      c = read_char();
      if (c == '\n' || c == EOF) fatal_error("unterminated string");
      put_block_char(c);
    }
  }
}

void copy_definition_block() {
  write_grammar_line(attribute_file, current_line);
  int c = read_char();
  for (;;) {
    switch (c) {
      case '%':
        c = read_char();
        if (c == '}') {
          definition_text += '\n';
          end_grammar_block();
          return;
        }
        put_block_char('%');
        continue;
      case '\n':
        put_block_char(c);
        ++current_line;
        break;
      case '"':
      case '\'':
        put_block_char(c);
        copy_block_string(c);
        break;
      case '/':
        putc_unlocked(c, attribute_file);
        c = read_char();
        if (c != '*') {
          definition_text += '/';
          continue;
        }
        putc_unlocked(c, attribute_file);
        copy_comment(attribute_file, nullptr, "unterminated comment in %{ definition");
        // The comment stands as a blank in the definition text.
        definition_text += ' ';
        break;
      case EOF:
        fatal_error("unterminated %{ definition");
      default:
        put_block_char(c);
    }
    c = read_char();
  }
}

void declare_types() {
  if (next_token() != LEX_TYPE_TAG) fatal_error("ill-formed %type declaration");
  const std::string *tag = new_type_tag(lexeme_text);
  while (!declaration_ends()) {
    int t = next_token();
    if (t == LEX_IDENTIFIER)
      attach_type_tag(lexeme_symbol, tag);
    else if (t != LEX_COMMA)
      fatal_error("invalid %type declaration");
  }
}

void declare_precedence(int16_t associativity) {
  ++precedence_level;
  const std::string *tag = nullptr;
  int previous = -1;
  while (!declaration_ends()) {
    int t = next_token();
    switch (t) {
      case LEX_IDENTIFIER: {
        symbol_entry *s = lexeme_symbol;
        s->precedence = static_cast<int16_t>(precedence_level);
        s->associativity = associativity;
        if (s->kind == SYMBOL_NONTERMINAL) fatal_format("symbol %s redefined", s->name.c_str());
        s->kind = SYMBOL_TOKEN;
        attach_type_tag(s, tag);
        break;
      }
      case LEX_COMMA:
        break;
      case LEX_SEMICOLON:
        return;
      case LEX_TYPE_TAG:
        tag = new_type_tag(lexeme_text);
        break;
      case LEX_NUMBER:
        if (previous != LEX_IDENTIFIER) fatal_error("invalid text in association declaration");
        set_user_number(lexeme_symbol);
        break;
      default:
        fatal_error("malformatted association declaration");
    }
    previous = t;
  }
}

void write_location_type() {
  static const char location_type[] =
      "\n#ifndef YYLTYPE\ntypedef\n  struct yyltype\n    {\n      int timestamp;\n"
      "      int first_line;\n      int first_column;\n      int last_line;\n"
      "      int last_column;\n      char *text;\n   }\n  yyltype;\n\n"
      "#define YYLTYPE yyltype\n#endif\n\n";
  static const char macros[] =
      "#define\tYYACCEPT\treturn(0)\n#define\tYYABORT\treturn(1)\n#define\tYYERROR\tgoto yyerrlab\n";
  std::fputs(location_type, attribute_file);
  if (defines_file) std::fputs(location_type, defines_file);
  std::fputs(macros, attribute_file);
  if (defines_file) std::fputs(macros, defines_file);
}

void read_declaration_section() {
  for (;;) {
    int c = skip_blanks_and_comments();
    if (c == EOF) fatal_error("no input grammar");
    if (c != '%') fatal_format("Unrecognized char '%c' in declaration section", c);
    switch (read_percent_keyword()) {
      case LEX_SECTION_MARK: return;
      case LEX_DEFINITIONS_OPEN: copy_definition_block(); break;
      case LEX_KW_TOKEN: declare_symbols(SYMBOL_TOKEN, SYMBOL_NONTERMINAL); break;
      case LEX_KW_NTERM: declare_symbols(SYMBOL_NONTERMINAL, SYMBOL_TOKEN); break;
      case LEX_KW_TYPE: declare_types(); break;
      case LEX_KW_UNION: copy_union(); break;
      case LEX_KW_START: declare_start(); break;
      case LEX_KW_LEFT: declare_precedence(ASSOC_LEFT); break;
      case LEX_KW_RIGHT: declare_precedence(ASSOC_RIGHT); break;
      case LEX_KW_NONASSOC: declare_precedence(ASSOC_NONASSOC); break;
      case LEX_KW_SEMANTIC_PARSER:
        // A second declaration changes nothing: switching again would reopen
        // the attribute file and lose the text already written to it.
        if (!semantic_parser) {
          semantic_parser = 1;
          switch_to_semantic_parser();
        }
        break;
      case LEX_KW_PURE_PARSER: pure_parser = 1; break;
      case LEX_KW_EXPECT: read_expect(); break;
      default: fatal_error("junk after % in definition section");
    }
  }
}
}  // namespace

const std::string *new_type_tag(const std::string &text) { return &type_tags.emplace_back(text); }

void end_grammar_block() {
  if (semantic_parser)
    write_line_back(attribute_file, attribute_file_name);
  else
    attribute_block_ends.push_back(std::ftell(attribute_file));
}

void declare_symbols(uint8_t new_kind, uint8_t excluded_kind) {
  const std::string *tag = nullptr;
  int previous = -1;
  while (!declaration_ends()) {
    int t = next_token();
    switch (t) {
      case LEX_COMMA:
        break;
      case LEX_TYPE_TAG:
        tag = new_type_tag(lexeme_text);
        break;
      case LEX_IDENTIFIER: {
        symbol_entry *s = lexeme_symbol;
        if (s->kind == excluded_kind) fatal_format("symbol %s redefined", s->name.c_str());
        if (new_kind == SYMBOL_NONTERMINAL && s->kind != SYMBOL_NONTERMINAL)
          s->number = static_cast<int16_t>(nonterminal_count++);
        s->kind = new_kind;
        attach_type_tag(s, tag);
        break;
      }
      case LEX_NUMBER:
        if (previous == LEX_IDENTIFIER) {
          set_user_number(lexeme_symbol);
          break;
        }
        [[fallthrough]];
      default:
        fatal_error("invalid text in %token or %nterm declaration");
    }
    previous = t;
  }
}

void declare_start() {
  if (start_declared) fatal_error("multiple %start declarations");
  start_declared = 1;
  if (next_token() != LEX_IDENTIFIER) fatal_error("invalid %start declaration");
  start_entry = lexeme_symbol;
}

void copy_union() {
  if (union_declared) fatal_error("multiple %union declarations");
  union_declared = 1;
  // The value type is declared once, also where the parser's C text
  // includes the header that declares it too.
  static const char guard[] = "#ifndef YYSTYPE_IS_DECLARED\n#define YYSTYPE_IS_DECLARED 1\n";
  std::fputs("\n", attribute_file);
  std::fputs(guard, attribute_file);
  write_grammar_line(attribute_file, current_line);
  std::fputs("typedef union", attribute_file);
  if (defines_file) {
    std::fputs(guard, defines_file);
    std::fputs("typedef union", defines_file);
  }

  int depth = 0;
  for (;;) {
    int c = read_char();
    if (c == EOF) return;
    putc_unlocked(c, attribute_file);
    if (defines_file) putc_unlocked(c, defines_file);
    switch (c) {
      case '\n':
        ++current_line;
        break;
      case '/':
        c = read_char();
        if (c == '*') {
          putc_unlocked(c, attribute_file);
          if (defines_file) putc_unlocked(c, defines_file);
          copy_comment(attribute_file, defines_file, "unterminated comment");
        } else {
          unread_char(c);
        }
        break;
      case '{':
        ++depth;
        break;
      case '}':
        if (--depth == 0) {
          std::fputs(" YYSTYPE;\n", attribute_file);
          end_grammar_block();
          std::fputs("#endif\n", attribute_file);
          if (defines_file) std::fputs(" YYSTYPE;\n#endif\n", defines_file);
          c = skip_blanks_and_comments();
          if (c != ';') unread_char(c);
          return;
        }
        break;
      default:
        break;
    }
  }
}

void read_expect() {
  int c = read_char();
  while (c == ' ' || c == '\t') c = read_char();
  int value = 0;
  int kept = 0;
  while (is_digit(c)) {
    // Only the first 20 digits count; the value is held at INT_MAX.
    if (kept < 20) {
      ++kept;
      value = value > (INT_MAX - 9) / 10 ? INT_MAX : value * 10 + (c - '0');
    }
    c = read_char();
  }
  unread_char(c);
  expected_conflict_count = value;
}

void read_grammar() {
  start_declared = 0;
  start_entry = nullptr;
  user_token_numbers_used = 0;
  union_declared = 0;
  precedence_level = 0;
  semantic_parser = 0;
  pure_parser = 0;
  locations_used = 0;
  symbol_count = 1;
  nonterminal_count = 0;
  rule_count = 0;
  item_count = 0;
  token_count = 0;
  type_tags.clear();
  reset_rules();

  init_lexer();
  current_line = 1;
  init_symbol_table();

  error_token = lookup_symbol("error");
  error_token->kind = SYMBOL_TOKEN;
  lookup_symbol("$illegal.")->kind = SYMBOL_TOKEN;

  std::fprintf(parser_file, "\n/*  A Quarn parser, made from %s  */\n\n", grammar_path);
  definition_text.clear();
  attribute_block_ends.clear();
  if (defines_file) write_header_opening();
  read_declaration_section();
  write_location_type();
  begin_action_texts();
  read_rules();
  end_action_texts();
  if (locations_used) std::fputs("#define YYLSP_NEEDED\n\n", parser_file);
  number_symbols();
  build_rule_arrays();
  release_symbol_table();
}
