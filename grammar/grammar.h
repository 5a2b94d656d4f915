// The packed grammar: the arrays and counts that the reader fills in and
// every later stage reads; it includes nothing of the program's own. Symbols: 0 is the end of input ("$"), 1 is `error`,
// 2 is `$illegal.`, then the other tokens up to token_count - 1, then the
// nonterminals up to symbol_count - 1. Rules are numbered from 1; the
// rule-indexed arrays have rule_count + 1 entries and entry 0 unused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum : int32_t { ASSOC_NONE = 0, ASSOC_RIGHT = 1, ASSOC_LEFT = 2, ASSOC_NONASSOC = 3 };

extern int token_count;
extern int nonterminal_count;
extern int symbol_count;
extern int rule_count;
extern int item_count;
extern int start_symbol;
extern int error_symbol_number;
extern int max_user_token;

// Each rule's right-hand-side symbols followed by minus its rule number;
// entry item_count is 0.
extern std::vector<int32_t> rule_items;
extern std::vector<int32_t> rule_lhs;
extern std::vector<int32_t> rule_rhs_start;
extern std::vector<int32_t> rule_precedence;
extern std::vector<int32_t> rule_associativity;
extern std::vector<int32_t> rule_line;
// The number of symbols on rule r's right-hand side.
inline int rule_length(int r) {
  int next_start = r < rule_count ? int(rule_rhs_start[r + 1]) : item_count;
  return next_start - rule_rhs_start[r] - 1;
}
// The rules whose action does something: its case in the action text
// holds more than blanks, semicolons and comments.
extern std::vector<int32_t> rules_with_actions;
// Where each of those cases lies in the action text, in the same order:
// bytes action_text_start[k] .. action_text_end[k] of the action file.
extern std::vector<int64_t> action_text_start, action_text_end;

// symbol_count + 1 entries (the last one empty); entry 0 is "$".
extern std::vector<std::string> symbol_names;
extern std::vector<int32_t> symbol_precedence;
extern std::vector<int32_t> symbol_associativity;
// Only when user_token_numbers_used: max_user_token + 1 entries mapping a
// user token code to its symbol number (2 for codes no token has).
extern std::vector<int32_t> user_token_map;

// Grammar flags set by the declarations.
extern int semantic_parser;
extern int pure_parser;
extern int expected_conflict_count;
extern int union_declared;
extern int locations_used;
extern int user_token_numbers_used;

// Whether the grammar's %{ %} text declares or defines yylex, yyerror at
// file scope.
extern int definitions_declare_yylex;
extern int definitions_declare_yyerror;
// The macros of grammars written for byacc, which the parser defines when
// the grammar's text uses them and does not define them itself. Bit k of
// the masks stands for byacc_macro_names[k]: what the %{ %} text mentions,
// and what it #defines.
enum : int { BYACC_PARSE_DECL = 0, BYACC_LEX_DECL = 1, BYACC_ERROR_DECL = 2, BYACC_ERROR_CALL = 3, BYACC_MACRO_COUNT = 4 };
inline constexpr const char *byacc_macro_names[BYACC_MACRO_COUNT] = {"YYPARSE_DECL", "YYLEX_DECL", "YYERROR_DECL",
                                                                   "YYERROR_CALL"};
extern unsigned definitions_mention_byacc_macros;
extern unsigned definitions_define_byacc_macros;
// Extensions the declarations may ask for. %expect-rr: the reduce/reduce
// conflicts expected, -1 when not declared.
extern int expected_rr_conflict_count;
// Lines of the %expect and %expect-rr declarations, 0 when there is none.
extern int expect_line;
extern int expect_rr_line;
// %error-verbose: the parser defines YYERROR_VERBOSE.
extern int error_verbose;
// %locations: locations are kept (locations_used is set too), and a pure
// parser hands yyerror the error's location.
extern int locations_declared;
// Extra parameters of yyparse (%parse-param) and arguments of yylex
// (%lex-param), in order: each declaration as written and the name it
// declares.
struct parameter_declaration {
  std::string declaration;
  std::string name;
};
extern std::vector<parameter_declaration> parse_parameters;
extern std::vector<parameter_declaration> lex_parameters;
// %define api.token.prefix: written before each token's name in its
// #define, empty when not given.
extern std::string token_prefix;
// The token that a name of the end of input (YYEOF, or a token numbered 0)
// is in the rules that use it; 0 when no rule does.
extern int end_token_alias;
// The string a grammar gives the end of input as its alias (`%token END 0
// "end of file"`), as a C string literal; empty when it gives none. The
// parser's messages name the end of input by it.
extern std::string end_token_name;
// Each token's alias (`%token NAME "name"`) as the grammar writes it, in
// double quotes; empty for a token without one. Indexed by symbol number,
// token_count entries.
extern std::vector<std::string> token_aliases;
