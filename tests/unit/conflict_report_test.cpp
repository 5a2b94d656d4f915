// Conflict counts, the summary on standard error and the reduction lines of
// the report, on automata derived by hand.
#include <gtest/gtest.h>

#include <string>

#include "hand_automaton.h"

namespace {

TEST(ConflictSummary, SingularPluralAndExpect) {
  struct summary_case {
    int shift_reduce, reduce_reduce, expected;
    const char *text;
  };
  const summary_case cases[] = {
      {1, 0, 0, "parse.y contains 1 shift/reduce conflict.\n"},
      {2, 0, 0, "parse.y contains 2 shift/reduce conflicts.\n"},
      {0, 1, 0, "parse.y contains 1 reduce/reduce conflict.\n"},
      {0, 3, 0, "parse.y contains 3 reduce/reduce conflicts.\n"},
      {2, 1, 0, "parse.y contains 2 shift/reduce conflicts and 1 reduce/reduce conflict.\n"},
      {1, 2, 0, "parse.y contains 1 shift/reduce conflict and 2 reduce/reduce conflicts.\n"},
      // %expect silences exactly its number of shift/reduce conflicts when
      // there is no reduce/reduce conflict.
      {2, 0, 2, ""},
      {3, 0, 2, "parse.y contains 3 shift/reduce conflicts.\n"},
      {1, 0, 2, "parse.y contains 1 shift/reduce conflict.\n"},
      {2, 1, 2, "parse.y contains 2 shift/reduce conflicts and 1 reduce/reduce conflict.\n"},
      {0, 1, 1, "parse.y contains 1 reduce/reduce conflict.\n"},
  };
  grammar_path = "parse.y";
  for (const summary_case &c : cases) {
    total_shift_reduce = c.shift_reduce;
    total_reduce_reduce = c.reduce_reduce;
    expected_conflict_count = c.expected;
    testing::internal::CaptureStderr();
    write_conflict_totals();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text)
        << c.shift_reduce << " " << c.reduce_reduce << " " << c.expected;
  }
  expected_conflict_count = 0;
}

// Three inconsistent states, no precedence anywhere:
//   state 0 shifts T and U; row 1 {T}, row 2 {T}       -> 1 s/r, 1 r/r
//   state 1 shifts T and U; row 3 {$, T, U}            -> 2 s/r
//   state 2 no shifts;      rows 4, 5, 6: {$, U}, {U, V}, {$, V} -> 3 r/r
//   state 3 shifts V only;  row 7 {$}                  -> none
// States 4, 5, 6 are entered by T, U and V.
struct counted_grammar : hand_automaton {
  int t, u, v;
  counted_grammar() {
    t = token("T");
    u = token("U");
    v = token("V");
    int n = nonterminal("n");
    for (int r = 0; r < 7; ++r) rule(n, {});
    hand_state &s0 = state();
    s0.targets = {4, 5};
    s0.rules = {1, 2};
    s0.lookaheads = {{t}, {t}};
    hand_state &s1 = state();
    s1.targets = {4, 5};
    s1.rules = {3};
    s1.lookaheads = {{0, t, u}};
    hand_state &s2 = state();
    s2.rules = {4, 5, 6};
    s2.lookaheads = {{0, u}, {u, v}, {0, v}};
    hand_state &s3 = state();
    s3.targets = {6};
    s3.rules = {7};
    s3.lookaheads = {{0}};
    state().entry_symbol = t;
    state().entry_symbol = u;
    state().entry_symbol = v;
    load();
  }
};

TEST(ConflictCounts, PerStateLinesAndTotals) {
  counted_grammar g;
  report_capture report;
  grammar_path = "g.y";
  resolve_conflicts();
  EXPECT_EQ(conflicts_found, 1);
  EXPECT_EQ(count_state_shift_reduce(0), 1);
  EXPECT_EQ(count_state_reduce_reduce(0), 1);
  EXPECT_EQ(count_state_shift_reduce(1), 2);
  EXPECT_EQ(count_state_reduce_reduce(1), 0);
  EXPECT_EQ(count_state_shift_reduce(2), 0);
  EXPECT_EQ(count_state_reduce_reduce(2), 3);
  EXPECT_EQ(state_has_conflicts[3], 0);

  testing::internal::CaptureStderr();
  write_conflict_lines();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "g.y contains 3 shift/reduce conflicts and 4 reduce/reduce conflicts.\n");
  EXPECT_EQ(report.text(),
            "State 0 contains 1 shift/reduce conflict and 1 reduce/reduce conflict.\n"
            "State 1 contains 2 shift/reduce conflicts.\n"
            "State 2 contains 3 reduce/reduce conflicts.\n");
  EXPECT_EQ(total_shift_reduce, 3);
  EXPECT_EQ(total_reduce_reduce, 4);
}

TEST(ConflictCounts, RemovedShiftIsNotCounted) {
  counted_grammar g;
  resolve_conflicts();
  state_shifts[1]->targets[0] = 0;  // as if T had been resolved as reduce
  EXPECT_EQ(count_state_shift_reduce(1), 1);
}

TEST(ConflictCounts, NoConflictsWriteNothingEvenWithExpect) {
  counted_grammar g;
  resolve_conflicts();
  conflicts_found = 0;
  expected_conflict_count = 3;
  testing::internal::CaptureStderr();
  report_conflict_summary();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  expected_conflict_count = 0;
}

TEST(ConflictCounts, SummaryWithoutReportLines) {
  counted_grammar g;
  report_capture report;
  grammar_path = "g.y";
  resolve_conflicts();
  testing::internal::CaptureStderr();
  report_conflict_summary();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "g.y contains 3 shift/reduce conflicts and 4 reduce/reduce conflicts.\n");
  EXPECT_EQ(report.text(), "");
}

// The reduction lines of state 0, which has one row per entry of `rows`
// (rule k + 1, left side a, b, c ... in turn) and shifts the given tokens.
std::string reduction_lines(const std::vector<std::string> &token_names,
                            const std::vector<int> &shifted,
                            const std::vector<std::vector<int>> &rows,
                            const std::vector<int32_t> &errors = {}) {
  hand_automaton g;
  for (const std::string &name : token_names) g.token(name);
  const char *lhs_names[] = {"a", "b", "c"};
  std::vector<int> lhs;
  for (std::size_t k = 0; k < rows.size(); ++k) lhs.push_back(g.nonterminal(lhs_names[k]));
  for (std::size_t k = 0; k < rows.size(); ++k) g.rule(lhs[k], {});
  hand_automaton::hand_state &s0 = g.state();
  for (std::size_t k = 0; k < shifted.size(); ++k) s0.targets.push_back(int32_t(k + 1));
  for (std::size_t k = 0; k < rows.size(); ++k) s0.rules.push_back(int32_t(k + 1));
  s0.lookaheads = rows;
  for (int token : shifted) g.state().entry_symbol = token;
  g.load();
  resolve_conflicts();
  error_actions[0] = errors;
  report_capture report;
  write_reduction_lines(0);
  return report.text();
}

TEST(ReductionLines, LayoutOfEachKindOfState) {
  // Tokens: 3 'p', 4 'q', 5 X, 6 LONGNAME.
  const std::vector<std::string> names{"'p'", "'q'", "X", "LONGNAME"};
  const int error = 1, p = 3, q = 4, x = 5, longname = 6;

  // A token of the default row that a later row holds too is written
  // plainly for the default rule, then in brackets for the later one.
  EXPECT_EQ(reduction_lines(names, {}, {{p}, {p, q}}),
            "    'p' \treduce  1  (a)\n"
            "    'p' \t[reduce  2  (b)]\n"
            "    'q' \treduce  2  (b)\n"
            "    $default\treduce  1  (a)\n"
            "\n");
  // A later row serving strictly more tokens becomes the default; tokens
  // that a shift takes are bracketed for every row.
  EXPECT_EQ(reduction_lines(names, {x}, {{0, x}, {p, q, longname}}),
            "    $   \treduce  1  (a)\n"
            "    X   \t[reduce  1  (a)]\n"
            "    $default\treduce  2  (b)\n"
            "\n");
  // A state that shifts error has no default reduction.
  EXPECT_EQ(reduction_lines(names, {error}, {{p}, {q}}),
            "    'p' \treduce  1  (a)\n"
            "    'q' \treduce  2  (b)\n"
            "\n");
  // ... even with a single row.
  EXPECT_EQ(reduction_lines(names, {error, x}, {{0, x}}),
            "    $   \treduce  1  (a)\n"
            "    X   \t[reduce  1  (a)]\n"
            "\n");
  // One row: only the tokens a shift takes are listed, in brackets, then
  // the default line, even when the shifts take every token.
  EXPECT_EQ(reduction_lines(names, {x, longname}, {{0, x, longname}}),
            "    X   \t[reduce  1  (a)]\n"
            "    LONGNAME\t[reduce  1  (a)]\n"
            "    $default\treduce  1  (a)\n"
            "\n");
  EXPECT_EQ(reduction_lines(names, {x}, {{x}}),
            "    X   \t[reduce  1  (a)]\n"
            "    $default\treduce  1  (a)\n"
            "\n");
  // Error tokens count as taken when the default row is chosen: row 1
  // serves only X of its own, so row 2 with two tokens is the default.
  EXPECT_EQ(reduction_lines(names, {}, {{p, x}, {q, longname}}, {int32_t(p)}),
            "    'p' \treduce  1  (a)\n"
            "    X   \treduce  1  (a)\n"
            "    $default\treduce  2  (b)\n"
            "\n");
  // No row serves a token of its own: no default line.
  EXPECT_EQ(reduction_lines(names, {x}, {{x}, {x}}),
            "    X   \t[reduce  1  (a)]\n"
            "    X   \t[reduce  2  (b)]\n"
            "\n");
  // Three rows on one token: the earliest wins, the others are bracketed;
  // the first row stays the default, as the later ones serve no more.
  EXPECT_EQ(reduction_lines(names, {}, {{q}, {p, q}, {p, q}}),
            "    'p' \treduce  2  (b)\n"
            "    'p' \t[reduce  3  (c)]\n"
            "    'q' \treduce  1  (a)\n"
            "    'q' \t[reduce  2  (b)]\n"
            "    'q' \t[reduce  3  (c)]\n"
            "    $default\treduce  1  (a)\n"
            "\n");
}

}  // namespace
