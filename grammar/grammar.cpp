// The packed grammar's arrays and counts; the reader fills them in.
#include "grammar/grammar.h"

// Storage for the packed grammar, with no logic of its own; at namespace scope, whatever has no
// initializer starts as zero or empty.
int token_count, nonterminal_count, symbol_count, rule_count, item_count;
int start_symbol, error_symbol_number, max_user_token;
int semantic_parser, pure_parser, expected_conflict_count, union_declared;
int locations_used, user_token_numbers_used;
int definitions_declare_yylex, definitions_declare_yyerror;
unsigned definitions_mention_byacc_macros, definitions_define_byacc_macros;

// If rule 1 starts at 0 in rule_items and rule 2 at 3, rule_length(1) is 3 - 0 - 1 = 2, the last
// entry being the rule's end marker.
std::vector<int32_t> rule_items, rule_lhs, rule_rhs_start, rule_precedence, rule_associativity;
std::vector<int32_t> rule_line, rules_with_actions;
std::vector<int64_t> action_text_start, action_text_end;
std::vector<std::string> symbol_names;
std::vector<int32_t> symbol_precedence, symbol_associativity, user_token_map;

// Zero is a count a grammar can declare, so undeclared needs -1; write_conflict_totals compares it
// as 0.
int expected_rr_conflict_count = -1;
int expect_line, expect_rr_line;
std::string token_prefix;
int end_token_alias;
std::string end_token_name;
std::vector<std::string> token_aliases;
int error_verbose, locations_declared;
std::vector<parameter_declaration> parse_parameters, lex_parameters;
