// LR(0) item closure: the rules each nonterminal can enter through first
// symbols, and the closure of a state's kernel into one reused buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "automaton/bitset.h"

// One row per nonterminal (row 0 is the row of symbol token_count) over
// rule numbers 0 .. rule_count.
extern bit_matrix first_derivations;
extern int rule_set_words;

// Result of the last item_closure, ascending: closure_items[0 .. closure_length).
extern std::vector<int32_t> closure_items;
extern int closure_length;
extern bit_set closure_rules;


void init_item_closure(int items);
// kernel: n ascending item numbers (n may be 0: the initial state).
void item_closure(const int32_t *kernel, int n);
void free_item_closure();
