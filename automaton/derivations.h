// For every nonterminal, its rules (derivation lists) and whether it
// derives the empty string.
#pragma once

#include <cstdint>
#include <vector>

// All lists back to back, each ended by -1, in nonterminal order.
extern std::vector<int32_t> derivation_block;
// Indexed by symbol number (token_count .. symbol_count - 1): start of the
// nonterminal's list in derivation_block.
extern std::vector<int32_t> derivation_start;
// Indexed by symbol number; 1 when the nonterminal is nullable.
extern std::vector<uint8_t> nullable_flags;

inline const int32_t *derivation_lists(int nonterminal) {
  return derivation_block.data() + derivation_start[nonterminal];
}

void build_derivations();
void find_nullable();
