// Shift/reduce resolution by precedence and associativity, on automata
// derived by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "operator_grammar.h"

namespace {

std::vector<int> row_tokens(int row) {
  std::vector<int> tokens;
  for (int t = 0; t < token_count; ++t)
    if (test_member(lookahead_sets.row(row), t)) tokens.push_back(t);
  return tokens;
}

TEST(ConflictResolution, PrecedenceAndAssociativityOfOperatorGrammar) {
  operator_grammar g;
  g.build();
  report_capture report;
  testing::internal::CaptureStdout();
  resolve_conflicts();
  std::string out = testing::internal::GetCapturedStdout();

  // %left ties reduce: the shift on '+' in state 6 is zeroed in place, and
  // the higher '^' and '<' keep their shifts and leave the row.
  EXPECT_EQ(state_shifts[6]->targets, (std::vector<int32_t>{0, 4, 5}));
  EXPECT_EQ(row_tokens(lookahead_index[6]), (std::vector<int>{0, g.plus}));
  // %right ties shift; the lower '+' reduces.
  EXPECT_EQ(state_shifts[7]->targets, (std::vector<int32_t>{0, 4, 5}));
  EXPECT_EQ(row_tokens(lookahead_index[7]), (std::vector<int>{0, g.plus}));
  // %nonassoc ties make an error: no shift, no reduction, an error action.
  EXPECT_EQ(state_shifts[8]->targets, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(row_tokens(lookahead_index[8]), (std::vector<int>{0, g.plus, g.power}));
  EXPECT_EQ(error_actions[8], (std::vector<int32_t>{int32_t(g.less)}));
  for (int s = 0; s < state_count; ++s)
    if (s != 8) {
      EXPECT_TRUE(error_actions[s].empty()) << s;
    }

  EXPECT_EQ(out, "CONFLICT:resolve_sr_conflict request 4 bytes\n");
  EXPECT_EQ(report.text(), operator_resolution_log);
  EXPECT_EQ(conflicts_found, 0);
  for (int s = 0; s < state_count; ++s) EXPECT_EQ(state_has_conflicts[s], 0) << s;
}

TEST(ConflictResolution, NothingIsLoggedWithoutVerbose) {
  operator_grammar g;
  g.build();
  verbose_flag = 0;
  report_file = nullptr;
  testing::internal::CaptureStdout();
  resolve_conflicts();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "CONFLICT:resolve_sr_conflict request 4 bytes\n");
  EXPECT_EQ(state_shifts[6]->targets, (std::vector<int32_t>{0, 4, 5}));
}

// One inconsistent state with shifts on the given tokens and one row per
// rule; every rule is `n : <its token>` so that its precedence is the
// token's. The shift targets are states entered by the shifted tokens.
struct one_state : hand_automaton {
  int n = 0;
  void build(const std::vector<int> &shifted, const std::vector<int> &rule_tokens,
             const std::vector<std::vector<int>> &rows) {
    n = nonterminal("n");
    for (int t : rule_tokens) rule(n, {t});
    hand_state &s0 = state();
    s0.entry_symbol = 0;
    for (std::size_t k = 0; k < shifted.size(); ++k) s0.targets.push_back(int32_t(k + 1));
    for (std::size_t k = 0; k < rule_tokens.size(); ++k) s0.rules.push_back(int32_t(k + 1));
    s0.lookaheads = rows;
    for (int t : shifted) state().entry_symbol = t;
    load();
  }
};

TEST(ConflictResolution, RelativeLevelsDecide) {
  struct row_case {
    const char *name;
    int token_level, rule_level, token_assoc;
    const char *outcome;  // nullptr: left unresolved
  };
  const row_case cases[] = {
      {"later token line shifts", 2, 1, ASSOC_LEFT, "shift"},
      {"earlier token line reduces", 1, 2, ASSOC_RIGHT, "reduce"},
      {"token without precedence", 0, 1, ASSOC_NONE, nullptr},
      {"rule without precedence", 1, 0, ASSOC_LEFT, nullptr},
  };
  for (const row_case &c : cases) {
    SCOPED_TRACE(c.name);
    one_state g;
    int shifted = g.token("T", c.token_level, c.token_assoc);
    int rule_token = g.token("R", c.rule_level, c.rule_level ? ASSOC_LEFT : ASSOC_NONE);
    g.build({shifted}, {rule_token}, {{0, shifted}});
    report_capture report;
    resolve_conflicts();
    std::string log = report.text();
    if (!c.outcome) {
      EXPECT_EQ(log, "");
      EXPECT_EQ(conflicts_found, 1);
      EXPECT_EQ(state_has_conflicts[0], 1);
      EXPECT_EQ(state_shifts[0]->targets, (std::vector<int32_t>{1}));
      EXPECT_EQ(row_tokens(0), (std::vector<int>{0, shifted}));
      continue;
    }
    EXPECT_EQ(log, std::string("Conflict in state 0 between rule 1 and token T resolved as ") +
                       c.outcome + ".\n");
    EXPECT_EQ(conflicts_found, 0);
    if (std::string(c.outcome) == "shift") {
      EXPECT_EQ(state_shifts[0]->targets, (std::vector<int32_t>{1}));
      EXPECT_EQ(row_tokens(0), (std::vector<int>{0}));
    } else {
      EXPECT_EQ(state_shifts[0]->targets, (std::vector<int32_t>{0}));
      EXPECT_EQ(row_tokens(0), (std::vector<int>{0, shifted}));
    }
  }
}

TEST(ConflictResolution, ReduceReduceIsFlaggedNeverResolved) {
  one_state g;
  int a = g.token("A", 1, ASSOC_LEFT);
  int b = g.token("B", 2, ASSOC_LEFT);
  g.build({}, {a, b}, {{0, a}, {0, b}});
  report_capture report;
  resolve_conflicts();
  EXPECT_EQ(report.text(), "");
  EXPECT_EQ(conflicts_found, 1);
  EXPECT_EQ(state_has_conflicts[0], 1);
  EXPECT_EQ(row_tokens(0), (std::vector<int>{0, a}));
  EXPECT_EQ(row_tokens(1), (std::vector<int>{0, b}));
}

TEST(ConflictResolution, ConsistentStatesAreNeverExamined) {
  // A state marked consistent is passed over even though its row overlaps
  // its shift and both have a precedence.
  one_state g;
  int t = g.token("T", 1, ASSOC_LEFT);
  g.build({t}, {t}, {{t}});
  state_is_consistent[0] = 1;
  report_capture report;
  resolve_conflicts();
  EXPECT_EQ(report.text(), "");
  EXPECT_EQ(conflicts_found, 0);
  EXPECT_EQ(state_shifts[0]->targets, (std::vector<int32_t>{1}));
}

TEST(ConflictResolution, NonassociativeErrorsOfEveryRowAreKept) {
  // Two rows of one state resolved by precedence: the first row's rule is
  // at the level of the nonassociative '<' and makes it an error, the
  // second row's rule is at the level of the left-associative '+' and
  // takes '+' as a reduction. '<' has lost its shift and its reduction in
  // the first row, so it must stay an error action of the state.
  one_state g;
  int less = g.token("'<'", 1, ASSOC_NONASSOC);
  int plus = g.token("'+'", 2, ASSOC_LEFT);
  g.build({less, plus}, {less, plus}, {{0, less}, {0, plus}});
  report_capture report;
  testing::internal::CaptureStdout();
  resolve_conflicts();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "CONFLICT:resolve_sr_conflict request 4 bytes\n");
  EXPECT_EQ(report.text(),
            "Conflict in state 0 between rule 1 and token '<' resolved as an error.\n"
            "Conflict in state 0 between rule 2 and token '+' resolved as reduce.\n");
  EXPECT_EQ(state_shifts[0]->targets, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(error_actions[0], (std::vector<int32_t>{int32_t(less)}));
}

TEST(ConflictResolution, ErrorTokensOfTwoRowsMergeAscending) {
  one_state g;
  int p = g.token("P", 1, ASSOC_NONASSOC);
  int q = g.token("Q", 2, ASSOC_NONASSOC);
  int r = g.token("R", 1, ASSOC_NONASSOC);
  // Row 1 (rule at Q's level 2) ties on Q, row 2 (rule at P's level 1)
  // ties on P and R.
  g.build({p, q, r}, {q, p}, {{q}, {p, r}});
  report_capture report;
  testing::internal::CaptureStdout();
  resolve_conflicts();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "CONFLICT:resolve_sr_conflict request 4 bytes\n"
            "CONFLICT:resolve_sr_conflict request 6 bytes\n");
  EXPECT_EQ(error_actions[0], (std::vector<int32_t>{int32_t(p), int32_t(q), int32_t(r)}));
  EXPECT_EQ(state_shifts[0]->targets, (std::vector<int32_t>{0, 0, 0}));
}

}  // namespace
