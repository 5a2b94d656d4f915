// Shift/reduce conflicts settled by the precedence and associativity of
// tokens and rules. A shift that loses is zeroed in its state's shift list,
// a reduction that loses a token has it removed from its lookahead row, and
// a nonassociative tie makes the token an error in the state. Whatever
// precedence cannot settle is only flagged, for the counts and the report.
#include "lalr/conflict.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "grammar/grammar.h"
#include "lalr/lookahead.h"
#include "support/files.h"
#include "support/settings.h"
#include "support/text_buffer.h"

std::vector<uint8_t> state_has_conflicts;
int conflicts_found;
std::vector<std::vector<int32_t>> error_actions;
bit_set claimed_tokens;
bit_set shift_token_set;

namespace {

// Zero the state's transition on the token (there is at most one).
void remove_shift(int state, int token) {
  shift_list *shifts = state_shifts[state];
  if (!shifts) return;
  for (int32_t &target : shifts->targets)
    if (target != 0 && state_symbol[target] == token) target = 0;
}

// "Conflict in state %d between rule %d and token %s resolved as %s.\n",
// assembled without a printf call and written in one block.
void log_resolution(int state, int rule, int token, const char *outcome) {
  if (!verbose_flag || !report_file) return;
  static text_buffer line;
  line.text("Conflict in state ");
  line.number(state, 0);
  line.text(" between rule ");
  line.number(rule, 0);
  line.text(" and token ");
  line.text(symbol_names[token]);
  line.text(" resolved as ");
  line.text(outcome);
  line.text(".\n");
  line.flush(report_file);
}

enum class resolution { none, shift, reduce, error };

resolution choose_resolution(int token, int rule_level) {
  int token_level = symbol_precedence[token];
  if (token_level == 0) return resolution::none;
  if (token_level < rule_level) return resolution::reduce;
  if (token_level > rule_level) return resolution::shift;
  switch (symbol_associativity[token]) {
    case ASSOC_RIGHT: return resolution::shift;
    case ASSOC_LEFT: return resolution::reduce;
    case ASSOC_NONASSOC: return resolution::error;
    // A level declared without associativity (%precedence) leaves a tie
    // unsettled.
    default: return resolution::none;
  }
}

// Settle, token by token in ascending order, the overlap between the
// claimed tokens and one lookahead row whose rule has a precedence.
void resolve_sr_conflict(int state, int row) {
  int rule = lookahead_rule[row];
  int rule_level = rule_precedence[rule];
  bit_word *lookaheads = lookahead_sets.row(row);
  bit_word *claimed = claimed_tokens.data();
  std::vector<int32_t> error_tokens;

  for (int word = 0; word < token_set_words; ++word) {
    bit_word overlap = claimed[word] & lookaheads[word];
    while (overlap) {
      int bit = __builtin_ctzll(overlap);
      overlap &= overlap - 1;
      int token = word * W + bit;
      switch (choose_resolution(token, rule_level)) {
        case resolution::none:
          break;
        case resolution::shift:
          log_resolution(state, rule, token, "shift");
          clear_member(lookaheads, token);
          break;
        case resolution::reduce:
          log_resolution(state, rule, token, "reduce");
          clear_member(claimed, token);
          remove_shift(state, token);
          break;
        case resolution::error:
          log_resolution(state, rule, token, "an error");
          clear_member(claimed, token);
          remove_shift(state, token);
          clear_member(lookaheads, token);
          error_tokens.push_back(int32_t(token));
          break;
      }
    }
  }

  if (error_tokens.empty()) return;
  std::printf("CONFLICT:resolve_sr_conflict request %u bytes\n",
              unsigned(2 * (error_tokens.size() + 1)));
  // A state whose rows are resolved one after another keeps the error
  // tokens of every row: each of them has lost its shift and its
  // reduction, so dropping one would let the parser act on it after all.
  // A token leaves the claimed set when it becomes an error, so the lists
  // of two rows never share a token.
  std::vector<int32_t> &entry = error_actions[state];
  std::vector<int32_t> merged;
  merged.reserve(entry.size() + error_tokens.size());
  std::merge(entry.begin(), entry.end(), error_tokens.begin(), error_tokens.end(),
             std::back_inserter(merged));
  entry.swap(merged);
}

void check_state_conflicts(int state) {
  if (state_is_consistent[state]) return;

  claimed_tokens.clear();
  bit_word *claimed = claimed_tokens.data();
  if (const shift_list *shifts = state_shifts[state]) {
    for (int32_t target : shifts->targets) {
      int symbol = state_symbol[target];
      if (symbol >= token_count) break;
      set_member(claimed, symbol);
    }
  }

  int first_row = lookahead_index[state];
  int end_row = lookahead_index[state + 1];

  // Precedence pass: each row sees the claimed set as the rows before it
  // left it.
  for (int row = first_row; row < end_row; ++row)
    if (rule_precedence[lookahead_rule[row]] != 0 &&
        sets_intersect(lookahead_sets.row(row), claimed, token_set_words))
      resolve_sr_conflict(state, row);

  // Detection pass: an overlap with a shifted token is a shift/reduce
  // conflict that remains, an overlap with an earlier row a reduce/reduce
  // conflict.
  for (int row = first_row; row < end_row; ++row) {
    const bit_word *lookaheads = lookahead_sets.row(row);
    if (sets_intersect(lookaheads, claimed, token_set_words)) {
      state_has_conflicts[state] = 1;
      conflicts_found = 1;
    }
    set_union(claimed, lookaheads, token_set_words);
  }
}

}  // namespace

void resolve_conflicts() {
  state_has_conflicts.assign(std::size_t(state_count), 0);
  error_actions.assign(std::size_t(state_count), {});
  claimed_tokens = bit_set(token_count);
  shift_token_set = bit_set(token_count);
  conflicts_found = 0;
  for (int state = 0; state < state_count; ++state) check_state_conflicts(state);
}
