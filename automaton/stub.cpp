// Placeholder automaton until the real one lands.
#include "automaton/bitset.h"
#include "automaton/derivations.h"
#include "automaton/states.h"
std::vector<int16_t> derivation_block;
std::vector<int32_t> derivation_start;
std::vector<uint8_t> nullable_flags;
std::deque<state_core> state_list;
std::list<shift_list> shift_lists;
std::list<reduction_list> reduction_lists;
int state_count, accepting_state;
// The matrix stays as passed in, and the reflexive form below sets no diagonal bits either.
void transitive_closure(bit_matrix &, int) {}
void reflexive_transitive_closure(bit_matrix &, int) {}
// derivation_start stays empty, so derivation_lists has no element to index for any symbol after
// this call.
void build_derivations() {}
void find_nullable() {}
// state_count and accepting_state keep their static zero.
void build_lr0_states() {}
