// The automaton behind the parser as code (direct.cpp): the parse
// records' rows decoded per state, the blocks of states with identical
// rows, the predecessors of every state, the states that can lie beneath a
// reduction, and the choice of the blocks written as code when a grammar
// has more than --direct-states of them.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace direct_model {

// The table parser's mark of a state that takes no lookahead, and of an
// error entry.
constexpr int32_t YYFLAG = -32767;

// An action: > 0 shifts into that state, < 0 reduces by minus that rule,
// 0 is a syntax error.
using action = int32_t;

struct row_entry {
  int32_t key;  // a token of a state row, a state of a goto row
  int32_t target;
};


// The automaton as the machine sees it: the numbers of the parse records,
// the rows decoded, the blocks of states that share a row, the
// predecessors of every state and which blocks are written as code.
struct direct_work {
  int state_count = 0;
  int token_count = 0;
  int nonterminal_count = 0;
  int rule_count = 0;
  int last_cell = -1;
  // The parse records' numbers, as the table parser reads them.
  std::vector<int32_t> pact, defact, pgoto, defgoto, check, value;
  std::vector<int32_t> rule_lhs, rule_length;
  std::vector<bool> rule_action;
  // The nonterminal transitions of the automaton, kept from the lookahead
  // computation: per nonterminal index, goto_first[n] .. goto_first[n + 1].
  std::vector<int32_t> goto_first, goto_from, goto_to;

  // Per state: the state whose block it shares (itself for the first of
  // its kind); per block: its explicit entries, its members.
  std::vector<int32_t> block_of;
  std::vector<std::vector<row_entry>> rows;
  std::vector<std::vector<int32_t>> members;
  // Per block whose row takes the end of input for the token that names it
  // in the rules (end_token_alias): that token's action.
  std::map<int32_t, action> end_alias_actions;
  // Per rule: the blocks that reduce by it.
  std::vector<std::vector<int32_t>> reducing_blocks;
  // Per state: the states with a transition into it.
  std::vector<std::vector<int32_t>> predecessors;
  // Per block: whether it is written as code; the others are left to the
  // table parser's loop.
  std::vector<bool> coded;
  // A stamp per state for the set walks.
  std::vector<uint32_t> seen;
  uint32_t stamp = 0;
};

extern direct_work work;

bool in_table(int cell);
action default_action(int state);
// Whether a block reads a lookahead (else it reduces by its default).
bool reads(int block);
// The explicit gotos of a nonterminal, without those to its default.
std::vector<row_entry> decode_goto_row(int nonterminal);
// The state after a reduction to `nonterminal` that uncovers `state`, or
// -1 if the automaton has no such transition.
int32_t goto_of(int32_t state, int nonterminal);
// The states that can lie `length` entries beneath the top of the stack
// when one of the blocks' states is on top.
std::vector<int32_t> states_beneath(const std::vector<int32_t> &blocks, int length);
// Fills work from the parse records and the kept gotos: rows, blocks,
// predecessors, the blocks that reduce by each rule and the coded blocks.
void take_records();
// Keeps the automaton's nonterminal transitions.
void keep_gotos();

}  // namespace direct_model
