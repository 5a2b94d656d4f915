// An independent check of the lookaheads: canonical LR(1) item sets of the
// grammar augmented by S' -> S, merged by their LR(0) cores, give the
// LALR(1) lookaheads by definition. The program's automaton is matched to
// the merged one by walking both from the initial state, and every
// lookahead row of every inconsistent state must equal the reference.
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <random>
#include <set>
#include <tuple>

#include "automaton/states.h"
#include "grammar/grammar.h"
#include "grammar_fixture.h"
#include "lalr/lookahead.h"

namespace {

struct reference_rule {
  int lhs;
  std::vector<int> rhs;
};

struct lr1_item {
  int rule, dot, lookahead;
  auto operator<=>(const lr1_item &) const = default;
};

using lr1_state = std::vector<lr1_item>;  // closed, sorted
using core = std::vector<std::pair<int, int>>;
constexpr int no_lookahead = -1;

class reference_lalr {
 public:
  // Merged states: per state its transitions and, per completed rule, the
  // lookahead tokens.
  std::vector<std::map<int, int>> transitions;
  std::vector<std::map<int, std::set<int>>> reductions;
  int start_state = 0;

  reference_lalr() {
    augmented_ = symbol_count;
    rules_.push_back({augmented_, {start_symbol}});
    for (int r = 1; r <= rule_count; ++r) {
      reference_rule rule{rule_lhs[r], {}};
      for (int i = rule_rhs_start[r]; rule_items[i] > 0; ++i) rule.rhs.push_back(rule_items[i]);
      rules_.push_back(rule);
    }
    rules_of_.assign(std::size_t(symbol_count) + 1, {});
    for (std::size_t r = 1; r < rules_.size(); ++r) rules_of_[std::size_t(rules_[r].lhs)].push_back(int(r));
    find_first_sets();
    build();
  }

 private:
  int augmented_;
  std::vector<reference_rule> rules_;
  std::vector<std::vector<int>> rules_of_;  // per nonterminal
  std::vector<bool> nullable_;
  std::vector<std::set<int>> first_;

  bool is_token(int x) const { return x < token_count; }

  // Plain fixed-point iteration, unlike the program's worklist.
  void find_first_sets() {
    nullable_.assign(std::size_t(symbol_count) + 1, false);
    first_.assign(std::size_t(symbol_count) + 1, {});
    for (int t = 0; t < token_count; ++t) first_[t] = {t};
    for (bool changed = true; changed;) {
      changed = false;
      for (const reference_rule &rule : rules_) {
        bool all_nullable = true;
        for (int x : rule.rhs) {
          for (int t : first_[x]) changed |= first_[rule.lhs].insert(t).second;
          if (is_token(x) || !nullable_[x]) {
            all_nullable = false;
            break;
          }
        }
        if (all_nullable && !nullable_[rule.lhs]) nullable_[rule.lhs] = changed = true;
      }
    }
  }

  lr1_state close(std::set<lr1_item> items) const {
    std::vector<lr1_item> work(items.begin(), items.end());
    while (!work.empty()) {
      lr1_item item = work.back();
      work.pop_back();
      const std::vector<int> &rhs = rules_[item.rule].rhs;
      if (item.dot >= int(rhs.size()) || is_token(rhs[item.dot])) continue;
      std::set<int> follow;
      bool rest_nullable = true;
      for (std::size_t k = std::size_t(item.dot) + 1; k < rhs.size(); ++k) {
        follow.insert(first_[rhs[k]].begin(), first_[rhs[k]].end());
        if (is_token(rhs[k]) || !nullable_[rhs[k]]) {
          rest_nullable = false;
          break;
        }
      }
      if (rest_nullable) follow.insert(item.lookahead);
      // An entered rule is part of the state even when nothing can follow
      // it (a nonterminal that derives no sentence stands after it): the
      // lookahead -1 keeps such items, and is never reported.
      follow.insert(no_lookahead);
      for (int r : rules_of_[std::size_t(rhs[item.dot])]) {
        for (int t : follow) {
          lr1_item added{r, 0, t};
          if (items.insert(added).second) work.push_back(added);
        }
      }
    }
    return lr1_state(items.begin(), items.end());
  }

  static core core_of(const lr1_state &state) {
    std::set<std::pair<int, int>> c;
    for (const lr1_item &item : state) c.insert({item.rule, item.dot});
    return core(c.begin(), c.end());
  }

  void build() {
    std::map<lr1_state, int> canonical;
    std::vector<lr1_state> states;
    std::map<core, int> merged;
    std::vector<int> merged_of;
    auto intern = [&](lr1_state state) {
      auto [it, added] = canonical.emplace(state, int(states.size()));
      if (added) {
        states.push_back(state);
        auto [m, new_core] = merged.emplace(core_of(state), int(transitions.size()));
        if (new_core) {
          transitions.emplace_back();
          reductions.emplace_back();
        }
        merged_of.push_back(m->second);
      }
      return it->second;
    };
    start_state = merged_of[std::size_t(intern(close({{0, 0, 0}})))];
    for (std::size_t s = 0; s < states.size(); ++s) {
      std::map<int, std::set<lr1_item>> successors;
      for (const lr1_item &item : states[s]) {
        const std::vector<int> &rhs = rules_[item.rule].rhs;
        if (item.dot < int(rhs.size()))
          successors[rhs[item.dot]].insert({item.rule, item.dot + 1, item.lookahead});
        else if (item.rule != 0) {
          std::set<int> &tokens = reductions[merged_of[s]][item.rule];
          if (item.lookahead != no_lookahead) tokens.insert(item.lookahead);
        }
      }
      for (auto &[symbol, kernel] : successors) {
        int to = intern(close(kernel));
        int from_merged = merged_of[s], to_merged = merged_of[std::size_t(to)];
        auto [it, added] = transitions[from_merged].emplace(symbol, to_merged);
        EXPECT_EQ(it->second, to_merged) << "merging by core is inconsistent";
      }
    }
  }
};

// Walks the program's automaton alongside the reference and compares
// transitions, reductions and every lookahead row.
void compare_with_reference(const std::string &grammar) {
  SCOPED_TRACE(grammar);
  load_grammar(grammar);
  run_lookaheads();
  reference_lalr reference;

  std::vector<int> match(std::size_t(state_count), -1);
  std::map<int, int> matched_by;
  std::queue<int> pending;
  match[0] = reference.start_state;
  matched_by[reference.start_state] = 0;
  pending.push(0);
  while (!pending.empty()) {
    const int p = pending.front();
    pending.pop();
    const int q = match[std::size_t(p)];
    std::map<int, int> expected = reference.transitions[std::size_t(q)];
    std::set<int> seen;
    if (state_shifts[p]) {
      for (int32_t t : state_shifts[p]->targets) {
        const int x = state_symbol[t];
        if (x == 0) continue;  // the end-of-input transitions of acceptance
        ASSERT_TRUE(seen.insert(x).second) << "two transitions on one symbol in state " << p;
        ASSERT_TRUE(expected.count(x)) << "state " << p << ": unexpected transition on "
                                       << symbol_names[x];
        const int want = expected[x];
        if (match[std::size_t(t)] < 0) {
          ASSERT_FALSE(matched_by.count(want))
              << "states " << matched_by[want] << " and " << t << " stand for one LALR state";
          match[std::size_t(t)] = want;
          matched_by[want] = t;
          pending.push(t);
        } else {
          ASSERT_EQ(match[std::size_t(t)], want) << "state " << t << " is entered in two roles";
        }
      }
    }
    EXPECT_EQ(seen.size(), expected.size()) << "state " << p << " lacks transitions";

    std::vector<int> rules;
    if (state_reductions[p])
      rules.assign(state_reductions[p]->rules.begin(), state_reductions[p]->rules.end());
    std::vector<int> expected_rules;
    for (auto &[rule, tokens] : reference.reductions[std::size_t(q)]) expected_rules.push_back(rule);
    EXPECT_EQ(rules, expected_rules) << "reductions of state " << p;

    for (int row = lookahead_index[p]; row < lookahead_index[p + 1]; ++row) {
      const int rule = lookahead_rule[row];
      std::vector<int> got = set_members(lookahead_sets.row(row), token_count);
      const std::set<int> &want = reference.reductions[std::size_t(q)][rule];
      EXPECT_EQ(token_names(got), token_names(std::vector<int>(want.begin(), want.end())))
          << "state " << p << ", rule " << rule;
    }
  }
  // Every state but the two end-of-input states of acceptance corresponds
  // to exactly one merged state.
  EXPECT_EQ(int(matched_by.size()), state_count - 2);
  EXPECT_EQ(matched_by.size(), reference.transitions.size());
}

TEST(ReferenceLookaheads, GrammarTable) {
  const char *grammars[] = {
      // LALR(1) but not SLR(1).
      "S: L '=' R | R; L: '*' R | 'i'; R: L;",
      // A reduce/reduce conflict that only the merging of LR(1) states makes.
      "S: 'a' A 'd' | 'b' B 'd' | 'a' B 'e' | 'b' A 'e'; A: 'c'; B: 'c';",
      // Nullable chains.
      "S: A B C 'x' | C 'y'; A: | 'a'; B: | A 'b'; C: B A | 'c';",
      "S: A 'z' | 'q' A 'w'; A: B C; B: 'b' | 'b' 'c'; C: ;",
      "S: P Q R; P: | 'p'; Q: P P | 'q'; R: Q | 'r' S;",
      // Cycles of the includes relation.
      "S: A 'e' | B 'f' | 'g' A 'h'; A: B | 'y'; B: A | 'z' A;",
      "S: A 'e' | B 'f'; A: B; B: A | 'y';",
      // The error token.
      "S: S stmt | ; stmt: 'x' ';' | error ';' | '{' S '}' | error;",
      "S: error | 'a' S | S 'b' error;",
      // An empty start rule; the start rule alone.
      "S: | S 'a' | S 'b' T; T: | 'c';",
      "S: ;",
      // Shared start gotos.
      "s: w 'x' | 'y' | 'c' w 'w' ; w: s ;",
      "S: W 'x' | 'y' | 'p' W 'q' | S 'z'; W: S;",
      // Ambiguous grammars: conflicts stay in the rows.
      "E: E '+' E | E '*' E | '(' E ')' | '-' E | 'n';",
      "S: 'i' S | 'i' S 'e' S | 'x';",
      // Start symbol not first in any rule; start symbol named apart.
      "S: S 'x' | 'y';",
      "S: A B | B; A: 'a'; B: 'b';",
      "%start T  S: 'a' | T S; T: S 'b' | 'c' | ;",
      // A small statement language.
      "prog: decls stmts; decls: | decls decl; decl: type ids ';'; type: 'int' | 'char';"
      " ids: id | ids ',' id; id: 'ID' | '*' id; stmts: | stmts stmt;"
      " stmt: expr ';' | '{' decls stmts '}' | 'if' '(' expr ')' stmt;"
      " expr: 'ID' | expr '=' expr | expr '+' expr | 'ID' '(' args ')';"
      " args: | expr | args ',' expr;",
  };
  for (const char *g : grammars) compare_with_reference(g);
}

TEST(ReferenceLookaheads, MoreThanSixtyFourTokensRulesAndNonterminals) {
  // X_i: 'a_i' X_i+1 'b_i' | (empty), 70 levels: after 'a_i' the empty rule
  // of X_i+1 is reduced on 'b_i' alone, a token in a later word for most i.
  // After 'w', W's empty rule is reduced on all 70 't' tokens.
  std::string text = "S: X0 'end' | 'w' W T;";
  for (int i = 0; i < 70; ++i) {
    std::string n = std::to_string(i), next = std::to_string(i + 1);
    text += " X" + n + ": 'a" + n + "' X" + next + " 'b" + n + "' | ;";
  }
  text += " X70: 'z'; W: | 'q'; T:";
  for (int i = 0; i < 70; ++i) text += std::string(i ? " |" : "") + " 't" + std::to_string(i) + "'";
  text += ";";
  compare_with_reference(text);
  EXPECT_GT(token_count, 3 * W);
  EXPECT_GT(nonterminal_count, W);
  EXPECT_GT(rule_count, 2 * W);
  EXPECT_GE(lookahead_index[std::size_t(state_count)], 71);
}

// Random small grammars from a fixed seed.
std::string random_grammar(std::mt19937 &random) {
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  const int tokens = 2 + pick(4), nonterminals = 2 + pick(4);
  std::string text;
  for (int a = 0; a < nonterminals; ++a) {
    text += "N" + std::to_string(a) + ":";
    const int alternatives = 1 + pick(3);
    for (int k = 0; k < alternatives; ++k) {
      if (k) text += " |";
      const int length = pick(4);
      for (int i = 0; i < length; ++i) {
        int roll = pick(tokens + nonterminals + 1);
        if (roll < tokens) text += " 't" + std::to_string(roll) + "'";
        else if (roll < tokens + nonterminals) text += " N" + std::to_string(roll - tokens);
        else text += " error";
      }
    }
    text += ";";
  }
  return text;
}

TEST(ReferenceLookaheads, RandomGrammars) {
  std::mt19937 random(4242);
  for (int i = 0; i < 400; ++i) {
    compare_with_reference(random_grammar(random));
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
