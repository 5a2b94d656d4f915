// Placeholder conflict resolution until the real one lands.
#include "lalr/conflict.h"
// Defines the shared conflict results and gives the conflict functions empty bodies, so both
// counts stay zero, the vectors stay empty and no conflict is reported.
std::vector<uint8_t> state_has_conflicts;
int conflicts_found;
std::vector<std::vector<int16_t>> error_actions;
bit_set claimed_tokens, shift_token_set;
int total_shift_reduce, total_reduce_reduce;
void resolve_conflicts() {}
void report_conflict_summary() {}
void write_conflict_lines() {}
void write_conflict_totals() {}
int count_state_shift_reduce(int) { return 0; }
int count_state_reduce_reduce(int) { return 0; }
void write_reduction_lines(int) {}
