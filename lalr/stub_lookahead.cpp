// Placeholder lookaheads until the real ones land.
#include "lalr/lookahead.h"
// Supplies empty lookahead tables and inert functions under names that lookahead.cpp also defines,
// so a program links only one.
std::vector<state_core *> state_cores;
std::vector<int16_t> state_symbol, lookahead_index, lookahead_rule, goto_index, goto_from_state,
    goto_to_state;
std::vector<shift_list *> state_shifts;
std::vector<reduction_list *> state_reductions;
std::vector<uint8_t> state_is_consistent;
bit_matrix lookahead_sets;
int token_set_words, goto_count;
int map_goto(int, int) { return 0; }
// Sizes no table: lookahead_index stays empty, even for state 0.
void compute_lalr_lookaheads() {}
