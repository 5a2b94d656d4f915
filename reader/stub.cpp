// Placeholder reader until the real one lands.
#include "reader/grammar.h"
// Defined at namespace scope, so these counts start at zero and the vectors below start empty.
int token_count, nonterminal_count, symbol_count, rule_count, item_count, start_symbol,
    error_symbol_number, max_user_token;
std::vector<int16_t> rule_items, rule_lhs, rule_rhs_start, rule_precedence, rule_associativity,
    rule_line, symbol_precedence, symbol_associativity, user_token_map;
std::vector<std::string> symbol_names;
int semantic_parser, pure_parser, expected_conflict_count, union_declared, locations_used,
    user_token_numbers_used;
// Leaves the counts and tables above as they were.
void read_grammar() {}
