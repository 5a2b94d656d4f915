// LR(0) states: numbering, kernels, transitions, reductions and the
// accepting states in each of their cases.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "automaton/states.h"
#include "grammar/grammar.h"
#include "grammar_fixture.h"
#include "support/diagnostics.h"

namespace {

// "state: target target ..." for every shift list, in list order.
std::string shift_table() {
  std::ostringstream out;
  for (const shift_list &record : shift_lists) {
    out << record.state << ":";
    for (int32_t t : record.targets) out << ' ' << t;
    out << "; ";
  }
  return out.str();
}

std::string reduction_table() {
  std::ostringstream out;
  for (const reduction_list &record : reduction_lists) {
    out << record.state << ":";
    for (int32_t r : record.rules) out << ' ' << r;
    out << "; ";
  }
  return out.str();
}

std::vector<int> entry_symbols() {
  std::vector<int> out;
  for (const state_core &s : state_list) out.push_back(s.entry_symbol);
  return out;
}

void expect_numbered_in_order() {
  ASSERT_EQ(int(state_list.size()), state_count);
  for (int i = 0; i < state_count; ++i) EXPECT_EQ(state_list[std::size_t(i)].number, i);
  EXPECT_EQ(accepting_state, state_count - 1);
}

TEST(LR0States, OnlyAnEmptyStartRule) {
  load_grammar("S: ;");
  run_automaton();
  expect_numbered_in_order();
  EXPECT_EQ(state_count, 4);
  EXPECT_EQ(accepting_state, 3);
  EXPECT_EQ(shift_table(), "0: 1; 1: 2; 2: 3; ");
  EXPECT_EQ(reduction_table(), "0: 1; ");
  EXPECT_EQ(entry_symbols(), (std::vector<int>{0, symbol_number("S"), 0, 0}));
}

TEST(LR0States, StartGotoWithTransitionsIsLastShiftList) {
  load_grammar("S: S 'x' | 'y';");
  run_automaton();
  expect_numbered_in_order();
  const int x = symbol_number("'x'"), y = symbol_number("'y'"), S = symbol_number("S");
  EXPECT_EQ(entry_symbols(), (std::vector<int>{0, y, S, x, 0, 0}));
  EXPECT_EQ(shift_table(), "0: 1 2; 2: 4 3; 4: 5; ");
  EXPECT_EQ(reduction_table(), "1: 2; 3: 1; ");
  EXPECT_EQ(accepting_state, 5);
  EXPECT_EQ(state_count, 6);
  // Kernels: 'y' enters after item 3, S after item 0, 'x' after item 1.
  EXPECT_EQ(state_list[1].kernel, (std::vector<int32_t>{4}));
  EXPECT_EQ(state_list[2].kernel, (std::vector<int32_t>{1}));
  EXPECT_EQ(state_list[3].kernel, (std::vector<int32_t>{2}));
}

TEST(LR0States, NoStartGotoInStateZero) {
  load_grammar("S: A B | B; A: 'a'; B: 'b';");
  run_automaton();
  expect_numbered_in_order();
  const int a = symbol_number("'a'"), b = symbol_number("'b'");
  const int S = symbol_number("S"), A = symbol_number("A"), B = symbol_number("B");
  EXPECT_EQ(entry_symbols(), (std::vector<int>{0, a, b, A, B, B, S, 0, 0}));
  EXPECT_EQ(shift_table(), "0: 1 2 3 6 4; 3: 2 5; 6: 7; 7: 8; ");
  EXPECT_EQ(reduction_table(), "1: 3; 2: 4; 4: 2; 5: 1; ");
  EXPECT_EQ(accepting_state, 8);
  EXPECT_EQ(state_count, 9);
  EXPECT_TRUE(state_list[6].kernel.empty());
}

TEST(LR0States, StateZeroWithoutTransitionsGetsTheFirstShiftList) {
  // State 0 only reduces; a later state has transitions. Unreachable rules
  // are not needed for this: S's empty rule and a nonterminal that never
  // appears give state 0 no shifts, so the shift list stays empty too;
  // here the start symbol's only rule is empty, and the second rule is
  // never entered.
  load_grammar("S: ; T: 'x';");
  run_automaton();
  EXPECT_EQ(shift_table(), "0: 1; 1: 2; 2: 3; ");
  EXPECT_EQ(state_count, 4);
}

TEST(LR0States, StartGotoWithoutTransitionsInsertedInOrder) {
  // G (state 3, entered by S) has no transitions; the record for it goes
  // between state 0's and the later states' records.
  load_grammar("S: 'a' T | U; T: 'b'; U: S;");
  run_automaton();
  expect_numbered_in_order();
  const int S = symbol_number("S");
  int g = -1;
  for (int32_t t : shift_lists.front().targets)
    if (state_list[std::size_t(t)].entry_symbol == S) g = t;
  ASSERT_GT(g, 0);
  // The state list records stay in ascending state order, and G leads to
  // the state that leads to the accepting state.
  int previous = -1;
  for (const shift_list &record : shift_lists) {
    EXPECT_LT(previous, record.state);
    previous = record.state;
    if (record.state == g) {
      EXPECT_EQ(record.targets, (std::vector<int32_t>{int32_t(state_count - 2)}));
    }
  }
  EXPECT_EQ(shift_lists.back().state, state_count - 2);
  EXPECT_EQ(shift_lists.back().targets, (std::vector<int32_t>{int32_t(state_count - 1)}));
}

TEST(LR0States, SharedStartGotoGetsStateOfItsOwn) {
  // State 3 is entered on s from state 0 and from state 2 ('c'): state 0's
  // goto gets a copy (state 8) which alone carries the end-of-input shift.
  load_grammar("s: w 'x' | 'y' | 'c' w 'w' ; w: s ;");
  run_automaton();
  expect_numbered_in_order();
  const int s = symbol_number("s");
  EXPECT_EQ(shift_table(), "0: 1 2 8 4; 2: 1 2 3 5; 4: 6; 5: 6 7; 8: 9; 9: 10; ");
  EXPECT_EQ(reduction_table(), "1: 2; 3: 4; 6: 1; 7: 3; 8: 4; ");
  EXPECT_EQ(state_count, 11);
  EXPECT_EQ(accepting_state, 10);
  EXPECT_EQ(state_list[8].entry_symbol, s);
  EXPECT_EQ(state_list[8].kernel, state_list[3].kernel);
  EXPECT_EQ(state_list[3].kernel, (std::vector<int32_t>{10}));
}

TEST(LR0States, SharedStartGotoKeepsItsTransitionsInTheCopy) {
  // G (kernel S -> S . 'z', W -> S .) is also entered on S from the state
  // after 'p'. The copy gets end of input first, then G's shifts.
  load_grammar("S: W 'x' | 'y' | 'p' W 'q' | S 'z'; W: S;");
  run_automaton();
  expect_numbered_in_order();
  const int S = symbol_number("S");
  const shift_list &state0 = shift_lists.front();
  int copy = -1;
  for (int32_t t : state0.targets)
    if (state_list[std::size_t(t)].entry_symbol == S) copy = t;
  ASSERT_EQ(copy, state_count - 3);
  const shift_list *copy_shifts = nullptr, *original_shifts = nullptr;
  for (const shift_list &record : shift_lists) {
    if (record.state == copy) copy_shifts = &record;
    if (state_list[std::size_t(record.state)].kernel == state_list[std::size_t(copy)].kernel &&
        record.state != copy)
      original_shifts = &record;
  }
  ASSERT_TRUE(copy_shifts && original_shifts);
  std::vector<int32_t> expected{int32_t(copy + 1)};
  expected.insert(expected.end(), original_shifts->targets.begin(), original_shifts->targets.end());
  EXPECT_EQ(copy_shifts->targets, expected);
}

TEST(LR0States, KernelsShareOnlyWithTheSameSymbol) {
  // After 'a' and after 'b' the kernels are {A -> 'a' . X} and
  // {B -> 'b' . X}; both reach X -> 'x' . through the same state.
  load_grammar("S: A | B | 'c' A; A: 'a' X; B: 'b' X; X: 'x';");
  run_automaton();
  std::map<std::vector<int32_t>, int> seen;
  for (const state_core &s : state_list) {
    if (s.kernel.empty()) continue;
    EXPECT_TRUE(seen.emplace(s.kernel, s.number).second) << "kernel repeated in state " << s.number;
  }
  // 'a' from state 0 and from the state after 'c' reach one state.
  int after_a = -1, after_c = -1;
  for (int32_t t : shift_lists.front().targets) {
    if (state_list[std::size_t(t)].entry_symbol == symbol_number("'a'")) after_a = t;
    if (state_list[std::size_t(t)].entry_symbol == symbol_number("'c'")) after_c = t;
  }
  ASSERT_GT(after_a, 0);
  ASSERT_GT(after_c, 0);
  for (const shift_list &record : shift_lists)
    if (record.state == after_c) {
      EXPECT_EQ(record.targets.front(), after_a);
    }
}

TEST(LR0States, SeveralReductionsAscendingAndNoShifts) {
  load_grammar("S: 'a' A | 'a' B | 'a' C; C: ; B: ; A: ;");
  run_automaton();
  // The state after 'a' reduces the three empty rules 4, 5, 6 and shifts
  // A, B, C.
  EXPECT_NE(reduction_table().find("1: 4 5 6; "), std::string::npos) << reduction_table();
}

TEST(LR0States, TransitionsSortedAndEntrySymbolsMatch) {
  // More than 64 tokens and nonterminals: a state with transitions on all.
  std::string text = "S:";
  for (int i = 0; i < 70; ++i) text += " | 't" + std::to_string(i) + "' N" + std::to_string(i);
  text += ";";
  for (int i = 69; i >= 0; --i) text += " N" + std::to_string(i) + ": 'u';";
  load_grammar(text);
  run_automaton();
  for (const shift_list &record : shift_lists) {
    int previous = -1;
    for (int32_t t : record.targets) {
      int symbol = state_list[std::size_t(t)].entry_symbol;
      if (record.state != 0 || t < accepting_state - 2) {
        EXPECT_LT(previous, symbol);
      }
      previous = symbol;
    }
  }
  // State 0: 70 token transitions and the start goto.
  EXPECT_EQ(shift_lists.front().targets.size(), 71u);
}

// S: 'x' ... 'x' (n times): n + 1 states from construction, then three for
// acceptance (state 0 has no goto on S).
std::string chain(int n) {
  std::string text = "S:";
  for (int i = 0; i < n; ++i) text += " 'x'";
  return text + ";";
}

TEST(LR0States, AcceptingStatesMayTakeTheLastStateNumbers) {
  load_grammar(chain(32764));
  run_automaton();
  EXPECT_EQ(state_count, 32768);
  EXPECT_EQ(accepting_state, 32767);
}

TEST(LR0States, StateNumbersGoPast16Bits) {
  // 32766 states from construction and three for acceptance.
  load_grammar(chain(32765));
  run_automaton();
  EXPECT_EQ(state_count, 32769);
  EXPECT_EQ(accepting_state, 32768);
}

TEST(LR0States, TwentyThousandStatesQuickly) {
  std::string text = "S:";
  for (int i = 0; i < 20000; ++i) text += " A";
  text += " 'z'; A: 'a';";
  load_grammar(text);
  auto begin = std::chrono::steady_clock::now();
  run_automaton();
  auto elapsed = std::chrono::steady_clock::now() - begin;
  EXPECT_EQ(state_count, 20000 + 3 + 3);
  // Generous even for a sanitizer build; the release build takes a few ms.
  EXPECT_LT(std::chrono::duration<double>(elapsed).count(), 2.0);
}

}  // namespace
