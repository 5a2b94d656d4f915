// The parser as code: the machine of direct.h, written from the parse
// records and the automaton's transitions.
//
// Labels, all inside yyparse, per state M and per block B (the states whose
// rows are identical share one block):
//   yysh_M   shifts the lookahead into M;
//   yygt_M   pushes M after a reduction that a held lookahead called for;
//   yygf_M   pushes M after a reduction made without a lookahead;
//   yygd_M   pushes M after a reduction that went through the skeleton;
//   yyst_B   the entry of yygd_M, which tests whether a lookahead is held;
//   yyrd_B   reads the lookahead, at one call of the lexer per block;
//   yyrow_B  the switch on the lookahead;
//   yyrh_B_R reduces by rule R on a held lookahead, yyrf_B_R without one;
//   yygo_N, yygoh_N, yygof_N  the goto on the N-th nonterminal from any
//            uncovered state, entering the target as yygd_M, yygt_M or
//            yygf_M;
//   yyrr_R   the action of rule R and the goto after it.
// A reduction made in the machine knows which states can lie beneath it
// (the paths of the rule's length that lead back from its block): where
// they all go to one state, its goto is a jump; else it is the
// nonterminal's switch, shared by all its reductions so that the code
// stays small. Only labels that something jumps to are written.
#include "writer/direct.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "grammar/grammar.h"
#include "support/diagnostics.h"
#include "support/files.h"
#include "support/line_directives.h"
#include "support/settings.h"
#include "support/text_buffer.h"
#include "writer/direct_model.h"

namespace {

using namespace direct_model;

// How a state is entered: after a reduction with the lookahead held, after
// one made without it, or not known (after the skeleton's code).
enum class lookahead { held, fresh, unknown };

// Whether the machine shifts into a state left to the table parser (at the
// skeleton's yytableshift, which is written only then); kept after the
// machine is written, for the skeleton's lines after it.
bool table_shift_used = false;
// Likewise for the table parser's goto on a nonterminal, yytablegoto.
bool table_goto_used = false;

// Bytes first .. last of the action text, appended to the parser file.
void copy_action_case(int64_t first, int64_t last) {
  check_output(action_file);
  if (std::fseek(action_file, long(first), SEEK_SET) != 0) check_input(action_file);
  char block[4608];
  for (int64_t left = last - first; left > 0;) {
    std::size_t want = std::size_t(std::min<int64_t>(left, int64_t(sizeof block)));
    std::size_t got = std::fread(block, 1, want, action_file);
    if (got == 0) break;
    std::fwrite(block, 1, got, parser_file);
    left -= int64_t(got);
  }
  check_input(action_file);
}

// --- Writing -------------------------------------------------------------
//
// The machine is written on demand: a label is written only when some code
// jumps to it, and writing it may ask for further labels. The roots are
// yyrulegoto, where the table parser's reductions come in, and the rules'
// actions. The pieces are then written block by block, for the locality of
// the code.

// Where a piece goes: its block (or past the blocks), then its kind, then
// a number within the kind.
struct piece_place {
  int32_t block, kind, number;
  bool operator<(const piece_place &other) const {
    if (block != other.block) return block < other.block;
    if (kind != other.kind) return kind < other.kind;
    return number < other.number;
  }
};

enum piece_kind : int32_t {
  shift_entry, held_entry, fresh_entry, unknown_entry, state_entry, read_step, row_switch, held_reduction,
  fresh_reduction, shared_reduction, rule_action, general_goto
};

struct label_request {
  std::string label;
  piece_kind kind;
  int32_t subject;  // the state, block or nonterminal
  int32_t rule;
};

struct machine_text {
  std::string *chunk = nullptr;
  std::unordered_set<std::string> requested;
  std::vector<label_request> pending;
  std::map<piece_place, std::string> pieces;
  std::map<std::pair<int32_t, int32_t>, int32_t> sole_targets;
};

machine_text machine;

void text(const char *s) { machine.chunk->append(s); }
void text(const std::string &s) { machine.chunk->append(s); }
void number(int n) { machine.chunk->append(std::to_string(n)); }

std::string name(const char *prefix, int number) { return prefix + std::to_string(number); }

std::string name(const char *prefix, int block, int rule) {
  return prefix + std::to_string(block) + "_" + std::to_string(rule);
}

// Asks for the piece of a label, once.
void request(const std::string &label, piece_kind kind, int32_t subject, int32_t rule = 0) {
  if (machine.requested.insert(label).second) machine.pending.push_back({label, kind, subject, rule});
}

void jump_to(const std::string &label, piece_kind kind, int32_t subject, int32_t rule = 0) {
  request(label, kind, subject, rule);
  text("goto ");
  text(label);
  text(";\n");
}

// The entry of a state after a reduction, for each way it is entered.
void jump_to_goto(int32_t state, lookahead held) {
  switch (held) {
    case lookahead::held: jump_to(name("yygt_", state), held_entry, state); break;
    case lookahead::fresh: jump_to(name("yygf_", state), fresh_entry, state); break;
    default: jump_to(name("yygd_", state), unknown_entry, state); break;
  }
}

// The one state that a reduction by `rule` in one of `blocks` goes to, -1
// if it may go to several, -2 if no parse makes it.
int32_t sole_target(const std::vector<int32_t> &blocks, int rule) {
  int32_t sole = -2;
  for (int32_t state : states_beneath(blocks, work.rule_length[rule])) {
    int32_t target = goto_of(state, work.rule_lhs[rule]);
    if (target < 0) continue;
    if (sole == -2) {
      sole = target;
    } else if (sole != target) {
      return -1;
    }
  }
  return sole;
}

// The same for one block, kept: each reduction asks for it more than once.
int32_t sole_target(int block, int rule) {
  auto key = std::make_pair(int32_t(block), int32_t(rule));
  auto found = machine.sole_targets.find(key);
  if (found != machine.sole_targets.end()) return found->second;
  return machine.sole_targets[key] = sole_target(std::vector<int32_t>{int32_t(block)}, rule);
}

// A reduction whose code is the same in every block, as its action or its
// goto does not depend on the block, is written once for the rule.
void jump_to_reduction(int block, int rule, lookahead held) {
  if (work.rule_action[rule] || sole_target(block, rule) == -1) {
    jump_to(name(held == lookahead::held ? "yyrsh_" : "yyrsf_", rule), shared_reduction, rule, int32_t(held));
    return;
  }
  if (held == lookahead::held)
    jump_to(name("yyrh_", block, rule), held_reduction, block, rule);
  else
    jump_to(name("yyrf_", block, rule), fresh_reduction, block, rule);
}

// What a block does on entry, with or without a lookahead.
void jump_on_entry(int block, lookahead held) {
  if (reads(block)) {
    if (held == lookahead::held)
      jump_to(name("yyrow_", block), row_switch, block);
    else
      jump_to(name("yyrd_", block), read_step, block);
    return;
  }
  action fallback = default_action(block);
  if (fallback < 0)
    jump_to_reduction(block, -fallback, held);
  else
    text("goto yyerrdetect;\n");
}

void jump_to_row_action(int block, action taken) {
  if (taken > 0)
    jump_to(name("yysh_", taken), shift_entry, taken);
  else if (taken < 0)
    jump_to_reduction(block, -taken, lookahead::held);
  else
    text("goto yyerrdetect;\n");
}

// One case line per target, in the order the targets first occur, but for
// the target `skipped`.
template <class write_target_fn>
void write_case_lines(const std::vector<row_entry> &entries, int32_t skipped, write_target_fn write_target) {
  std::map<int32_t, std::vector<int32_t>> keys_of;
  std::vector<int32_t> order;
  for (const row_entry &entry : entries) {
    auto &keys = keys_of[entry.target];
    if (keys.empty()) order.push_back(entry.target);
    keys.push_back(entry.key);
  }
  for (int32_t target : order) {
    if (target == skipped) continue;
    text("   ");
    for (int32_t key : keys_of[target]) {
      text(" case ");
      number(key);
      text(":");
    }
    text(" ");
    write_target(target);
  }
}

// A switch with those case lines and `fallback` as its default.
template <class write_target_fn>
void write_switch(const char *subject, const std::vector<row_entry> &entries, int32_t fallback,
                  write_target_fn write_target) {
  text("  switch (");
  text(subject);
  text(")\n    {\n");
  write_case_lines(entries, fallback, write_target);
  text("    default: ");
  write_target(fallback);
  text("    }\n");
}

void jump_to_general_goto(int nonterminal, lookahead held) {
  const char *prefix = held == lookahead::held ? "yygoh_" : held == lookahead::fresh ? "yygof_" : "yygo_";
  jump_to(name(prefix, nonterminal), general_goto, nonterminal, int32_t(held));
}

// The goto after a reduction by `rule` made in one of `blocks`, whose sole
// target is `sole` (as sole_target gives it).
void write_goto(int32_t sole, int rule, lookahead held) {
  text("  ");
  if (sole == -2) {
    // No parse reaches this reduction; the table parser's goto is as good.
    text("yyn = ");
    number(rule);
    text("; goto yygoto;\n");
  } else if (sole >= 0) {
    jump_to_goto(sole, held);
  } else {
    // Several targets: the nonterminal's one switch, shared by all its
    // reductions, which keeps the code small.
    jump_to_general_goto(work.rule_lhs[rule], held);
  }
}

// The reduction by `rule` in `block`, or for a block of -1 the code that
// every block shares for it.
void write_reduction(int block, int rule, lookahead held) {
  if (held == lookahead::held) {
    text("  YYDLACREDUCE(");
    number(rule);
    text(")\n");
  }
  if (work.rule_action[rule]) {
    text(work.rule_length[rule] == 0 ? "  YYDEMPTYACTION(" : "  YYDACTION(");
    number(rule);
    if (work.rule_length[rule] != 0) {
      text(", ");
      number(work.rule_length[rule]);
    }
    text(")\n  ");
    jump_to(name("yyrr_", rule), rule_action, rule, rule);
    return;
  }
  if (work.rule_length[rule] == 0) {
    text("  YYDEMPTY(");
    number(rule);
    text(")\n");
  } else {
    text("  YYDREDUCE(");
    number(rule);
    text(", ");
    number(work.rule_length[rule]);
    text(")\n");
  }
  write_goto(block < 0 ? -1 : sole_target(block, rule), rule, held);
}

// A rule's action, entered with yyn, yylen, yyval and yyloc set up by the
// machine or by the table parser's reduction; the goto after it is over
// every state that can be uncovered, as the action may have changed the
// lookahead.
void write_rule_action(int rule) {
  text("  switch (yyn)\n    {\n");
  machine.chunk->push_back('\x02');
  number(rule);
  text("\n    }\n  YYDACTIONPOP(");
  number(work.rule_length[rule]);
  text(")\n");
  write_goto(sole_target(work.reducing_blocks[rule], rule), rule, lookahead::unknown);
}

void write_push(int32_t state, bool enter) {
  text("  *++yyssp = ");
  number(state);
  text(enter ? ";\n  YYDENTER\n  " : ";\n  ");
}

void write_row(int block) {
  action fallback = default_action(block);
  const std::vector<row_entry> &row = work.rows[block];
  auto aliased = work.end_alias_actions.find(block);
  bool end_aliased = aliased != work.end_alias_actions.end();
  if (row.empty() && !end_aliased) {
    text("  ");
    jump_to_row_action(block, fallback);
    return;
  }
  text("  switch (yytoken)\n    {\n");
  if (end_aliased) {
    text("    case 0: yytoken = ");
    number(end_token_alias);
    text("; ");
    jump_to_row_action(block, aliased->second);
  }
  // The row holds no entry that does what the default does.
  write_case_lines(row, fallback, [block](int32_t taken) { jump_to_row_action(block, taken); });
  text("    default: ");
  jump_to_row_action(block, fallback);
  text("    }\n");
}

// The goto on a nonterminal from any uncovered state, for the reductions
// whose targets are several or that went through the skeleton. A target
// whose block is left to the table parser is reached through the table
// parser's own goto, which finds it from the tables: one jump for all of
// them.
void write_general_goto(int nonterminal, lookahead held) {
  std::vector<row_entry> entries = decode_goto_row(nonterminal);
  constexpr int32_t by_table = -1;
  auto kept = [](int32_t target) { return work.coded[work.block_of[target]] ? target : by_table; };
  for (row_entry &entry : entries) entry.target = kept(entry.target);
  auto write_target = [held, nonterminal](int32_t target) {
    if (target != by_table) {
      jump_to_goto(target, held);
      return;
    }
    text("yyn = ");
    number(nonterminal);
    text("; goto yytablegoto;\n");
    table_goto_used = true;
  };
  int32_t fallback = kept(work.defgoto[nonterminal]);
  entries.erase(std::remove_if(entries.begin(), entries.end(), [fallback](const row_entry &e) { return e.target == fallback; }),
                entries.end());
  if (entries.empty()) {
    text("  ");
    write_target(fallback);
    return;
  }
  write_switch("*yyssp", entries, fallback, write_target);
}

// The entry of a state whose block is left to the table parser: its own
// shift, or its push and its loop.
void write_table_entry(const label_request &request) {
  switch (request.kind) {
    case shift_entry:
      text("  yyn = ");
      number(request.subject);
      text(";\n  goto yytableshift;\n");
      table_shift_used = true;
      break;
    default:
      write_push(request.subject, false);
      text("yystate = ");
      number(request.subject);
      text(";\n  goto yytablestate;\n");
      break;
  }
}

void write_piece(const label_request &request) {
  int32_t subject = request.subject;
  bool past_blocks = request.kind == general_goto || request.kind == rule_action || request.kind == shared_reduction;
  int32_t block = past_blocks ? work.state_count : work.block_of[subject];
  int32_t number_in_kind = request.kind <= unknown_entry || past_blocks ? subject : request.rule;
  if (request.kind == general_goto || request.kind == shared_reduction) number_in_kind = 4 * subject + request.rule;
  std::string &chunk = machine.pieces[{block, request.kind, number_in_kind}];
  machine.chunk = &chunk;
  text(request.label);
  text(":\n");
  if (!past_blocks && !work.coded[block]) {
    write_table_entry(request);
    return;
  }
  switch (request.kind) {
    case shift_entry:
      text("  YYDSHIFT(");
      number(subject);
      text(")\n");
      write_push(subject, true);
      jump_on_entry(block, lookahead::fresh);
      break;
    case held_entry:
      write_push(subject, true);
      jump_on_entry(block, lookahead::held);
      break;
    case fresh_entry:
      write_push(subject, true);
      jump_on_entry(block, lookahead::fresh);
      break;
    case unknown_entry:
      write_push(subject, false);
      jump_to(name("yyst_", block), state_entry, block);
      break;
    case state_entry:
      text("  YYDENTER\n  if (yychar == YYEMPTY)\n    ");
      jump_on_entry(block, lookahead::fresh);
      text("  ");
      jump_on_entry(block, lookahead::held);
      break;
    case read_step:
      text("  YYDREADTOKEN\n  ");
      jump_to(name("yyrow_", block), row_switch, block);
      break;
    case row_switch:
      write_row(block);
      break;
    case held_reduction:
      write_reduction(block, request.rule, lookahead::held);
      break;
    case fresh_reduction:
      write_reduction(block, request.rule, lookahead::fresh);
      break;
    case rule_action:
      write_rule_action(subject);
      break;
    case shared_reduction:
      write_reduction(-1, subject, lookahead(request.rule));
      break;
    case general_goto:
      write_general_goto(subject, lookahead(request.rule));
      break;
  }
}

void write_pending() {
  while (!machine.pending.empty()) {
    label_request request = machine.pending.back();
    machine.pending.pop_back();
    write_piece(request);
  }
}

// From the rule of a reduction that went through the skeleton to the goto
// on its nonterminal.
void write_rule_goto(std::string &chunk) {
  machine.chunk = &chunk;
  text("yyrulegoto:\n");
  // Rules by nonterminal, so that the case lines come in its order.
  std::vector<row_entry> entries;
  for (int rule = 1; rule <= work.rule_count; ++rule) {
    int nonterminal = work.rule_lhs[rule];
    if (work.defgoto[nonterminal] >= 0) entries.push_back({int32_t(rule), int32_t(nonterminal)});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const row_entry &a, const row_entry &b) { return a.target < b.target; });
  if (entries.empty()) {
    text("  goto yygoto;\n");
    return;
  }
  text("  switch (yyn)\n    {\n");
  write_case_lines(entries, -1, [](int32_t nonterminal) { jump_to_general_goto(nonterminal, lookahead::unknown); });
  text("    default: goto yygoto;\n    }\n");
}

// The text of a piece, with each action marker line ("\x02" and the rule)
// replaced by that rule's case of the action text and a line directive
// back to the parser file.
void write_with_actions(const std::string &chunk, text_buffer &out) {
  std::size_t at = 0;
  for (;;) {
    std::size_t marker = chunk.find('\x02', at);
    if (marker == std::string::npos) break;
    out.append(chunk.data() + at, marker - at);
    std::size_t line_end = chunk.find('\n', marker);
    int rule = std::stoi(chunk.substr(marker + 1, line_end - marker - 1));
    auto found = std::lower_bound(rules_with_actions.begin(), rules_with_actions.end(), rule);
    std::size_t k = std::size_t(found - rules_with_actions.begin());
    out.flush(parser_file);
    copy_action_case(action_text_start[k], action_text_end[k]);
    write_line_back(parser_file, parser_file_name);
    at = line_end + 1;
  }
  out.append(chunk.data() + at, chunk.size() - at);
}

}  // namespace

bool writes_direct_machine() { return direct_parser && !semantic_parser; }

void keep_direct_gotos() { keep_gotos(); }

void gather_direct_machine() { take_records(); }

bool direct_machine_shifts_in_table() { return table_shift_used; }

bool direct_machine_goes_to_table() { return table_goto_used; }

void write_direct_machine(text_buffer &out) {
  table_shift_used = false;
  table_goto_used = false;
  machine = machine_text();
  std::string rule_goto;
  write_rule_goto(rule_goto);
  // The table parser's reductions enter every action through the switch
  // of write_direct_action_switch.
  for (int32_t rule : rules_with_actions) request(name("yyrr_", rule), rule_action, rule, rule);
  write_pending();
  // The parse starts in the table parser's loop, which comes into the
  // machine at its first reduction, as it does after every step that only
  // it takes (an error, the end of input, a full stack).
  out.text("  goto yytablestate;\n");
  for (auto &[place, chunk] : machine.pieces) write_with_actions(chunk, out);
  out.text(rule_goto);
  out.text("\n");
  machine = machine_text();
  work = direct_work();
}

void write_direct_action_switch(text_buffer &out) {
  out.text("  switch (yyn)\n    {\n");
  for (int32_t rule : rules_with_actions) {
    out.text("    case ");
    out.number(rule, 0);
    out.text(": goto yyrr_");
    out.number(rule, 0);
    out.text(";\n");
  }
  out.text("    }\n");
}
