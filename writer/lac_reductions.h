// Reductions that lookahead correction need not check at run time. A
// reduction that a token calls for in some state is safe when, for every
// stack the parser can have with that state on top, the reductions the
// token then makes end in its shift: the check could only pass. The
// analysis runs the token over the automaton's paths into the state
// (every stack is such a path) and keeps what it proves for all of them;
// where it cannot tell in its budget, the reduction is not safe.
//
// With --lac the writer uses the result twice: the tokens whose default
// reduction is safe get the default's entry in the state's row, and every
// reduction in a row is then safe but for those of the rules marked in
// checked_rules (the parser's yylacchecks), which the parser still checks.
#pragma once

#include <cstdint>
#include <vector>

struct lac_safe_reductions {
  // Per state: tokens, ascending, whose default reduction is safe, for a
  // state that reads a lookahead (one with entries in its row).
  std::vector<std::vector<int32_t>> default_tokens;
  // Per rule (rule_count + 1 entries): 1 when some row holds a reduction
  // by the rule that is not safe.
  std::vector<uint8_t> checked_rules;
  bool any_checked_rule = false;
};

extern lac_safe_reductions lac_safety;

// Before the writer releases the automaton, with lookahead correction on.
void find_lac_safe_reductions();
void release_lac_safe_reductions();
