// Bit matrix closures and LR(0) item closure.
#include <gtest/gtest.h>

#include "automaton/bitset.h"
#include "automaton/closure.h"
#include "automaton/derivations.h"
#include "grammar/grammar.h"
#include "grammar_fixture.h"

namespace {

TEST(BitMatrix, TransitiveClosureAcrossWords) {
  // A chain 0 -> 1 -> ... -> 129 given in descending pivot order, and a
  // back edge 129 -> 64 that closes a cycle over the later words.
  const int n = 130;
  bit_matrix m(n, n);
  for (int i = n - 2; i >= 0; --i) set_member(m.row(i), i + 1);
  set_member(m.row(129), 64);
  transitive_closure(m, n);
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) {
      bool expected = j < 64 ? k > j : k >= 64;
      ASSERT_EQ(test_member(m.row(j), k), expected) << j << " " << k;
    }
  bit_matrix r(3, 3);
  set_member(r.row(0), 1);
  reflexive_transitive_closure(r, 3);
  EXPECT_EQ(set_members(r.row(0), 3), (std::vector<int>{0, 1}));
  EXPECT_EQ(set_members(r.row(1), 3), (std::vector<int>{1}));
  EXPECT_EQ(set_members(r.row(2), 3), (std::vector<int>{2}));
}

std::vector<int> closure_of(std::vector<int32_t> kernel) {
  item_closure(kernel.data(), int(kernel.size()));
  return std::vector<int>(closure_items.begin(), closure_items.begin() + closure_length);
}

class ItemClosure : public ::testing::Test {
 protected:
  void prepare(const std::string &grammar) {
    load_grammar(grammar);
    build_derivations();
    find_nullable();
    init_item_closure(item_count);
  }
  void TearDown() override { free_item_closure(); }
};

TEST_F(ItemClosure, InitialStateAndKernels) {
  // Items: 0 A 1 'x' 2 -1 | 3 -2 | 4 B 5 -3 | 6 'y' 7 -4 | 8 A 9 B 10 -5
  prepare("S: A 'x' | ; A: B; B: 'y' | A B;");
  EXPECT_EQ(closure_of({}), (std::vector<int>{0, 3, 4, 6, 8}));
  // Before a token, at an end: the kernel alone.
  EXPECT_EQ(closure_of({1, 7}), (std::vector<int>{1, 7}));
  // A kernel item before B enters B's rules and, through B -> A B, A's.
  EXPECT_EQ(closure_of({9}), (std::vector<int>{4, 6, 8, 9}));
  EXPECT_EQ(closure_of({2, 9}), (std::vector<int>{2, 4, 6, 8, 9}));
}

TEST_F(ItemClosure, MutualFirstSymbolsEnterEachOther) {
  // Items: 0 A 1 -1 | 2 B 3 'a' 4 -2 | 5 'c' 6 -3 | 7 A 8 'b' 9 -4 |
  // 10 'd' 11 -5 | 12 'e' 13 A 14 -6. A and B stand first in each other's
  // rules: before either, all four rules of A and B are entered.
  prepare("S: A; A: B 'a' | 'c'; B: A 'b' | 'd'; C: 'e' A;");
  EXPECT_EQ(closure_of({0}), (std::vector<int>{0, 2, 5, 7, 10}));
  EXPECT_EQ(closure_of({13}), (std::vector<int>{2, 5, 7, 10, 13}));
  // C is entered by nothing: before 'e' the kernel stays alone, and one
  // closure leaves nothing behind for the next.
  EXPECT_EQ(closure_of({12}), (std::vector<int>{12}));
  EXPECT_EQ(closure_of({3, 8}), (std::vector<int>{3, 8}));
}

TEST_F(ItemClosure, EmptyRuleAndRuleWithoutRules) {
  prepare("%nterm N  S: E N 'x'; E: ;");
  // E's empty rule contributes its end marker, item 4; N adds nothing.
  EXPECT_EQ(closure_of({}), (std::vector<int>{0, 4}));
  EXPECT_EQ(closure_of({1}), (std::vector<int>{1}));
}

TEST_F(ItemClosure, StartSymbolNeverMentioned) {
  prepare("%start T  S: 'a'; T: 'b' | S 'c';");
  EXPECT_EQ(closure_of({}), (std::vector<int>{0, 2, 4}));
}

TEST_F(ItemClosure, RulesInLaterWords) {
  // Rules 1..65 are S: 't<i>'; rule 66 is S: 'p' X; rule 67 (W + 3) is X's.
  std::string text = "S:";
  for (int i = 1; i <= 65; ++i) text += std::string(i > 1 ? " |" : "") + " 't" + std::to_string(i) + "'";
  text += " | 'p' X; X: 'q';";
  prepare(text);
  ASSERT_EQ(rule_count, W + 3);
  const int32_t before_x = int32_t(rule_rhs_start[66] + 1);
  EXPECT_EQ(closure_of({before_x}), (std::vector<int>{before_x, rule_rhs_start[W + 3]}));
  // The initial state lists the first items of all 66 rules of S.
  std::vector<int> initial = closure_of({});
  ASSERT_EQ(initial.size(), 66u);
  for (int r = 1; r <= 66; ++r) EXPECT_EQ(initial[std::size_t(r - 1)], rule_rhs_start[r]);
}

}  // namespace
