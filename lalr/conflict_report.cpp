// Conflicts that precedence left in the tables: counted per state and in
// total, listed in the report file, summed up on standard error, and the
// reduction lines of inconsistent states for the state report.
#include <cstdio>

#include "grammar/grammar.h"
#include "lalr/conflict.h"
#include "lalr/lookahead.h"
#include "support/diagnostics.h"
#include "support/files.h"
#include "support/text_buffer.h"

int total_shift_reduce;
int total_reduce_reduce;

namespace {

// The tokens the state shifts: the accessing symbols of its transitions,
// skipping removed entries and stopping at the first nonterminal. Returns
// whether the error token is among them.
bool collect_shifted_tokens(int state, bit_set &into) {
  into.clear();
  bool error_shifted = false;
  const shift_list *shifts = state_shifts[state];
  if (!shifts) return false;
  for (int32_t target : shifts->targets) {
    if (target == 0) continue;
    int symbol = state_symbol[target];
    if (symbol >= token_count) break;
    set_member(into.data(), symbol);
    if (symbol == error_symbol_number) error_shifted = true;
  }
  return error_shifted;
}

int count_members(const bit_word *set) {
  int count = 0;
  for (int word = 0; word < token_set_words; ++word) count += __builtin_popcountll(set[word]);
  return count;
}

// " 1 shift/reduce conflict", " and", " 2 reduce/reduce conflicts", ".\n".
void write_conflict_counts(FILE *out, int shift_reduce, int reduce_reduce) {
  if (shift_reduce == 1)
    std::fputs(" 1 shift/reduce conflict", out);
  else if (shift_reduce > 1)
    std::fprintf(out, " %d shift/reduce conflicts", shift_reduce);
  if (shift_reduce > 0 && reduce_reduce > 0) std::fputs(" and", out);
  if (reduce_reduce == 1)
    std::fputs(" 1 reduce/reduce conflict", out);
  else if (reduce_reduce > 1)
    std::fprintf(out, " %d reduce/reduce conflicts", reduce_reduce);
  std::fputs(".\n", out);
}

void count_conflicts(bool write_lines) {
  total_shift_reduce = 0;
  total_reduce_reduce = 0;
  for (int state = 0; state < state_count; ++state) {
    if (!state_has_conflicts[state]) continue;
    int shift_reduce = count_state_shift_reduce(state);
    int reduce_reduce = count_state_reduce_reduce(state);
    total_shift_reduce += shift_reduce;
    total_reduce_reduce += reduce_reduce;
    if (write_lines) {
      std::fprintf(report_file, "State %d contains", state);
      write_conflict_counts(report_file, shift_reduce, reduce_reduce);
    }
  }
}

// The buffer that the reduction lines of the state being written go to.
text_buffer *reduction_text;

// "    %-4s\treduce  %d  (%s)\n", in brackets when `lost`.
void write_reduce_line(int token, int rule, bool lost) {
  const std::string &name = symbol_names[token];
  reduction_text->text("    ");
  reduction_text->text(name);
  for (std::size_t width = name.size(); width < 4; ++width) reduction_text->character(' ');
  reduction_text->text(lost ? "\t[reduce  " : "\treduce  ");
  reduction_text->number(rule, 0);
  reduction_text->text("  (");
  reduction_text->text(symbol_names[rule_lhs[rule]]);
  reduction_text->text(lost ? ")]\n" : ")\n");
}

void write_default_line(int rule) {
  reduction_text->text("    $default\treduce  ");
  reduction_text->number(rule, 0);
  reduction_text->text("  (");
  reduction_text->text(symbol_names[rule_lhs[rule]]);
  reduction_text->text(")\n");
}

// The row the parser reduces by default: the one that serves the most
// tokens nothing earlier claims; a later row only when it serves strictly
// more; none when no row serves a token of its own. `claimed` holds the
// shifted and error tokens on entry and is consumed.
int choose_default_row(int first_row, int end_row, bit_word *claimed) {
  int default_row = -1;
  int best = 0;
  for (int row = first_row; row < end_row; ++row) {
    const bit_word *lookaheads = lookahead_sets.row(row);
    int count = 0;
    for (int word = 0; word < token_set_words; ++word)
      count += __builtin_popcountll(lookaheads[word] & ~claimed[word]);
    if (count > best) {
      best = count;
      default_row = row;
    }
    set_union(claimed, lookaheads, token_set_words);
  }
  return default_row;
}

// One token of a state with several rows: the reduction the parser takes
// on it plainly, every reduction that loses it in brackets. The default
// reduction is written for the token only when another row competes.
void write_token_reductions(int token, bool taken, int first_row, int end_row,
                            int default_row) {
  bool default_pending = false;
  for (int row = first_row; row < end_row; ++row) {
    if (!test_member(lookahead_sets.row(row), token)) continue;
    int rule = lookahead_rule[row];
    if (!taken) {
      if (row == default_row)
        default_pending = true;
      else
        write_reduce_line(token, rule, false);
      taken = true;
    } else {
      if (default_pending) {
        write_reduce_line(token, lookahead_rule[default_row], false);
        default_pending = false;
      }
      write_reduce_line(token, rule, true);
    }
  }
}

}  // namespace

int count_state_shift_reduce(int state) {
  if (!state_shifts[state]) return 0;
  collect_shifted_tokens(state, shift_token_set);
  claimed_tokens.clear();
  for (int row = lookahead_index[state]; row < lookahead_index[state + 1]; ++row)
    set_union(claimed_tokens.data(), lookahead_sets.row(row), token_set_words);
  int count = 0;
  for (int word = 0; word < token_set_words; ++word)
    count += __builtin_popcountll(shift_token_set.words[word] & claimed_tokens.words[word]);
  return count;
}

int count_state_reduce_reduce(int state) {
  int first_row = lookahead_index[state];
  int end_row = lookahead_index[state + 1];
  if (end_row - first_row < 2) return 0;
  // claimed_tokens: in some row so far; shift_token_set: in two rows.
  claimed_tokens.clear();
  shift_token_set.clear();
  for (int row = first_row; row < end_row; ++row) {
    const bit_word *lookaheads = lookahead_sets.row(row);
    for (int word = 0; word < token_set_words; ++word) {
      shift_token_set.words[word] |= claimed_tokens.words[word] & lookaheads[word];
      claimed_tokens.words[word] |= lookaheads[word];
    }
  }
  return count_members(shift_token_set.data());
}

void report_conflict_summary() {
  if (!conflicts_found) return;
  count_conflicts(false);
  write_conflict_totals();
}

void write_conflict_lines() {
  count_conflicts(true);
  write_conflict_totals();
}

void write_conflict_totals() {
  // Without %expect-rr no reduce/reduce conflict is expected.
  int expected_rr = expected_rr_conflict_count < 0 ? 0 : expected_rr_conflict_count;
  if (total_shift_reduce == expected_conflict_count && total_reduce_reduce == expected_rr) return;
  std::fprintf(stderr, "%s contains", grammar_path);
  write_conflict_counts(stderr, total_shift_reduce, total_reduce_reduce);
}

void warn_expected_conflicts() {
  // The warnings point at the declaration whose count is wrong.
  const int line = current_line;
  if (expect_line > 0 && total_shift_reduce != expected_conflict_count) {
    current_line = expect_line;
    warning_format("shift/reduce conflicts: %d expected, %d found", expected_conflict_count,
                   total_shift_reduce);
  }
  if (expect_rr_line > 0 && total_reduce_reduce != expected_rr_conflict_count) {
    current_line = expect_rr_line;
    warning_format("reduce/reduce conflicts: %d expected, %d found", expected_rr_conflict_count,
                   total_reduce_reduce);
  }
  current_line = line;
}

void append_reduction_lines(int state, text_buffer &out) {
  reduction_text = &out;
  int first_row = lookahead_index[state];
  int end_row = lookahead_index[state + 1];

  // Tokens that a shift or a nonassociative error takes from every row.
  bit_set &taken = shift_token_set;
  bool error_shifted = collect_shifted_tokens(state, taken);
  for (int32_t token : error_actions[state])
    if (token != 0) set_member(taken.data(), token);

  if (end_row - first_row == 1 && !error_shifted) {
    int rule = lookahead_rule[first_row];
    const bit_word *lookaheads = lookahead_sets.row(first_row);
    for (int word = 0; word < token_set_words; ++word) {
      bit_word lost = lookaheads[word] & taken.words[word];
      while (lost) {
        int token = word * W + __builtin_ctzll(lost);
        lost &= lost - 1;
        write_reduce_line(token, rule, true);
      }
    }
    write_default_line(rule);
    reduction_text->character('\n');
    return;
  }
  if (end_row == first_row) return;

  int default_row = error_shifted ? -1 : choose_default_row(first_row, end_row, taken.data());

  collect_shifted_tokens(state, taken);
  // Only tokens of some row get a line; walk their union word by word.
  bit_set &in_some_row = claimed_tokens;
  in_some_row.clear();
  for (int row = first_row; row < end_row; ++row)
    set_union(in_some_row.data(), lookahead_sets.row(row), token_set_words);
  for (int word = 0; word < token_set_words; ++word) {
    bit_word tokens = in_some_row.words[word];
    while (tokens) {
      int token = word * W + __builtin_ctzll(tokens);
      tokens &= tokens - 1;
      write_token_reductions(token, test_member(taken.data(), token), first_row, end_row,
                             default_row);
    }
  }

  if (default_row >= 0) write_default_line(lookahead_rule[default_row]);
  reduction_text->character('\n');
}

int reported_default_row(int state) {
  int first_row = lookahead_index[state];
  int end_row = lookahead_index[state + 1];
  bit_set &taken = shift_token_set;
  if (collect_shifted_tokens(state, taken) || end_row == first_row) return -1;
  if (end_row - first_row == 1) return first_row;
  for (int32_t token : error_actions[state])
    if (token != 0) set_member(taken.data(), token);
  return choose_default_row(first_row, end_row, taken.data());
}

void write_reduction_lines(int state) {
  static text_buffer lines;
  append_reduction_lines(state, lines);
  lines.flush(report_file);
}
