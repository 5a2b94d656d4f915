// Test-only: sets the packed-grammar globals from a compact text such as
//   "%start s  s: w 'x' | 'y' | 'c' w 'w' ;  w: s ;"
// Identifiers that have rules (or are named by %nterm) are nonterminals,
// numbered in order of their first rule or declaration; every other
// identifier or quoted character is a token, numbered after $, error and
// $illegal. in order of first appearance (%token fixes an order first).
// "error" is token 1. The start symbol is the first rule's left-hand side
// unless %start names another.
#pragma once

#include <string>
#include <vector>

#include "automaton/bitset.h"

void load_grammar(const std::string &text);
// Symbol number of a name as load_grammar numbered it.
int symbol_number(const std::string &name);
// build_derivations, find_nullable, build_lr0_states.
void run_automaton();
// run_automaton, then compute_lalr_lookaheads.
void run_lookaheads();
// A grammar whose LR(0) states remember which of n symbols were seen:
// S: A0 | ... | An-1; Ai: ai | aj Ai (j != i). About n * 2^(n-1) states
// and more gotos, from a grammar of n * (n + 1) rules.
std::string subset_grammar(int n);
// Members of a token set row, ascending.
std::vector<int> set_members(const bit_word *row, int members);
// Names of a token set, e.g. "$ 'x' ID".
std::string token_names(const std::vector<int> &tokens);
