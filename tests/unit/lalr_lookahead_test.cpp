// Lookahead rows: the consistency test, reads, includes (with nullable
// tails and cycles), the start goto's end of input, and the goto limit.
#include <gtest/gtest.h>

#include "automaton/states.h"
#include "grammar/grammar.h"
#include "grammar_fixture.h"
#include "lalr/lookahead.h"
#include "support/diagnostics.h"

namespace {

int total_rows() { return lookahead_index[std::size_t(state_count)]; }

// The state entered from `from` on `symbol`.
int target(int from, const std::string &symbol) {
  const int x = symbol_number(symbol);
  for (int32_t t : state_shifts[std::size_t(from)]->targets)
    if (state_symbol[t] == x) return t;
  ADD_FAILURE() << "no transition on " << symbol << " from " << from;
  return 0;
}

// "rule: tokens" for each row of a state.
std::vector<std::string> rows_of(int state) {
  std::vector<std::string> out;
  for (int row = lookahead_index[state]; row < lookahead_index[state + 1]; ++row)
    out.push_back(std::to_string(lookahead_rule[row]) + ": " +
                  token_names(set_members(lookahead_sets.row(row), token_count)));
  return out;
}

TEST(Lookaheads, OneReductionIsConsistentUnlessATokenIsShifted) {
  // After 'a': S -> 'a' . B, S -> 'a' ., B -> . C with C without rules:
  // one reduction and only nonterminal transitions.
  load_grammar("%nterm C  S: 'a' B | 'a'; B: C;");
  run_lookaheads();
  int after_a = target(0, "'a'");
  EXPECT_TRUE(state_is_consistent[after_a]);
  EXPECT_EQ(total_rows(), 0);

  // After A: S -> A ., S -> A . 'x': one row, reduced on end of input.
  load_grammar("S: A | A 'x'; A: 'a';");
  run_lookaheads();
  int after_A = target(0, "A");
  EXPECT_FALSE(state_is_consistent[after_A]);
  EXPECT_EQ(rows_of(after_A), (std::vector<std::string>{"1: $"}));
  EXPECT_EQ(total_rows(), 1);
}

TEST(Lookaheads, TwoReductionsWithoutTransitionsGetTwoRows) {
  load_grammar("S: A 'x' | B 'y'; A: 'a'; B: 'a';");
  run_lookaheads();
  int after_a = target(0, "'a'");
  EXPECT_EQ(state_shifts[after_a], nullptr);
  EXPECT_EQ(rows_of(after_a), (std::vector<std::string>{"3: 'x'", "4: 'y'"}));
}

TEST(Lookaheads, ErrorShiftWithoutReductionsIsInconsistentWithoutRows) {
  load_grammar("S: error ';' | 'x';");
  run_lookaheads();
  EXPECT_FALSE(state_is_consistent[0]);
  EXPECT_EQ(lookahead_index[0], lookahead_index[1]);
  EXPECT_EQ(total_rows(), 0);
}

TEST(Lookaheads, GrammarWithoutInconsistentStatesHasNoRows) {
  load_grammar("S: 'a' T; T: 'b' | 'c';");
  run_lookaheads();
  EXPECT_EQ(lookahead_index, std::vector<int32_t>(std::size_t(state_count) + 1, 0));
  EXPECT_EQ(lookahead_sets.rows, 0);
}

TEST(Lookaheads, NullableTailIncludesTheEnclosingGoto) {
  // A: B C with C nullable: the goto on B includes the goto on A, so B's
  // reduction after 'b' sees what follows A in both contexts.
  load_grammar("S: A 'z' | 'q' A 'w'; A: B C; B: 'b' | 'b' 'c'; C: ;");
  run_lookaheads();
  int after_b = target(0, "'b'");
  EXPECT_EQ(after_b, target(target(0, "'q'"), "'b'"));
  EXPECT_EQ(rows_of(after_b), (std::vector<std::string>{"4: 'z' 'w'"}));
}

TEST(Lookaheads, IncludesCycleGivesEqualFollowSets) {
  // Gotos on A and B from state 0 include each other: both follow sets
  // are {'e', 'f'}, though 'e' is read only after A and 'f' only after B.
  load_grammar("S: A 'e' | B 'f'; A: B; B: A | 'y';");
  run_lookaheads();
  EXPECT_EQ(rows_of(target(0, "A")), (std::vector<std::string>{"4: 'e' 'f'"}));
  EXPECT_EQ(rows_of(target(0, "B")), (std::vector<std::string>{"3: 'e' 'f'"}));
}

TEST(Lookaheads, StartGotoReadsEndOfInput) {
  load_grammar("S: S 'x' | 'y' | 'y' 'z';");
  run_lookaheads();
  EXPECT_EQ(rows_of(target(0, "'y'")), (std::vector<std::string>{"2: $ 'x'"}));
  // The start goto itself: end of input first, to the state before the
  // accepting state.
  int g = target(0, "S");
  EXPECT_EQ(state_shifts[g]->targets.front(), accepting_state - 1);
  EXPECT_EQ(state_symbol[state_shifts[g]->targets.front()], 0);
}

TEST(Lookaheads, GotoNumberingAndMapGoto) {
  load_grammar("S: A B | B; A: 'a'; B: 'b';");
  run_lookaheads();
  // Gotos by nonterminal, then source state: S from 0; A from 0; B from 0
  // and from state 3.
  const int S = symbol_number("S"), A = symbol_number("A"), B = symbol_number("B");
  EXPECT_EQ(goto_count, 4);
  EXPECT_EQ(goto_index[S], 0);
  EXPECT_EQ(goto_index[A], 1);
  EXPECT_EQ(goto_index[B], 2);
  EXPECT_EQ(goto_index[symbol_count], 4);
  EXPECT_EQ(goto_from_state, (std::vector<int32_t>{0, 0, 0, 3}));
  EXPECT_EQ(goto_to_state, (std::vector<int32_t>{6, 3, 4, 5}));
  EXPECT_EQ(map_goto(3, B), 3);
  EXPECT_EQ(map_goto(0, B), 2);
  EXPECT_EQ(map_goto(0, S), 0);
}

TEST(Lookaheads, DeepReadsChainDoesNotExhaustTheStack) {
  // The goto on N from each position reads the goto on N from the next:
  // a chain of 32000 gotos traversed in one depth-first walk.
  const int n = 32000;
  std::string text = "S:";
  for (int i = 0; i < n; ++i) text += " N";
  text += " 'z'; N: | 'n';";
  load_grammar(text);
  run_lookaheads();
  EXPECT_EQ(goto_count, n + 1);
  // Every position state reduces N -> (empty) on 'n' and 'z' alike, the
  // last one only on 'z'.
  int state = 0;
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(rows_of(state), (std::vector<std::string>{i < n - 1 ? "2: 'z' 'n'" : "2: 'z'"}))
        << "position " << i;
    if (::testing::Test::HasFailure()) break;
    state = target(state, "N");
  }
}

TEST(Lookaheads, GotosPast16Bits) {
  load_grammar(subset_grammar(10));  // 10334 states, 46091 gotos
  run_lookaheads();
  EXPECT_EQ(state_count, 10334);
  EXPECT_EQ(goto_count, 46091);
}

TEST(Lookaheads, LookaheadRowsPast16Bits) {
  // Each of the four states after 'a', 'b', 'c', 'd' reduces all 10000
  // empty rules X<i>: 40000 rows, every other state consistent.
  std::string text = "S: 'a' U | 'b' U | 'c' U | 'd' U; U:";
  for (int i = 0; i < 10000; ++i) text += std::string(i ? " |" : "") + " X" + std::to_string(i);
  text += ";";
  for (int i = 0; i < 10000; ++i) text += " X" + std::to_string(i) + ": ;";
  load_grammar(text);
  run_lookaheads();
  EXPECT_EQ(lookahead_index[std::size_t(state_count)], 40000);
}

}  // namespace
