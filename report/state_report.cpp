// The -v listing: after the conflict lines, the token numbers the lexer
// returns and, for every state, its kernel items and its actions.
#include "report/report.h"

#include <cstdio>

#include "grammar/grammar.h"
#include "lalr/conflict.h"
#include "lalr/lookahead.h"
#include "support/files.h"
#include "support/text_buffer.h"

namespace {

// The report of a large grammar runs to megabytes: its text is collected
// and written in blocks of 64 KiB or more, with no printf call per line.
text_buffer out;

// "    %-4s\t": the name padded to four characters.
void put_action_name(int symbol) {
  const std::string &name = symbol_names[symbol];
  out.text("    ");
  out.text(name);
  for (std::size_t width = name.size(); width < 4; ++width) out.character(' ');
  out.character('\t');
}

void write_token_type(int code, int token) {
  out.text(" type ");
  out.number(code, 0);
  out.text(" is ");
  out.text(symbol_names[token]);
  out.character('\n');
}

void write_token_types() {
  out.text("\n\ntoken types:\n");
  write_token_type(-1, 0);
  if (user_token_numbers_used) {
    // Codes that translate to $illegal. belong to no token.
    for (int code = 0; code <= max_user_token; ++code)
      if (user_token_map[code] != 2)
        write_token_type(code, user_token_map[code]);
  } else {
    for (int token = 1; token < token_count; ++token)
      write_token_type(token, token);
  }
  out.flush(report_file);
}

// Each item as "lhs  ->  before . after   (rule)"; nothing for a state
// without kernel items.
void write_kernel_items(int state) {
  const state_core *core = state_cores[state];
  if (!core || core->kernel.empty()) return;
  for (int32_t item : core->kernel) {
    out.text("    ");
    append_kernel_item(out, item);
    out.character('\n');
  }
  out.character('\n');
}

void write_state_actions(int state) {
  const shift_list *shifts = state_shifts[state];
  const reduction_list *reductions = state_reductions[state];
  if (!shifts && !reductions) {
    out.text("    NO ACTIONS\n");
    return;
  }

  // Shifts on tokens come first; removed entries are 0.
  std::size_t first_goto = 0;
  if (shifts) {
    const std::vector<int32_t> &targets = shifts->targets;
    for (; first_goto < targets.size(); ++first_goto) {
      int target = targets[first_goto];
      if (target == 0) continue;
      int symbol = state_symbol[target];
      if (symbol >= token_count) break;
      put_action_name(symbol);
      out.text("shift  ");
      out.number(target, 0);
      out.character('\n');
    }
    if (first_goto > 0) out.character('\n');
  }

  const std::vector<int32_t> &errors = error_actions[state];
  if (!errors.empty()) {
    for (int32_t token : errors) {
      if (token == 0) continue;
      put_action_name(token);
      out.text("error (nonassociative)\n");
    }
    out.character('\n');
  }

  if (reductions) {
    if (state_is_consistent[state]) {
      int rule = reductions->rules[0];
      out.text("    $default\treduce  ");
      out.number(rule, 0);
      out.text("  (");
      out.text(symbol_names[rule_lhs[rule]]);
      out.text(")\n\n");
    } else {
      append_reduction_lines(state, out);
    }
  }

  if (shifts && first_goto < shifts->targets.size()) {
    for (std::size_t position = first_goto; position < shifts->targets.size(); ++position) {
      int target = shifts->targets[position];
      if (target == 0) continue;
      put_action_name(state_symbol[target]);
      out.text("goto  ");
      out.number(target, 0);
      out.character('\n');
    }
    out.character('\n');
  }
}

void write_state_block(int state) {
  out.text("\n\nstate ");
  out.number(state, 0);
  out.text("\n\n");
  write_kernel_items(state);
  write_state_actions(state);
  if (out.size() >= 1 << 16) out.flush_in_pieces(report_file);
}

}  // namespace

void write_state_report() {
  if (conflicts_found) write_conflict_lines();
  write_token_types();
  for (int state = 0; state < state_count; ++state) write_state_block(state);
  out.flush_in_pieces(report_file);
}
