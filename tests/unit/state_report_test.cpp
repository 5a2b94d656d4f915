// The whole -v report for automata derived by hand.
#include <gtest/gtest.h>

#include <string>

#include "operator_grammar.h"
#include "report/report.h"

namespace {

// Builds the operator automaton, sets the user token table by hand, then compares every character
// of the report. Conflict resolution has to run before the report is written: the shifts missing
// from states 6 to 8 and the error line in state 8 are its results.
TEST(StateReport, OperatorGrammarWithRemovedShiftsAndNonassocError) {
  operator_grammar g;
  g.build();
  // Character literals give the tokens their codes; error is 256 and
  // $illegal. 257, which is left out as it names no token.
  user_token_numbers_used = 1;
  // The largest code in use, so the table below needs 258 entries, for codes 0 to 257.
  max_user_token = 257;
  // Every code starts out as symbol 2, $illegal., and the lines below override five of them. A
  // code left at 2 gets no line in the expected report, which is why 257 is absent.
  user_token_map.assign(258, 2);
  user_token_map['+'] = int32_t(g.plus);
  user_token_map['^'] = int32_t(g.power);
  user_token_map['<'] = int32_t(g.less);
  user_token_map['x'] = int32_t(g.x);
  // Symbol 1 is error, so code 256 prints as "type 256 is error".
  user_token_map[256] = 1;

  // The capture must exist before resolve_conflicts(), because the resolution log is the first
  // part of the expected text.
  report_capture report;
  // Standard output is captured only to keep it out of the test's own output; the text is dropped
  // below without being compared.
  testing::internal::CaptureStdout();
  resolve_conflicts();
  write_state_report();
  testing::internal::GetCapturedStdout();

  // These three lines serve states 2 and 8. States 6 and 7 spell their items out, because items
  // are listed by rule number and then by dot position, which puts the completed item of rule 1 or
  // 2 in the middle of the list. In state 8 the completed item belongs to rule 3 and simply
  // follows.
  const std::string operator_items =
      "    e  ->  e . '+' e   (1)\n"
      "    e  ->  e . '^' e   (2)\n"
      "    e  ->  e . '<' e   (3)\n";
  // The kept shifts show the precedences. After e '+' e (state 6) both '^' and '<' still shift, so
  // they bind tighter than '+'. After e '^' e (state 7) '^' shifts again, being right-associative,
  // and only '+' falls to the reduction. After e '<' e (state 8) a second '<' is an error, while
  // '+' and '^' reduce by default.
  EXPECT_EQ(report.text(),
            operator_resolution_log +
            "\n\ntoken types:\n"
            " type -1 is $\n"
            " type 43 is '+'\n"
            " type 60 is '<'\n"
            " type 94 is '^'\n"
            " type 120 is 'x'\n"
            " type 256 is error\n"
            "\n\nstate 0\n\n"
            "    'x' \tshift  1\n"
            "\n"
            "    e   \tgoto  2\n"
            "\n"
            "\n\nstate 1\n\n"
            "    e  ->  'x' .   (4)\n"
            "\n"
            "    $default\treduce  4  (e)\n"
            "\n"
            "\n\nstate 2\n\n" +
                operator_items +
                "\n"
                "    $   \tshift  9\n"
                "    '+' \tshift  3\n"
                "    '^' \tshift  4\n"
                "    '<' \tshift  5\n"
                "\n"
                "\n\nstate 3\n\n"
                "    e  ->  e '+' . e   (1)\n"
                "\n"
                "    'x' \tshift  1\n"
                "\n"
                "    e   \tgoto  6\n"
                "\n"
                "\n\nstate 4\n\n"
                "    e  ->  e '^' . e   (2)\n"
                "\n"
                "    'x' \tshift  1\n"
                "\n"
                "    e   \tgoto  7\n"
                "\n"
                "\n\nstate 5\n\n"
                "    e  ->  e '<' . e   (3)\n"
                "\n"
                "    'x' \tshift  1\n"
                "\n"
                "    e   \tgoto  8\n"
                "\n"
                // '+' lost its shift to the left-associative reduction; the
                // row kept $ and '+', which the default covers.
                "\n\nstate 6\n\n"
                "    e  ->  e . '+' e   (1)\n"
                "    e  ->  e '+' e .   (1)\n"
                "    e  ->  e . '^' e   (2)\n"
                "    e  ->  e . '<' e   (3)\n"
                "\n"
                "    '^' \tshift  4\n"
                "    '<' \tshift  5\n"
                "\n"
                "    $default\treduce  1  (e)\n"
                "\n"
                "\n\nstate 7\n\n"
                "    e  ->  e . '+' e   (1)\n"
                "    e  ->  e . '^' e   (2)\n"
                "    e  ->  e '^' e .   (2)\n"
                "    e  ->  e . '<' e   (3)\n"
                "\n"
                "    '^' \tshift  4\n"
                "    '<' \tshift  5\n"
                "\n"
                "    $default\treduce  2  (e)\n"
                "\n"
                // Every shift was removed: no shift line, but the newline
                // after the shift lines stays.
                "\n\nstate 8\n\n" +
                operator_items +
                "    e  ->  e '<' e .   (3)\n"
                "\n"
                "\n"
                "    '<' \terror (nonassociative)\n"
                "\n"
                "    $default\treduce  3  (e)\n"
                "\n"
                "\n\nstate 9\n\n"
                "    $   \tshift  10\n"
                "\n"
                "\n\nstate 10\n\n"
                "    NO ACTIONS\n");
  // These are globals that outlive the test. The tests below expect symbol numbers as token types
  // and do not set the flag themselves.
  user_token_numbers_used = 0;
  user_token_map.clear();
}

// %token PLUS NUM   expr : term | expr PLUS term ;   term : NUM ;
// Tokens 3 PLUS, 4 NUM; expr 5, term 6. No character literal: the token
// types are the symbol numbers.
//   0: -                          NUM -> 1, expr -> 2, term -> 3
//   1: term -> NUM .              reduce 3
//   2: expr -> expr . PLUS term   $ -> 6, PLUS -> 4
//   3: expr -> term .             reduce 1
//   4: expr -> expr PLUS . term   NUM -> 1, term -> 5
//   5: expr -> expr PLUS term .   reduce 2
//   6: $ -> 7, 7: accept
struct sum_grammar : hand_automaton {
  // Symbols, rules and states take their numbers from the order of the calls here, so a reordered
  // call changes the expected report. Each state reference is filled in before the next state()
  // call, and load() comes last, once everything is described.
  sum_grammar() {
    int plus = token("PLUS");
    int num = token("NUM");
    int expr = nonterminal("expr");
    int term = nonterminal("term");
    // Rules count from 1: this is rule 1, and the next two are 2 and 3, the numbers used in item()
    // and in the rules lists.
    rule(expr, {term});
    rule(expr, {expr, plus, term});
    rule(term, {num});
    // Targets name only the states reached. The symbol of each transition is the target's
    // entry_symbol: 1 is entered on NUM, 2 on expr, 3 on term.
    state().targets = {1, 2, 3};
    hand_state &s1 = state();
    s1.entry_symbol = num;
    // Rule 3 with the dot after one symbol, which is its end, so the state also lists rule 3 as a
    // reduction.
    s1.kernel = {int32_t(item(3, 1))};
    s1.rules = {3};
    hand_state &s2 = state();
    s2.entry_symbol = expr;
    s2.kernel = {int32_t(item(2, 1))};
    // State 6 comes before 4 because targets follow the order of their entry symbols: $ is 0 and
    // PLUS is 3.
    s2.targets = {6, 4};
    hand_state &s3 = state();
    s3.entry_symbol = term;
    s3.kernel = {int32_t(item(1, 1))};
    s3.rules = {1};
    hand_state &s4 = state();
    s4.entry_symbol = plus;
    s4.kernel = {int32_t(item(2, 2))};
    s4.targets = {1, 5};
    hand_state &s5 = state();
    s5.entry_symbol = term;
    s5.kernel = {int32_t(item(2, 3))};
    s5.rules = {2};
    // States 6 and 7 set no entry symbol, which leaves them entered on $, and no kernel, so the
    // report shows no items for them. State 7 has no targets or rules either and prints NO
    // ACTIONS.
    state().targets = {7};
    state();
    load();
  }
};

TEST(StateReport, ConsistentGrammarWithNamedTokens) {
  sum_grammar g;
  report_capture report;
  // No state here both shifts and reduces, or has two reductions, so this step adds nothing and
  // the report opens with the token types.
  resolve_conflicts();
  write_state_report();
  EXPECT_EQ(report.text(),
            "\n\ntoken types:\n"
            " type -1 is $\n"
            " type 1 is error\n"
            " type 2 is $illegal.\n"
            " type 3 is PLUS\n"
            " type 4 is NUM\n"
            "\n\nstate 0\n\n"
            "    NUM \tshift  1\n"
            "\n"
            "    expr\tgoto  2\n"
            "    term\tgoto  3\n"
            "\n"
            "\n\nstate 1\n\n"
            "    term  ->  NUM .   (3)\n"
            "\n"
            "    $default\treduce  3  (term)\n"
            "\n"
            "\n\nstate 2\n\n"
            "    expr  ->  expr . PLUS term   (2)\n"
            "\n"
            "    $   \tshift  6\n"
            "    PLUS\tshift  4\n"
            "\n"
            "\n\nstate 3\n\n"
            "    expr  ->  term .   (1)\n"
            "\n"
            "    $default\treduce  1  (expr)\n"
            "\n"
            "\n\nstate 4\n\n"
            "    expr  ->  expr PLUS . term   (2)\n"
            "\n"
            "    NUM \tshift  1\n"
            "\n"
            "    term\tgoto  5\n"
            "\n"
            "\n\nstate 5\n\n"
            "    expr  ->  expr PLUS term .   (2)\n"
            "\n"
            "    $default\treduce  2  (expr)\n"
            "\n"
            "\n\nstate 6\n\n"
            "    $   \tshift  7\n"
            "\n"
            "\n\nstate 7\n\n"
            "    NO ACTIONS\n");
}

TEST(StateReport, ConflictLinesOpenTheReport) {
  // Dangling else: %token IF X THEN ELSE
  // s : IF X THEN s | IF X THEN s ELSE s | X ;
  // Only the state holding both completed and open if-items matters here:
  // it shifts ELSE and reduces rule 1 on {$, ELSE}.
  hand_automaton g;
  int if_token = g.token("IF");
  int x = g.token("X");
  int then_token = g.token("THEN");
  int else_token = g.token("ELSE");
  int s = g.nonterminal("s");
  g.rule(s, {if_token, x, then_token, s});
  g.rule(s, {if_token, x, then_token, s, else_token, s});
  g.rule(s, {x});
  hand_automaton::hand_state &s0 = g.state();
  // Rule 1 has four symbols, so its item is complete; rule 2 with the same dot position still
  // expects ELSE.
  s0.kernel = {int32_t(g.item(1, 4)), int32_t(g.item(2, 4))};
  s0.targets = {1};
  s0.rules = {1};
  // One row of tokens for the one entry in rules. ELSE is also the entry symbol of target 1, which
  // makes the single conflict; $ has no shift to compete with.
  s0.lookaheads = {{0, else_token}};
  g.state().entry_symbol = else_token;
  g.load();
  grammar_path = "dangle.y";
  report_capture report;
  resolve_conflicts();
  // Capturing starts after resolve_conflicts(), so the summary line compared below is known to
  // come from write_state_report().
  testing::internal::CaptureStderr();
  write_state_report();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "dangle.y contains 1 shift/reduce conflict.\n");
  std::string text = report.text();
  // Only the text before state 1 is compared, as that state is a bare stub. The shift on ELSE
  // wins, so the losing reduction appears in brackets, and $ is left to the default. Were the
  // state 1 heading absent, find() would give npos and the whole text would be compared.
  EXPECT_EQ(text.substr(0, text.find("\n\nstate 1\n")),
            "State 0 contains 1 shift/reduce conflict.\n"
            "\n\ntoken types:\n"
            " type -1 is $\n"
            " type 1 is error\n"
            " type 2 is $illegal.\n"
            " type 3 is IF\n"
            " type 4 is X\n"
            " type 5 is THEN\n"
            " type 6 is ELSE\n"
            "\n\nstate 0\n\n"
            "    s  ->  IF X THEN s .   (1)\n"
            "    s  ->  IF X THEN s . ELSE s   (2)\n"
            "\n"
            "    ELSE\tshift  1\n"
            "\n"
            "    ELSE\t[reduce  1  (s)]\n"
            "    $default\treduce  1  (s)\n"
            "\n");
}

}  // namespace
