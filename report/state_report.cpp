// The -v listing: after the conflict lines, the token numbers the lexer
// returns and, for every state, its kernel items and its actions.
#include "report/state_report.h"

#include <algorithm>
#include <cstdio>

#include "driver/files.h"
#include "lalr/conflict.h"
#include "lalr/lookahead.h"
#include "reader/grammar.h"

namespace {

const char *name_of(int symbol) { return symbol_names[symbol].c_str(); }

void write_token_types() {
  std::fputs("\n\ntoken types:\n", report_file);
  std::fprintf(report_file, " type %d is %s\n", -1, name_of(0));
  if (user_token_numbers_used) {
    // Codes that translate to $illegal. belong to no token.
    int last_code = std::min<int>(max_user_token, int(user_token_map.size()) - 1);
    for (int code = 0; code <= last_code; ++code)
      if (user_token_map[code] != 2)
        std::fprintf(report_file, " type %d is %s\n", code, name_of(user_token_map[code]));
  } else {
    for (int token = 1; token < token_count; ++token)
      std::fprintf(report_file, " type %d is %s\n", token, name_of(token));
  }
}

// Each item as "lhs  ->  before . after   (rule)"; nothing for a state
// without kernel items.
void write_kernel_items(int state) {
  const state_core *core = state_cores[state];
  if (!core || core->kernel.empty()) return;
  for (int16_t item : core->kernel) {
    int end = item;
    while (rule_items[end] > 0) ++end;
    int rule = -rule_items[end];
    std::fprintf(report_file, "    %s  ->  ", name_of(rule_lhs[rule]));
    for (int position = rule_rhs_start[rule]; position < item; ++position) {
      std::fputs(name_of(rule_items[position]), report_file);
      std::fputc(' ', report_file);
    }
    std::fputc('.', report_file);
    for (int position = item; position < end; ++position) {
      std::fputc(' ', report_file);
      std::fputs(name_of(rule_items[position]), report_file);
    }
    std::fprintf(report_file, "   (%d)\n", rule);
  }
  std::fputc('\n', report_file);
}

void write_state_actions(int state) {
  const shift_list *shifts = state_shifts[state];
  const reduction_list *reductions = state_reductions[state];
  if (!shifts && !reductions) {
    std::fputs("    NO ACTIONS\n", report_file);
    return;
  }

  // Shifts on tokens come first; removed entries are 0.
  std::size_t first_goto = 0;
  if (shifts) {
    const std::vector<int16_t> &targets = shifts->targets;
    for (; first_goto < targets.size(); ++first_goto) {
      int target = targets[first_goto];
      if (target == 0) continue;
      int symbol = state_symbol[target];
      if (symbol >= token_count) break;
      std::fprintf(report_file, "    %-4s\tshift  %d\n", name_of(symbol), target);
    }
    if (first_goto > 0) std::fputc('\n', report_file);
  }

  const std::vector<int16_t> &errors = error_actions[state];
  if (!errors.empty()) {
    for (int16_t token : errors)
      if (token != 0) std::fprintf(report_file, "    %-4s\terror (nonassociative)\n", name_of(token));
    std::fputc('\n', report_file);
  }

  if (reductions) {
    if (state_is_consistent[state]) {
      int rule = reductions->rules[0];
      std::fprintf(report_file, "    $default\treduce  %d  (%s)\n\n", rule,
                   name_of(rule_lhs[rule]));
    } else {
      write_reduction_lines(state);
    }
  }

  if (shifts && first_goto < shifts->targets.size()) {
    for (std::size_t position = first_goto; position < shifts->targets.size(); ++position) {
      int target = shifts->targets[position];
      if (target == 0) continue;
      std::fprintf(report_file, "    %-4s\tgoto  %d\n", name_of(state_symbol[target]), target);
    }
    std::fputc('\n', report_file);
  }
}

void write_state_block(int state) {
  std::fprintf(report_file, "\n\nstate %d\n\n", state);
  write_kernel_items(state);
  write_state_actions(state);
}

}  // namespace

void write_state_report() {
  if (conflicts_found) write_conflict_lines();
  write_token_types();
  for (int state = 0; state < state_count; ++state) write_state_block(state);
}
