// The LR(0) automaton: one record per state, the transitions and the
// reducible rules of each state, and the accepting state.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <vector>

struct state_core {
  int32_t number = 0;
  int32_t entry_symbol = 0;      // symbol whose transition enters the state
  std::vector<int32_t> kernel;   // kernel item numbers, ascending
};

// Transitions of one state, in ascending order of their symbols (tokens
// before nonterminals). Conflict resolution replaces a removed shift by 0
// in place; every reader skips 0 entries.
struct shift_list {
  int32_t state = 0;
  std::vector<int32_t> targets;
};

// Rules reducible in one state, ascending.
struct reduction_list {
  int32_t state = 0;
  std::vector<int32_t> rules;
};

// All states in number order (a deque: records never move once made).
extern std::deque<state_core> state_list;
// Records in ascending state order.
extern std::list<shift_list> shift_lists;
extern std::list<reduction_list> reduction_lists;

extern int state_count;
extern int accepting_state;

// Sixth pipeline stage.
void build_lr0_states();
