// LALR(1) lookaheads: direct per-state access to the automaton, the
// lookahead rows of inconsistent states, and the numbering of gotos.
#pragma once

#include <cstdint>
#include <vector>

#include "automaton/bitset.h"
#include "automaton/states.h"

// Per state, indexed 0 .. state_count - 1.
extern std::vector<state_core *> state_cores;
extern std::vector<int32_t> state_symbol;
extern std::vector<shift_list *> state_shifts;         // nullptr: none
extern std::vector<reduction_list *> state_reductions; // nullptr: none
extern std::vector<uint8_t> state_is_consistent;
// state_count + 1 entries: rows of state s are
// lookahead_index[s] .. lookahead_index[s + 1] - 1.
extern std::vector<int32_t> lookahead_index;

extern std::vector<int32_t> lookahead_rule;   // per row: its rule
extern bit_matrix lookahead_sets;             // per row: token_set_words words
extern int token_set_words;                   // set_words(token_count)

// Gotos grouped by nonterminal, then by ascending source state.
// goto_index is indexed by symbol number (token_count .. symbol_count).
extern std::vector<int32_t> goto_index;
extern std::vector<int32_t> goto_from_state;
extern std::vector<int32_t> goto_to_state;
extern int goto_count;

// Goto number of the transition from state on nonterminal.
int map_goto(int state, int nonterminal);

// Seventh pipeline stage.
void compute_lalr_lookaheads();
