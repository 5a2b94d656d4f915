// Derivation lists and nullable nonterminals.
#include <gtest/gtest.h>

#include "automaton/derivations.h"
#include "grammar/grammar.h"
#include "grammar_fixture.h"

namespace {

std::vector<int> list_of(const std::string &nonterminal) {
  std::vector<int> out;
  const int32_t *r = derivation_lists(symbol_number(nonterminal));
  while (*r >= 0) out.push_back(*r++);
  out.push_back(*r);
  return out;
}

bool nullable(const std::string &nonterminal) {
  return nullable_flags[std::size_t(symbol_number(nonterminal))] != 0;
}

TEST(Derivations, ListsAndNullableThroughTheQueue) {
  load_grammar("s: a b; a: ; b: a a | 'x'; a: 'y';");
  build_derivations();
  find_nullable();
  EXPECT_EQ(list_of("s"), (std::vector<int>{1, -1}));
  EXPECT_EQ(list_of("a"), (std::vector<int>{2, 5, -1}));
  EXPECT_EQ(list_of("b"), (std::vector<int>{3, 4, -1}));
  EXPECT_TRUE(nullable("a"));
  EXPECT_TRUE(nullable("b"));
  EXPECT_TRUE(nullable("s"));
  // All lists lie back to back in one block.
  EXPECT_EQ(derivation_block.size(), std::size_t(nonterminal_count + rule_count));
}

TEST(Derivations, NotNullable) {
  // Only through itself; without rules; a token anywhere in the rule.
  load_grammar("%nterm none  s: a | c | none; a: a; c: d 'x'; d: ;");
  build_derivations();
  find_nullable();
  EXPECT_FALSE(nullable("a"));
  EXPECT_FALSE(nullable("none"));
  EXPECT_EQ(list_of("none"), (std::vector<int>{-1}));
  EXPECT_FALSE(nullable("c"));
  EXPECT_TRUE(nullable("d"));
  EXPECT_FALSE(nullable("s"));
}

TEST(Derivations, RepeatedOccurrenceCountsTwice) {
  // e: f f is nullable only once f is, and g: f h needs h as well.
  load_grammar("s: e | g; e: f f; g: f h; h: 'z'; f: ;");
  build_derivations();
  find_nullable();
  EXPECT_TRUE(nullable("e"));
  EXPECT_FALSE(nullable("g"));
  EXPECT_TRUE(nullable("s"));
}

TEST(Derivations, LongNullableChainAcrossWords) {
  // n0: n1 n1; n1: n2 n2; ... n99: ; declared in reverse so that the
  // queue meets them from the highest number down.
  std::string text;
  for (int i = 0; i < 99; ++i)
    text += "n" + std::to_string(i) + ": n" + std::to_string(i + 1) + " n" + std::to_string(i + 1) +
            " | 't" + std::to_string(i) + "';";
  text += "n99: ; x: n0 'q';";
  load_grammar(text);
  build_derivations();
  find_nullable();
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(nullable("n" + std::to_string(i))) << i;
  EXPECT_FALSE(nullable("x"));
  EXPECT_EQ(list_of("n70"), (std::vector<int>{141, 142, -1}));
}

}  // namespace
