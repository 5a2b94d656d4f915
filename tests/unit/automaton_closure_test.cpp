// Bit matrix closures and LR(0) item closure.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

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

// Closures against a plain fixpoint written from the definition (add the
// first item of every rule of a nonterminal after a dot until nothing
// changes), on random grammars whose first symbols chain, branch and
// cycle: a small one, which gets the matrix of rules, and one of 400
// nonterminals and 1000 rules, which gets the walk over the sparse graph.
std::vector<int> plain_closure(const std::vector<int32_t> &kernel) {
  std::set<int> items(kernel.begin(), kernel.end());
  if (kernel.empty())
    for (int r = 1; r <= rule_count; ++r)
      if (rule_lhs[r] == start_symbol) items.insert(rule_rhs_start[r]);
  for (bool changed = true; changed;) {
    changed = false;
    for (int item : std::vector<int>(items.begin(), items.end())) {
      int x = rule_items[item];
      if (x < token_count) continue;
      for (int r = 1; r <= rule_count; ++r)
        if (rule_lhs[r] == x) changed |= items.insert(rule_rhs_start[r]).second;
    }
  }
  return std::vector<int>(items.begin(), items.end());
}

TEST_F(ItemClosure, SameAsThePlainFixpointSmallAndLarge) {
  std::mt19937 random(1207);
  for (int nonterminals : {12, 400}) {
    std::string text;
    int rules = 0;
    for (int a = 0; a < nonterminals; ++a) {
      text += "N" + std::to_string(a) + ":";
      const int alternatives = 1 + int(random() % 4);
      for (int k = 0; k < alternatives; ++k, ++rules) {
        if (k) text += " |";
        for (int s = 0, length = int(random() % 4); s < length; ++s)
          text += random() % 3 ? " N" + std::to_string(random() % nonterminals)
                               : " 't" + std::to_string(random() % 5) + "'";
      }
      text += ";";
    }
    free_item_closure();
    prepare(text);
    ASSERT_EQ(rule_count, rules);
    ASSERT_EQ(nonterminal_count * (rule_count + 1) > 65536, nonterminals == 400);
    ASSERT_EQ(closure_of({}), plain_closure({}));
    // Every item after the first of its rule, alone and with the next one.
    std::vector<int32_t> later;
    for (int r = 1; r <= rule_count; ++r)
      for (int item = rule_rhs_start[r]; rule_items[item] > 0; ++item)
        if (item > rule_rhs_start[r]) later.push_back(int32_t(item));
    ASSERT_GT(later.size(), 20u);
    for (std::size_t k = 0; k < later.size(); ++k) {
      ASSERT_EQ(closure_of({later[k]}), plain_closure({later[k]})) << later[k];
      if (k + 1 < later.size()) {
        std::vector<int32_t> pair{later[k], later[k + 1]};
        ASSERT_EQ(closure_of(pair), plain_closure(pair)) << later[k];
      }
    }
  }
}

}  // namespace
