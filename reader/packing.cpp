// Numbering of symbols and rules into the packed grammar, the user token
// translation, and the token definitions of the parser file and header.
#include <cstdio>
#include <iterator>
#include <set>

#include "reader/reader_internal.h"
#include "support/diagnostics.h"
#include "support/text_buffer.h"

namespace {

// "#define\t%s%s\t%d\n" without a printf call, one write per line.
void write_define(FILE *out, const char *prefix, const std::string &name, int value) {
  // Static, so successive calls build their lines in one buffer instead of constructing a new one
  // each time.
  static text_buffer line;
  line.text("#define\t");
  line.text(prefix);
  line.text(name);
  line.character('\t');
  line.number(value, 0);
  line.character('\n');
  line.flush(out);
}

// Whether a token's name is written as a macro by write_token_definitions.
bool has_definition(const symbol_entry *s) {
  if (s->kind == SYMBOL_NONTERMINAL || s == error_token) return false;
  return !(s->name.empty() || s->name[0] == '\'' || s->name[0] == '"' ||
           s->name.find('.') != std::string::npos);
}

bool is_parser_name_start(const std::string &name) {
  return name.size() >= 2 && ((name[0] == 'y' && name[1] == 'y') || (name[0] == 'Y' && name[1] == 'Y'));
}

// The names the parser file defines or uses besides the skeleton's: the
// tables, the constants and the macros that quarn writes.
const char *const written_names[] = {
    "YYFINAL", "YYFLAG", "YYNTBASE", "YYLAST", "YYTRANSLATE", "YYMAXUTOK", "YYSTYPE",
    "YYLTYPE", "yyltype", "YYSTYPE_IS_DECLARED", "YYLTYPE_IS_DECLARED", "YYLTYPE_IS_TRIVIAL",
    "YYLSP_NEEDED", "YYDEBUG", "YYERROR_VERBOSE", "YYIMPURE", "YYPURE", "YYACCEPT", "YYABORT",
    "YYERROR", "YYLEX", "YYLEX_DECLARED", "YYERROR_DECLARED", "YYPARSE_PARAMS", "YYERROR_PARAMS",
    "YYERROR_ARGS", "YYERROR_FORWARD", "YYLEX_PARAMS", "YYEOF_ALIAS", "YYLAC", "YYDESTRUCT",
    "YYPRINT_VALUE", "YYPARSE_DECL", "YYLEX_DECL", "YYERROR_DECL", "YYERROR_CALL", "yytname",
    "yytranslate", "yyrline", "yyr1", "yyr2", "yyprhs", "yyrhs", "yystos", "yydefact",
    "yydefgoto", "yypact", "yypgoto", "yytable", "yycheck", "yystates", "yycells", "yygotos",
    "yyrules", "yyparse", "yylex", "yyerror", "yylval", "yylloc", "yychar", "yynerrs", "yyval",
    "yydebug", "yycost", "yymsg", "yyguard", "yyaction", "yyvsp", "yylsp", "yyloc",
};

// Every name of the parser's own that the skeleton in use holds, read
// from the skeleton file, which is left where it was.
void add_skeleton_names(std::set<std::string> &names) {
  long at = std::ftell(skeleton_file);
  std::rewind(skeleton_file);
  const std::string text = read_rest(skeleton_file);
  std::fseek(skeleton_file, at, SEEK_SET);
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    if (!is_letter(c) && c != '_') {
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < text.size() && (is_letter(text[i]) || is_digit(text[i]) || text[i] == '_')) ++i;
    std::string word = text.substr(start, i - start);
    if (is_parser_name_start(word)) names.insert(word);
  }
}

// A token whose #define would replace one of the parser's own names is
// refused, at the line of its declaration. YYEOF is the end of input's
// name and defined as the skeleton defines it.
void check_token_names() {
  bool any = false;
  for (symbol_entry *s = first_created_symbol; s && !any; s = s->next_created)
    any = has_definition(s) && !s->end_alias && is_parser_name_start(s->name);
  if (!any) return;
  std::set<std::string> names(std::begin(written_names), std::end(written_names));
  add_skeleton_names(names);
  for (symbol_entry *s = first_created_symbol; s; s = s->next_created) {
    if (!has_definition(s) || s->end_alias || !names.count(s->name)) continue;
    if (s->token_line) current_line = s->token_line;
    fatal_format("token %s has a name the parser defines itself", s->name.c_str());
  }
}

}  // namespace

void write_header_opening() {
  // The leading YY_ keeps the guard a valid identifier even when the file name starts with a
  // digit: "2calc.tab.h" gives YY_2CALC_TAB_H.
  std::string guard = "YY_";
  for (char c : defines_file_name)
    guard += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A')
             : ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) ? c : '_';
  std::fprintf(defines_file, "#ifndef %s\n#define %s\n\n", guard.c_str(), guard.c_str());
}

void write_token_definitions(FILE *out) {
  for (symbol_entry *s = first_created_symbol; s; s = s->next_created) {
    // Literals (character and string) have no name to define.
    if (!has_definition(s)) continue;
    if (s->end_alias) {
      write_define(out, token_prefix.c_str(), s->name, 0);
      continue;
    }
    write_define(out, token_prefix.c_str(), s->name, user_token_numbers_used ? s->user_number : s->number);
    if (semantic_parser) write_define(out, "T", s->name, s->number);
  }
  std::fputs("\n", out);
}

void number_symbols() {
  symbol_names.assign(symbol_count + 1, std::string());
  symbol_names[0].push_back('$');
  symbol_precedence.assign(symbol_count, 0);
  symbol_associativity.assign(symbol_count, 0);

  max_user_token = 255;
  int last_automatic_number = 255;
  int next_number = 1;
  end_token_alias = 0;
  for (symbol_entry *s = first_created_symbol; s; s = s->next_created) {
    if (s->end_alias) {
      // Its precedence is the end of input's; in a rule it is a token of
      // the automaton with the code 0, which the lexer's end stands for.
      if (s->precedence) {
        symbol_precedence[0] = s->precedence;
        symbol_associativity[0] = s->associativity;
      }
      if (!s->in_rule) continue;
      s->number = static_cast<int32_t>(next_number++);
      end_token_alias = s->number;
    } else if (s->kind == SYMBOL_NONTERMINAL) {
      s->number = static_cast<int32_t>(s->number + token_count);
    } else {
      if (user_token_numbers_used && s->user_number == 0) {
        if (last_automatic_number >= count_limit) too_many("token numbers", last_automatic_number + 1LL);
        s->user_number = static_cast<int32_t>(++last_automatic_number);
      }
      if (s->user_number > max_user_token) max_user_token = s->user_number;
      s->number = static_cast<int32_t>(next_number++);
    }
    symbol_names[s->number] = s->name;
    symbol_precedence[s->number] = s->precedence;
    symbol_associativity[s->number] = s->associativity;
  }

  user_token_map.clear();
  if (user_token_numbers_used) {
    user_token_map.assign(max_user_token + 1, 2);
    for (symbol_entry *s = first_created_symbol; s; s = s->next_created) {
      if (s->kind != SYMBOL_TOKEN || s->end_alias) continue;
      int32_t &entry = user_token_map[s->user_number];
      if (entry != 2)
        fatal_format("tokens %s and %s both assigned number %d", symbol_names[entry].c_str(),
                     s->name.c_str(), s->user_number);
      entry = s->number;
    }
  }

  error_symbol_number = error_token->number;
  record_token_aliases();
  check_token_names();
  write_token_definitions(parser_file);

  if (start_entry->kind == SYMBOL_TOKEN)
    fatal_format("the start symbol %s is a token", start_entry->name.c_str());
  start_symbol = start_entry->number;

  if (defines_file) {
    write_token_definitions(defines_file);
    if (semantic_parser)
      for (int i = token_count; i < symbol_count; ++i)
        if (symbol_names[i][0] != '@')
          write_define(defines_file, "NT", symbol_names[i], i);
    // The lexer's view of the classic interface's variables.
    if (!pure_parser) {
      std::fputs("extern YYSTYPE yylval;\n", defines_file);
      if (locations_used) std::fputs("extern YYLTYPE yylloc;\n", defines_file);
      std::fputs("\n", defines_file);
    }
    std::fputs("#endif\n", defines_file);
    close_output(defines_file);
  }
}

void build_rule_arrays() {
  rule_items.assign(item_count + 1, 0);
  rule_lhs.assign(rule_count + 1, 0);
  rule_rhs_start.assign(rule_count + 1, 0);
  rule_precedence.assign(rule_count + 1, 0);
  rule_associativity.assign(rule_count + 1, 0);

  int i = 0;
  int r = 1;
  for (rule_node *node = rule_list; node; node = node->next) {
    rule_node *head = node;
    rule_lhs[r] = head->symbol->number;
    rule_rhs_start[r] = static_cast<int32_t>(i);
    for (node = head->next; node->symbol; node = node->next) {
      symbol_entry *s = node->symbol;
      rule_items[i++] = s->number;
      if (s->kind == SYMBOL_TOKEN) {
        rule_precedence[r] = s->precedence;
        rule_associativity[r] = s->associativity;
      }
    }
    if (symbol_entry *p = head->precedence_symbol) {
      rule_precedence[r] = p->precedence;
      rule_associativity[r] = p->associativity;
    }
    rule_items[i++] = static_cast<int32_t>(-r);
    ++r;
  }
  if (i != item_count || r - 1 != rule_count) internal_error("build_rule_arrays");
  rule_items[i] = 0;
  rule_line.resize(rule_count + 1);
}
