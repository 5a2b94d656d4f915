// The parser as quarn writes it, for running token sentences through it:
// each state's row of explicit token actions and its default rule, made
// from the resolved automaton by the same rules as the parse tables, and
// the parse steps of the simple skeleton over them, with or without
// lookahead correction.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

struct parser_model {
  static constexpr int32_t error_action = std::numeric_limits<int32_t>::min();
  struct entry {
    int32_t token;
    int32_t action;  // > 0 shift into that state, < 0 reduce by -action, error_action
  };
  std::vector<std::vector<entry>> rows;  // per state, ascending tokens
  std::vector<int32_t> default_rule;     // per state, 0: an error
  bool lookahead_correction = false;

  // What one token does from a stack at a point where the parser reads.
  enum outcome { shifted, accepted, detected };
  struct step {
    outcome result = detected;
    int32_t error_state = -1;  // detected: the state that reports the error
    // shifted: the stack at the next read, after the reductions that need
    // no lookahead; detected: the stack when the error is reported.
    std::vector<int32_t> stack;
    // The states whose rows the token was looked up in.
    std::vector<int32_t> consulted;
  };

  int32_t action(int state, int token) const;
  int32_t goto_state(int state, int nonterminal) const;
  // The reductions that a state makes without reading: the stack at the
  // parser's first read.
  void settle(std::vector<int32_t> &stack) const;
  step run_token(const std::vector<int32_t> &stack, int token) const;
  // The same into buffers of the caller's: `work` receives the stack of
  // the step and `consulted` (when not null) is appended to.
  outcome run_token(const std::vector<int32_t> &stack, int token, std::vector<int32_t> &work,
                    std::vector<int32_t> *consulted, int32_t &error_state) const;
  // Whether the token is shifted from the stack after its reductions
  // (worked out in `work`).
  bool shifts(const std::vector<int32_t> &stack, int token, std::vector<int32_t> &work,
              std::vector<int32_t> *consulted) const;
  // The tokens that the stack shifts, in token order (the error token and
  // the token of unknown codes aside). Lookahead correction makes them
  // exactly the tokens that may follow.
  std::vector<int32_t> expected_tokens(const std::vector<int32_t> &stack) const;
};

// The model of the automaton as resolved, before the writer releases it.
parser_model build_parser_model(bool lookahead_correction);
