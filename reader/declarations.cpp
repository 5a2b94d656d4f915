// read_grammar and the declarations section: %-declarations, definition
// blocks and the value union.
#include <climits>

#include "reader/reader_internal.h"
#include "support/c_scan.h"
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
  if (lexeme_number > TOKEN_NUMBER_LIMIT)
    fatal_format("token number %s too large (%d max)", number_text.c_str(), TOKEN_NUMBER_LIMIT);
  // The number 0 is the end of input's: the token becomes its name.
  if (lexeme_number == 0) {
    s->end_alias = true;
    return;
  }
  s->user_number = static_cast<int32_t>(lexeme_number);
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

void declare_precedence(int32_t associativity) {
  ++precedence_level;
  const std::string *tag = nullptr;
  int previous = -1;
  while (!declaration_ends()) {
    int t = next_token();
    switch (t) {
      case LEX_IDENTIFIER: {
        symbol_entry *s = lexeme_symbol;
        s->precedence = static_cast<int32_t>(precedence_level);
        s->associativity = associativity;
        if (s->kind == SYMBOL_NONTERMINAL) fatal_format("symbol %s redefined", s->name.c_str());
        s->kind = SYMBOL_TOKEN;
        if (!s->token_line) s->token_line = current_line;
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

// The default location type. A program that declares a type of its own
// (in %code requires, or a header the C text includes) defines
// YYLTYPE_IS_DECLARED, or YYLTYPE itself, and this one is left out.
const char location_type[] =
    "\n#if !defined(YYLTYPE) && !defined(YYLTYPE_IS_DECLARED)\ntypedef\n  struct yyltype\n    {\n"
    "      int timestamp;\n      int first_line;\n      int first_column;\n      int last_line;\n"
    "      int last_column;\n      char *text;\n   }\n  yyltype;\n\n"
    "#define YYLTYPE yyltype\n#define YYLTYPE_IS_DECLARED 1\n#define YYLTYPE_IS_TRIVIAL 1\n#endif\n\n";
// Set once the location type is written: %locations writes it at once, so
// that the C text after the declaration can use YYLTYPE.
bool location_type_written;

void write_location_type_once() {
  if (location_type_written) return;
  location_type_written = true;
  const bool prefixed = symbol_prefix_used();
  if (prefixed) write_prefixed_location_type_choice(attribute_file);
  std::fputs(location_type, attribute_file);
  if (prefixed) write_prefixed_location_type_name(attribute_file);
  if (!defines_file) return;
  if (prefixed) write_prefixed_location_type_choice(defines_file);
  std::fputs(location_type, defines_file);
  if (prefixed) write_prefixed_location_type_name(defines_file);
}

void write_location_type() {
  static const char macros[] =
      "#define\tYYACCEPT\treturn(0)\n#define\tYYABORT\treturn(1)\n#define\tYYERROR\tgoto yyerrlab\n";
  write_location_type_once();
  std::fputs(macros, attribute_file);
  if (defines_file) std::fputs(macros, defines_file);
}

// The name a parameter declaration declares: in "int (*f)(int)" the last
// name inside the first parentheses, otherwise the last name outside any
// brackets ("struct context *ctx", "char buffer[SIZE]").
std::string declared_name(const std::string &text) {
  std::string outside, inside;
  int depth = 0;
  bool first_group_done = false;
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    if (is_letter(c) || c == '_') {
      std::size_t start = i;
      while (i < text.size() && (is_letter(text[i]) || is_digit(text[i]) || text[i] == '_')) ++i;
      std::string word = text.substr(start, i - start);
      if (depth == 0)
        outside = word;
      else if (depth == 1 && !first_group_done)
        inside = word;
      continue;
    }
    if (c == '(' || c == '[') ++depth;
    if ((c == ')' || c == ']') && depth > 0 && --depth == 0 && c == ')') first_group_done = true;
    ++i;
  }
  return first_group_done && !inside.empty() ? inside : outside;
}

// One or more "{ declaration }" groups after %parse-param or %lex-param.
void read_parameters(std::vector<parameter_declaration> &list, const char *keyword) {
  int c = skip_blanks_and_comments();
  if (c != '{') fatal_format("%s needs a declaration in braces", keyword);
  while (c == '{') {
    std::string text;
    int depth = 1;
    for (;;) {
      c = read_char();
      if (c == EOF) fatal_format("unterminated %s declaration", keyword);
      if (c == '\n') ++current_line;
      if (c == '{') ++depth;
      if (c == '}' && --depth == 0) break;
      // The declaration goes into one-line macros: a comment in it stands
      // as a blank.
      if (c == '/') {
        int after = read_char();
        if (after == '/') {
          skip_line_comment(nullptr);
          c = ' ';
        } else if (after == '*') {
          copy_comment(nullptr, nullptr, "unterminated comment");
          c = ' ';
        } else {
          unread_char(after);
        }
      }
      text += static_cast<char>(c == '\n' || c == '\t' ? ' ' : c);
    }
    std::size_t first = text.find_first_not_of(' ');
    std::size_t last = text.find_last_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    std::string name = declared_name(text);
    if (name.empty()) fatal_format("%s declaration {%s} declares no name", keyword, text.c_str());
    list.push_back({text, name});
    c = skip_blanks_and_comments();
  }
  unread_char(c);
}

// %ident "text": the text goes into the parser file as a comment.
void copy_ident() {
  int c = skip_blanks_and_comments();
  if (c != '"') fatal_error("%ident needs a string");
  std::string text;
  for (;;) {
    c = read_char();
    if (c == '\n' || c == EOF) fatal_error("unterminated string");
    if (c == '"') break;
    // A comment must not end inside the text.
    if (c == '/' && !text.empty() && text.back() == '*') text += ' ';
    text += static_cast<char>(c);
    if (c == '\\') {
      c = read_char();
      if (c == '\n' || c == EOF) fatal_error("unterminated string");
      text += static_cast<char>(c);
    }
  }
  std::fprintf(parser_file, "/* %s */\n", text.c_str());
}

// %require "version": any version is accepted; only the string is checked.
void read_require() {
  if (skip_blanks_and_comments() != '"') fatal_error("%require needs a version in quotes");
  for (int c = read_char(); c != '"'; c = read_char())
    if (c == '\n' || c == EOF) fatal_error("unterminated string");
}

// %name-prefix "p", or %name-prefix p: the same as -p p, which wins when
// given too. The scan ahead of the reading has made it the symbol prefix
// already, so that it holds wherever the declaration stands; here it is
// only checked.
void declare_name_prefix() {
  int c = skip_blanks_and_comments();
  if (c == '=') c = skip_blanks_and_comments();
  std::string prefix;
  if (c == '"') {
    for (c = read_char(); c != '"'; c = read_char()) {
      if (c == '\n' || c == EOF) fatal_error("unterminated string");
      prefix += static_cast<char>(c);
    }
  } else {
    while (is_letter(c) || is_digit(c) || c == '_') {
      prefix += static_cast<char>(c);
      c = read_char();
    }
    unread_char(c);
  }
  if (prefix.empty()) fatal_error("%name-prefix needs a prefix");
  if (!can_begin_c_name(prefix)) fatal_format("%s %s cannot begin a C name", "%name-prefix", prefix.c_str());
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
      case LEX_KW_UNION:
        copy_union();
        break;
      case LEX_KW_START: declare_start(); break;
      case LEX_KW_LEFT: declare_precedence(ASSOC_LEFT); break;
      case LEX_KW_RIGHT: declare_precedence(ASSOC_RIGHT); break;
      case LEX_KW_NONASSOC: declare_precedence(ASSOC_NONASSOC); break;
      // A level without associativity: it orders, but settles no tie.
      case LEX_KW_PRECEDENCE: declare_precedence(ASSOC_NONE); break;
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
      case LEX_KW_EXPECT_RR: read_expect_rr(); break;
      case LEX_KW_PARSE_PARAM: read_parameters(parse_parameters, "%parse-param"); break;
      case LEX_KW_LEX_PARAM: read_parameters(lex_parameters, "%lex-param"); break;
      case LEX_KW_PARAM: {
        // Both a parameter of yyparse and an argument of yylex.
        std::size_t first = parse_parameters.size();
        read_parameters(parse_parameters, "%param");
        lex_parameters.insert(lex_parameters.end(), parse_parameters.begin() + long(first),
                              parse_parameters.end());
        break;
      }
      case LEX_KW_LOCATIONS:
        locations_used = locations_declared = 1;
        write_location_type_once();
        break;
      case LEX_KW_DEBUG: debug_flag = 1; break;
      case LEX_KW_ERROR_VERBOSE: error_verbose = 1; break;
      case LEX_KW_TOKEN_TABLE: break;  // yytname is always written
      case LEX_KW_IDENT: copy_ident(); break;
      case LEX_KW_NAME_PREFIX: declare_name_prefix(); break;
      case LEX_KW_REQUIRE: read_require(); break;
      case LEX_KW_CODE: read_code_declaration(); break;
      case LEX_KW_DEFINE: read_define_declaration(); break;
      case LEX_KW_OUTPUT: read_naming_declaration("%output", true); break;
      case LEX_KW_DEFINES: read_naming_declaration("%defines", false); break;
      case LEX_KW_FILE_PREFIX: read_naming_declaration("%file-prefix", true); break;
      case LEX_KW_DESTRUCTOR: read_code_piece(LEX_KW_DESTRUCTOR); break;
      case LEX_KW_PRINTER: read_code_piece(LEX_KW_PRINTER); break;
      case LEX_KW_INITIAL_ACTION: read_code_piece(LEX_KW_INITIAL_ACTION); break;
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
        if (c == '/') {
          putc_unlocked(c, attribute_file);
          skip_line_comment(attribute_file);
          definition_text += ' ';
          break;
        }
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

void declare_symbols(uint8_t new_kind, uint8_t excluded_kind) {
  const std::string *tag = nullptr;
  int previous = -1;
  // The token an alias or a number after it belongs to, and whether the
  // declaration has given it an alias already.
  symbol_entry *named = nullptr;
  bool aliased = false;
  keep_literal_strings = new_kind == SYMBOL_TOKEN;
  while (!declaration_ends()) {
    int t = next_token();
    if (t == LEX_STRING) {
      if (named && !aliased) {
        declare_literal_alias(named, lexeme_text);
        if (named->end_alias) end_token_name = lexeme_text;
        aliased = true;
        continue;
      }
      lexeme_symbol = string_literal_symbol();
      t = LEX_IDENTIFIER;
    }
    switch (t) {
      case LEX_COMMA:
        named = nullptr;
        break;
      case LEX_TYPE_TAG:
        tag = new_type_tag(lexeme_text);
        named = nullptr;
        break;
      case LEX_IDENTIFIER: {
        symbol_entry *s = lexeme_symbol;
        if (s->kind == excluded_kind) fatal_format("symbol %s redefined", s->name.c_str());
        if (new_kind == SYMBOL_NONTERMINAL && s->kind != SYMBOL_NONTERMINAL)
          s->number = static_cast<int32_t>(nonterminal_count++);
        s->kind = new_kind;
        if (new_kind == SYMBOL_TOKEN && !s->token_line) s->token_line = current_line;
        attach_type_tag(s, tag);
        // Only a name can take an alias: a literal is one already.
        named = s->name[0] == '\'' || s->name[0] == '"' ? nullptr : s;
        aliased = false;
        break;
      }
      case LEX_NUMBER:
        // After a name, or after its alias (which leaves previous alone).
        if (previous == LEX_IDENTIFIER) {
          set_user_number(named ? named : lexeme_symbol);
          break;
        }
        [[fallthrough]];
      default:
        fatal_error("invalid text in %token or %nterm declaration");
    }
    previous = t;
  }
  keep_literal_strings = false;
}

void declare_start() {
  if (start_declared) fatal_error("multiple %start declarations");
  start_declared = 1;
  if (next_token() != LEX_IDENTIFIER) fatal_error("invalid %start declaration");
  start_entry = lexeme_symbol;
}

void copy_union() {
  if (union_declared) fatal_error("multiple %union declarations");
  if (!value_type_text.empty()) fatal_error("%define api.value.type and %union both give the value type");
  union_declared = 1;
  // The value type is declared once, also where the parser's C text
  // includes the header that declares it too.
  static const char guard[] = "#ifndef YYSTYPE_IS_DECLARED\n#define YYSTYPE_IS_DECLARED 1\n";
  std::fputs("\n", attribute_file);
  std::fputs(guard, attribute_file);
  write_grammar_line(attribute_file, current_line);
  std::fputs("typedef union", attribute_file);
  if (defines_file) {
    if (symbol_prefix_used())
      write_header_union_opening();
    else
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
        } else if (c == '/') {
          putc_unlocked(c, attribute_file);
          if (defines_file) putc_unlocked(c, defines_file);
          for (c = read_char(); c != '\n' && c != EOF; c = read_char()) {
            putc_unlocked(c, attribute_file);
            if (defines_file) putc_unlocked(c, defines_file);
          }
          unread_char(c);
        } else {
          unread_char(c);
        }
        break;
      case '{':
        ++depth;
        break;
      case '}':
        if (--depth == 0) {
          // Under a prefix the union is named as in the header, so that
          // C++ sees one type in the parser and in the lexer.
          if (symbol_prefix_used()) {
            std::fprintf(attribute_file, " %s;\n", prefixed_type_name("STYPE").c_str());
            end_grammar_block();
            std::fprintf(attribute_file, "#define YYSTYPE %s\n#endif\n", prefixed_type_name("STYPE").c_str());
          } else {
            std::fputs(" YYSTYPE;\n", attribute_file);
            end_grammar_block();
            std::fputs("#endif\n", attribute_file);
          }
          if (defines_file && symbol_prefix_used())
            write_header_union_closing();
          else if (defines_file)
            std::fputs(" YYSTYPE;\n#endif\n", defines_file);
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
  expect_line = current_line;
  expected_conflict_count = read_expect_number();
}

void read_expect_rr() {
  expect_rr_line = current_line;
  expected_rr_conflict_count = read_expect_number();
}

int read_expect_number() {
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
  return value;
}

void read_grammar() {
  start_declared = 0;
  start_entry = nullptr;
  user_token_numbers_used = 0;
  union_declared = 0;
  precedence_level = 0;
  semantic_parser = 0;
  pure_parser = pure_flag;  // -P asks for what %pure-parser declares
  locations_used = 0;
  expected_rr_conflict_count = -1;
  expect_line = expect_rr_line = 0;
  error_verbose = 0;
  locations_declared = 0;
  location_type_written = false;
  parse_parameters.clear();
  lex_parameters.clear();
  placed_code_blocks.clear();
  value_type_text.clear();
  token_prefix.clear();
  end_token_name.clear();
  symbol_count = 1;
  nonterminal_count = 0;
  rule_count = 0;
  item_count = 0;
  token_count = 0;
  type_tags.clear();
  reset_rules();
  begin_code_pieces();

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
  if (symbol_prefix_used()) {
    write_prefix_renames(attribute_file, false);
    if (defines_file) write_prefix_renames(defines_file, true);
  }
  if (defines_file) header_requires_offset = std::ftell(defines_file);
  read_declaration_section();
  place_code_before_types();
  if (semantic_parser && (!parse_parameters.empty() || !lex_parameters.empty()))
    fatal_error("%parse-param and %lex-param need the simple parser, not %semantic_parser");
  write_location_type();
  begin_action_texts();
  read_rules();
  place_code_after_types();
  end_action_texts();
  if (locations_used) std::fputs("#define YYLSP_NEEDED\n\n", parser_file);
  number_symbols();
  resolve_code_pieces();
  build_rule_arrays();
  release_symbol_table();
}
