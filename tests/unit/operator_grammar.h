// The operator grammar with one operator of each associativity, and its
// automaton as derived by hand.
#pragma once

#include <algorithm>
#include <string>

#include "hand_automaton.h"

// %left '+'  %right '^'  %nonassoc '<'
// e : e '+' e | e '^' e | e '<' e | 'x' ;
//
// Tokens 3 '+', 4 '^', 5 '<', 6 'x'; e is 7. The LR(0) states:
//   0: -                       'x' -> 1, e -> 2
//   1: e -> 'x' .              reduce 4
//   2: e -> e . '+' e ...      $ -> 9, '+' -> 3, '^' -> 4, '<' -> 5
//   3: e -> e '+' . e          'x' -> 1, e -> 6
//   4: e -> e '^' . e          'x' -> 1, e -> 7
//   5: e -> e '<' . e          'x' -> 1, e -> 8
//   6: e -> e '+' e . and the three e -> e . op e   '+' '^' '<' -> 3 4 5, reduce 1
//   7: likewise for rule 2, 8 for rule 3
//   9: $ -> 10, 10: accept
// Every e is followed by $, '+', '^' and '<'.
struct operator_grammar : hand_automaton {
  int plus, power, less, x, e;
  operator_grammar() {
    plus = token("'+'", 1, ASSOC_LEFT);
    power = token("'^'", 2, ASSOC_RIGHT);
    less = token("'<'", 3, ASSOC_NONASSOC);
    x = token("'x'");
    e = nonterminal("e");
    rule(e, {e, plus, e});
    rule(e, {e, power, e});
    rule(e, {e, less, e});
    rule(e, {x});
  }
  void build() {
    std::vector<int> follow_e{0, plus, power, less};
    hand_state &s0 = state();
    s0.targets = {1, 2};
    hand_state &s1 = state();
    s1.entry_symbol = x;
    s1.kernel = {int32_t(item(4, 1))};
    s1.rules = {4};
    hand_state &s2 = state();
    s2.entry_symbol = e;
    s2.kernel = {int32_t(item(1, 1)), int32_t(item(2, 1)), int32_t(item(3, 1))};
    s2.targets = {9, 3, 4, 5};
    for (int r = 1; r <= 3; ++r) {
      hand_state &s = state();
      s.entry_symbol = r == 1 ? plus : r == 2 ? power : less;
      s.kernel = {int32_t(item(r, 2))};
      s.targets = {1, int32_t(5 + r)};
    }
    for (int r = 1; r <= 3; ++r) {
      hand_state &s = state();
      s.entry_symbol = e;
      s.kernel = {int32_t(item(1, 1)), int32_t(item(2, 1)), int32_t(item(3, 1))};
      s.kernel.push_back(int32_t(item(r, 3)));
      std::sort(s.kernel.begin(), s.kernel.end());
      s.targets = {3, 4, 5};
      s.rules = {int32_t(r)};
      s.lookaheads = {follow_e};
    }
    hand_state &s9 = state();
    s9.targets = {10};
    state();
    load();
  }
};

// The resolution lines of the report for this grammar, derived by hand
// from the levels ('+' 1 left, '^' 2 right, '<' 3 nonassociative; each rule
// takes its operator's level): '+' reduces everywhere (a left tie in state
// 6, lower elsewhere); '^' shifts over rule 1 (higher) and rule 2 (a right
// tie) and reduces under rule 3; '<' shifts over rules 1 and 2 and is an
// error against rule 3 (a nonassociative tie).
inline const std::string operator_resolution_log =
    "Conflict in state 6 between rule 1 and token '+' resolved as reduce.\n"
    "Conflict in state 6 between rule 1 and token '^' resolved as shift.\n"
    "Conflict in state 6 between rule 1 and token '<' resolved as shift.\n"
    "Conflict in state 7 between rule 2 and token '+' resolved as reduce.\n"
    "Conflict in state 7 between rule 2 and token '^' resolved as shift.\n"
    "Conflict in state 7 between rule 2 and token '<' resolved as shift.\n"
    "Conflict in state 8 between rule 3 and token '+' resolved as reduce.\n"
    "Conflict in state 8 between rule 3 and token '^' resolved as reduce.\n"
    "Conflict in state 8 between rule 3 and token '<' resolved as an error.\n";
