// The parse records: the tables that the simple skeleton's parse loop
// reads, written after the classic tables. Each holds the numbers of the
// classic tables that one step of the parse reads together, side by side
// in one pair of entries, so that the step loads one cache line and not
// two, and the classic tables are left to the other readers of the file.
// The records are gathered from the packed grammar and the action and goto
// tables while these are written (tables.cpp, compress.cpp).
#pragma once

#include <cstdint>
#include <vector>

class text_buffer;

struct parse_records {
  // Per rule r, entries 2r and 2r + 1: the left-hand side's index among
  // the nonterminals (yyr1 - YYNTBASE) and the length of the right-hand
  // side (yyr2), or -1 - the length when the rule's action does something
  // (rules_with_actions).
  std::vector<int32_t> rules;
  // Per state: yypact, yydefact.
  std::vector<int32_t> states;
  // Per nonterminal: yypgoto, yydefgoto.
  std::vector<int32_t> gotos;
  // Per cell 0 .. YYLAST: yycheck, yytable.
  std::vector<int32_t> cells;
};

extern parse_records records;

// Fills records.rules from rule_lhs, rule_rhs_start and rules_with_actions.
void gather_rule_records();
// Appends one pair to a record table.
inline void add_record(std::vector<int32_t> &table, int first, int second) {
  table.push_back(int32_t(first));
  table.push_back(int32_t(second));
}
// The tables yyrules, yystates, yygotos and yycells; releases the records.
void write_parse_records(text_buffer &out);
