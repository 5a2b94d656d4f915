// The parser as code: the machine of direct.h, written from the parse
// records.
//
// Labels, all inside yyparse: yyst_S is the block of state S (shared by
// the states whose rows are identical), yysh_S shifts a token into S and
// yygt_S pushes S after a reduction, both ending in S's block; yyrd_R
// reduces by rule R; yygo_N picks the state after a reduction to the N-th
// nonterminal from the uncovered state; yyrulegoto does so from the rule
// number, for the reductions that went through the skeleton's own code.
// Only labels that something jumps to are written.
#include "writer/direct.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "grammar/grammar.h"
#include "support/settings.h"
#include "support/text_buffer.h"
#include "writer/records.h"

namespace {

constexpr int32_t YYFLAG = -32767;

// An action: > 0 shifts into that state, < 0 reduces by minus that rule,
// 0 is a syntax error.
using action = int32_t;

struct row_entry {
  int32_t key;  // a token of a state row, a state of a goto row
  int32_t target;
};

struct direct_work {
  int state_count = 0;
  int token_count = 0;
  int nonterminal_count = 0;
  int rule_count = 0;
  int last_cell = -1;
  // The parse records' numbers, as the table parser reads them.
  std::vector<int32_t> pact, defact, pgoto, defgoto, check, value;
  std::vector<int32_t> rule_lhs, rule_length;
  std::vector<bool> rule_action;

  // Per state: the state whose block it shares (itself for the first of
  // its kind); per block state: its explicit entries and its default.
  std::vector<int32_t> block_of;
  std::map<int32_t, std::vector<row_entry>> rows;
  // Per block state whose row takes the end of input for the token that
  // names it in the rules (end_token_alias): that token's action.
  std::map<int32_t, action> end_alias_actions;
  std::vector<bool> shifted_into, gone_into, rule_reduced, nonterminal_reached;
  std::vector<std::vector<row_entry>> goto_rows;
};

direct_work work;

bool in_table(int cell) { return cell >= 0 && cell <= work.last_cell; }

action default_action(int state) { return -work.defact[state]; }

bool has_entry(int state, int token) {
  int cell = work.pact[state] + token;
  return in_table(cell) && work.check[cell] == token;
}

action entry_action(int state, int token) {
  int32_t entry = work.value[work.pact[state] + token];
  return entry == YYFLAG ? 0 : entry;
}

// The explicit entries of a state that reads a token, without those that
// do what the default does.
std::vector<row_entry> decode_state_row(int state) {
  std::vector<row_entry> entries;
  action fallback = default_action(state);
  for (int token = 0; token < work.token_count; ++token) {
    if (!has_entry(state, token)) continue;
    action taken = entry_action(state, token);
    if (taken != fallback) entries.push_back({int32_t(token), taken});
  }
  // The end of input becomes the token that names it where the state has
  // an entry for that token and none for the end itself.
  int alias = end_token_alias;
  if (alias > 0 && alias < work.token_count && !has_entry(state, 0) && has_entry(state, alias))
    work.end_alias_actions[state] = entry_action(state, alias);
  return entries;
}

// The explicit gotos of a nonterminal, without those to its default.
std::vector<row_entry> decode_goto_row(int nonterminal) {
  std::vector<row_entry> entries;
  int offset = work.pgoto[nonterminal];
  if (offset == YYFLAG) return entries;
  for (int state = offset < 0 ? -offset : 0; state < work.state_count; ++state) {
    int cell = offset + state;
    if (cell > work.last_cell) break;
    if (work.check[cell] == state && work.value[cell] != work.defgoto[nonterminal])
      entries.push_back({int32_t(state), work.value[cell]});
  }
  return entries;
}

bool reduces_through_skeleton(int rule) { return work.rule_action[rule] || work.rule_length[rule] == 0; }

void note_action(action taken) {
  if (taken > 0)
    work.shifted_into[taken] = true;
  else if (taken < 0)
    work.rule_reduced[-taken] = true;
}

// Rows, sharing, and which labels are jumped to.
void analyse() {
  work.block_of.assign(work.state_count, 0);
  work.shifted_into.assign(work.state_count, false);
  work.gone_into.assign(work.state_count, false);
  work.rule_reduced.assign(work.rule_count + 1, false);
  work.nonterminal_reached.assign(work.nonterminal_count, false);
  work.goto_rows.assign(work.nonterminal_count, {});

  // Two states with the same offset and default have the same row: equal
  // offsets are given only to identical vectors.
  std::map<std::pair<int32_t, int32_t>, int32_t> first_of_kind;
  for (int state = 0; state < work.state_count; ++state) {
    auto key = std::make_pair(work.pact[state], work.defact[state]);
    auto found = first_of_kind.emplace(key, int32_t(state));
    work.block_of[state] = found.first->second;
    if (!found.second) continue;
    note_action(default_action(state));
    if (work.pact[state] == YYFLAG) continue;
    std::vector<row_entry> &row = work.rows[state];
    row = decode_state_row(state);
    for (const row_entry &entry : row) note_action(entry.target);
    auto aliased = work.end_alias_actions.find(state);
    if (aliased != work.end_alias_actions.end()) note_action(aliased->second);
  }

  for (int rule = 1; rule <= work.rule_count; ++rule)
    if (reduces_through_skeleton(rule) || work.rule_reduced[rule])
      work.nonterminal_reached[work.rule_lhs[rule]] = true;
  for (int nonterminal = 0; nonterminal < work.nonterminal_count; ++nonterminal) {
    if (!work.nonterminal_reached[nonterminal]) continue;
    work.goto_rows[nonterminal] = decode_goto_row(nonterminal);
    for (const row_entry &entry : work.goto_rows[nonterminal]) work.gone_into[entry.target] = true;
    if (work.defgoto[nonterminal] >= 0) work.gone_into[work.defgoto[nonterminal]] = true;
  }
}

void label(text_buffer &out, const char *prefix, int number) {
  out.text(prefix);
  out.number(number, 0);
}

void jump(text_buffer &out, const char *prefix, int number) {
  out.text("goto ");
  label(out, prefix, number);
  out.text(";\n");
}

void jump_to_action(text_buffer &out, action taken) {
  if (taken > 0)
    jump(out, "yysh_", taken);
  else if (taken < 0)
    jump(out, "yyrd_", -taken);
  else
    out.text("goto yyerrdetect;\n");
}

// An action of a state that looked at the lookahead: a reduction there is
// checked first under lookahead correction.
void jump_to_row_action(text_buffer &out, action taken) {
  if (taken < 0) {
    out.text("YYDLACREDUCE(");
    out.number(-taken, 0);
    out.text(") ");
  }
  jump_to_action(out, taken);
}

// The jump after a reduction to a nonterminal: its switch when some
// uncovered state goes elsewhere than the default, else the default
// itself; a nonterminal without gotos (which no parse reduces to) is left
// to the table parser's lookup.
void jump_to_goto(text_buffer &out, int nonterminal, int rule) {
  if (!work.goto_rows[nonterminal].empty()) {
    jump(out, "yygo_", nonterminal);
  } else if (work.defgoto[nonterminal] >= 0) {
    jump(out, "yygt_", work.defgoto[nonterminal]);
  } else {
    out.text("yyn = ");
    out.number(rule, 0);
    out.text("; goto yygoto;\n");
  }
}

// case lines, one per target, in the order the targets first occur.
void write_cases(text_buffer &out, const std::vector<row_entry> &entries, void (*write_target)(text_buffer &, int32_t)) {
  std::map<int32_t, std::vector<int32_t>> keys_of;
  std::vector<int32_t> order;
  for (const row_entry &entry : entries) {
    auto &keys = keys_of[entry.target];
    if (keys.empty()) order.push_back(entry.target);
    keys.push_back(entry.key);
  }
  for (int32_t target : order) {
    out.text("   ");
    for (int32_t key : keys_of[target]) {
      out.text(" case ");
      out.number(key, 0);
      out.character(':');
    }
    out.character(' ');
    write_target(out, target);
  }
}

void write_dispatch(text_buffer &out) {
  std::vector<row_entry> entries;
  for (int state = 0; state < work.state_count; ++state) entries.push_back({int32_t(state), work.block_of[state]});
  out.text("  switch (yystate)\n    {\n");
  write_cases(out, entries, [](text_buffer &o, int32_t block) { jump(o, "yyst_", block); });
  out.text("    default: goto yytablestate;\n    }\n\n");
}

void write_entry(text_buffer &out, int state) {
  if (work.shifted_into[state]) {
    label(out, "yysh_", state);
    out.text(":\n  YYDSHIFT(");
    out.number(state, 0);
    out.text(")\n");
  }
  if (work.gone_into[state]) {
    label(out, "yygt_", state);
    out.text(":\n");
  }
  out.text("  *++yyssp = ");
  out.number(state, 0);
  out.text(";\n");
}

void write_state_block(text_buffer &out, int block, const std::vector<int> &members) {
  // The entries of the members, each going on into the block; the last
  // one falls into it.
  std::vector<int> entered;
  for (int state : members)
    if (work.shifted_into[state] || work.gone_into[state]) entered.push_back(state);
  for (std::size_t k = 0; k < entered.size(); ++k) {
    write_entry(out, entered[k]);
    if (k + 1 < entered.size()) {
      out.text("  ");
      jump(out, "yyst_", block);
    }
  }
  label(out, "yyst_", block);
  out.text(":\n  YYDENTER\n");
  action fallback = default_action(block);
  if (work.pact[block] == YYFLAG) {
    out.text("  ");
    jump_to_action(out, fallback);
    return;
  }
  // The lexer is called at one place, yydread, which comes back to the
  // row: a call in every block would make the function too large for a
  // compiler to optimise in reasonable time.
  out.text("  if (yychar == YYEMPTY)\n    {\n      yyn = ");
  out.number(block, 0);
  out.text(";\n      goto yydread;\n    }\n");
  label(out, "yyrow_", block);
  out.text(":\n");
  const std::vector<row_entry> &row = work.rows[block];
  auto aliased = work.end_alias_actions.find(block);
  bool end_aliased = aliased != work.end_alias_actions.end();
  if (row.empty() && !end_aliased) {
    out.text("  ");
    jump_to_row_action(out, fallback);
    return;
  }
  out.text("  switch (yytoken)\n    {\n");
  if (end_aliased) {
    out.text("    case 0: yytoken = ");
    out.number(end_token_alias, 0);
    out.text("; ");
    jump_to_row_action(out, aliased->second);
  }
  write_cases(out, row, [](text_buffer &o, int32_t taken) { jump_to_row_action(o, taken); });
  out.text("    default: ");
  jump_to_row_action(out, fallback);
  out.text("    }\n");
}

void write_reduction(text_buffer &out, int rule) {
  label(out, "yyrd_", rule);
  out.text(":\n  ");
  if (reduces_through_skeleton(rule)) {
    // The action switch, or the room an empty rule needs, is the
    // skeleton's; it comes back through yyrulegoto.
    out.text("yyn = ");
    out.number(rule, 0);
    out.text("; goto yyreduce;\n");
    return;
  }
  out.text("YYDREDUCE(");
  out.number(rule, 0);
  out.text(", ");
  out.number(work.rule_length[rule], 0);
  out.text(")\n  ");
  jump_to_goto(out, work.rule_lhs[rule], rule);
}

void write_goto_block(text_buffer &out, int nonterminal) {
  label(out, "yygo_", nonterminal);
  out.text(":\n  switch (*yyssp)\n    {\n");
  write_cases(out, work.goto_rows[nonterminal], [](text_buffer &o, int32_t target) { jump(o, "yygt_", target); });
  out.text("    default: ");
  jump(out, "yygt_", work.defgoto[nonterminal]);
  out.text("    }\n");
}

// The read of the lookahead for the blocks, and the way back to each.
void write_read(text_buffer &out) {
  std::vector<row_entry> entries;
  for (int state = 0; state < work.state_count; ++state)
    if (work.block_of[state] == state && work.pact[state] != YYFLAG) entries.push_back({int32_t(state), int32_t(state)});
  if (entries.empty()) return;
  out.text("yydread:\n  YYDREADTOKEN\n  switch (yyn)\n    {\n");
  row_entry last = entries.back();
  entries.pop_back();
  write_cases(out, entries, [](text_buffer &o, int32_t block) { jump(o, "yyrow_", block); });
  out.text("    default: ");
  jump(out, "yyrow_", last.target);
  out.text("    }\n");
}

void write_rule_goto(text_buffer &out) {
  out.text("yyrulegoto:\n  switch (yyn)\n    {\n");
  std::vector<row_entry> entries;
  for (int rule = 1; rule <= work.rule_count; ++rule) {
    int nonterminal = work.rule_lhs[rule];
    if (reduces_through_skeleton(rule) && work.defgoto[nonterminal] >= 0)
      entries.push_back({int32_t(rule), int32_t(nonterminal)});
  }
  write_cases(out, entries, [](text_buffer &o, int32_t nonterminal) {
    if (!work.goto_rows[nonterminal].empty())
      jump(o, "yygo_", nonterminal);
    else
      jump(o, "yygt_", work.defgoto[nonterminal]);
  });
  out.text("    default: goto yygoto;\n    }\n");
}

}  // namespace

bool writes_direct_machine() { return direct_parser && !semantic_parser; }

void gather_direct_machine() {
  work = direct_work();
  work.state_count = int(records.states.size() / 2);
  work.nonterminal_count = int(records.gotos.size() / 2);
  work.rule_count = int(records.rules.size() / 2) - 1;
  work.token_count = token_count;
  work.last_cell = int(records.cells.size() / 2) - 1;
  for (std::size_t k = 0; k + 1 < records.states.size(); k += 2) {
    work.pact.push_back(records.states[k]);
    work.defact.push_back(records.states[k + 1]);
  }
  for (std::size_t k = 0; k + 1 < records.gotos.size(); k += 2) {
    work.pgoto.push_back(records.gotos[k]);
    work.defgoto.push_back(records.gotos[k + 1]);
  }
  for (std::size_t k = 0; k + 1 < records.cells.size(); k += 2) {
    work.check.push_back(records.cells[k]);
    work.value.push_back(records.cells[k + 1]);
  }
  for (int rule = 0; rule <= work.rule_count; ++rule) {
    int32_t length = records.rules[2 * std::size_t(rule) + 1];
    work.rule_lhs.push_back(records.rules[2 * std::size_t(rule)]);
    work.rule_action.push_back(length < 0);
    work.rule_length.push_back(length < 0 ? -1 - length : length);
  }
}

void write_direct_machine(text_buffer &out) {
  analyse();
  out.text("  /* The parser as code: the state on top of the stack picks its block.  */\n");
  write_dispatch(out);

  std::vector<std::vector<int>> members(work.state_count);
  for (int state = 0; state < work.state_count; ++state) members[work.block_of[state]].push_back(state);
  for (int block = 0; block < work.state_count; ++block)
    if (!members[block].empty() && work.block_of[block] == block) write_state_block(out, block, members[block]);

  for (int rule = 1; rule <= work.rule_count; ++rule)
    if (work.rule_reduced[rule]) write_reduction(out, rule);
  for (int nonterminal = 0; nonterminal < work.nonterminal_count; ++nonterminal)
    if (work.nonterminal_reached[nonterminal] && !work.goto_rows[nonterminal].empty())
      write_goto_block(out, nonterminal);
  write_read(out);
  write_rule_goto(out);
  out.character('\n');
  work = direct_work();
}
