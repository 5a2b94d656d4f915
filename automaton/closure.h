// LR(0) item closure: the closure of a state's kernel, through the
// nonterminals that stand first in rules, into one reused buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "automaton/bitset.h"

// Result of the last item_closure, ascending: closure_items[0 .. closure_length).
extern std::vector<int32_t> closure_items;
extern int closure_length;

// Sets up the closures of a grammar with `items` items; the work storage
// lives until free_item_closure.
void init_item_closure(int items);
// kernel: n ascending item numbers (n may be 0: the initial state).
void item_closure(const int32_t *kernel, int n);
void free_item_closure();
