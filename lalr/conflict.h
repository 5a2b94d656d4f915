// Conflict resolution by precedence, conflict counts and their reports.
#pragma once

#include <cstdint>
#include <vector>

#include "automaton/bitset.h"

extern std::vector<uint8_t> state_has_conflicts;
extern int conflicts_found;
// Per state: tokens made errors by %nonassoc, ascending (empty: none).
extern std::vector<std::vector<int32_t>> error_actions;

// Token work sets, shared by resolution and counting.
extern bit_set claimed_tokens;
extern bit_set shift_token_set;

extern int total_shift_reduce;
extern int total_reduce_reduce;

// Eighth pipeline stage.
void resolve_conflicts();
// Without -v: count and write the summary on standard error.
void report_conflict_summary();
// With -v: the per-state conflict lines in the report, then the summary.
void write_conflict_lines();
void write_conflict_totals();
// After the summary: a %expect or %expect-rr whose count differs from the
// conflicts found gets a warning naming both numbers.
void warn_expected_conflicts();
int count_state_shift_reduce(int state);
int count_state_reduce_reduce(int state);
// Reduction lines of an inconsistent state, into the report file, or
// appended to a buffer of the report's text.
void write_reduction_lines(int state);
class text_buffer;
void append_reduction_lines(int state, text_buffer &out);
// The lookahead row of an inconsistent state whose rule its reduction
// lines give as $default, or -1 when they give none. Uses the work sets.
int reported_default_row(int state);
