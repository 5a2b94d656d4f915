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
#include "lalr/lookahead.h"
#include "support/diagnostics.h"
#include "support/files.h"
#include "support/line_directives.h"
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

// How a state is entered: after a reduction with the lookahead held, after
// one made without it, or not known (after the skeleton's code).
enum class lookahead { held, fresh, unknown };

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
  // The nonterminal transitions of the automaton, kept from the lookahead
  // computation: per nonterminal index, goto_first[n] .. goto_first[n + 1].
  std::vector<int32_t> goto_first, goto_from, goto_to;

  // Per state: the state whose block it shares (itself for the first of
  // its kind); per block: its explicit entries, its members.
  std::vector<int32_t> block_of;
  std::vector<std::vector<row_entry>> rows;
  std::vector<std::vector<int32_t>> members;
  // Per block whose row takes the end of input for the token that names it
  // in the rules (end_token_alias): that token's action.
  std::map<int32_t, action> end_alias_actions;
  // Per rule: the blocks that reduce by it.
  std::vector<std::vector<int32_t>> reducing_blocks;
  // Per state: the states with a transition into it.
  std::vector<std::vector<int32_t>> predecessors;
  // Per block: whether it is written as code; the others are left to the
  // table parser's loop.
  std::vector<bool> coded;
  // A stamp per state for the set walks.
  std::vector<uint32_t> seen;
  uint32_t stamp = 0;

};

direct_work work;
// Whether the machine shifts into a state left to the table parser (at the
// skeleton's yytableshift, which is written only then); kept after the
// machine is written, for the skeleton's lines after it.
bool table_shift_used = false;
// Likewise for the table parser's goto on a nonterminal, yytablegoto.
bool table_goto_used = false;

bool in_table(int cell) { return cell >= 0 && cell <= work.last_cell; }

action default_action(int state) { return -work.defact[state]; }

bool reads(int block) { return work.pact[block] != YYFLAG; }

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

// The state after a reduction to `nonterminal` that uncovers `state`, or
// -1 if the automaton has no such transition.
int32_t goto_of(int32_t state, int nonterminal) {
  auto first = work.goto_from.begin() + work.goto_first[nonterminal];
  auto last = work.goto_from.begin() + work.goto_first[nonterminal + 1];
  auto found = std::lower_bound(first, last, state);
  if (found == last || *found != state) return -1;
  return work.goto_to[std::size_t(found - work.goto_from.begin())];
}

// The blocks written as code. A compiler's time on one function grows
// faster than its size, so a grammar of more blocks than
// direct_state_limit has only that many written as code: those that a
// parse enters most (estimate_visits). The others run the table parser's
// loop, which comes back into the machine at its next reduction.

// The action of a state on a token: its row's entry, else its default.
action action_on(int32_t state, int32_t token) {
  int32_t block = work.block_of[state];
  for (const row_entry &entry : work.rows[block])
    if (entry.key == token) return entry.target;
  return default_action(block);
}

// How often each state is entered by the parser on random input: a walk
// of the tables that, in each state that reads, takes one of the tokens
// its row names or its default reduction, with equal chances, and starts
// again at the end of a sentence or an error. Deep stacks are steered back
// by taking reductions where the state has them. Only the order of the
// states matters: it picks the blocks written as code, and a fixed seed
// keeps the output the same from run to run.
std::vector<uint32_t> estimate_visits() {
  constexpr uint32_t walk_steps = 400000;
  constexpr std::size_t deep = 16;
  constexpr uint32_t walk_length = 200;
  std::vector<uint32_t> visits(work.state_count, 0);
  uint64_t seed = 0x9e3779b97f4a7c15u;
  auto random_below = [&seed](std::size_t n) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return std::size_t(seed % n);
  };
  std::vector<int32_t> stack{0};
  int32_t held = -1;  // the token being acted on, -1 for one not yet chosen
  std::vector<std::size_t> reductions;
  for (uint32_t step = 0; step < walk_steps; ++step) {
    int32_t state = stack.back();
    ++visits[state];
    int32_t block = work.block_of[state];
    action taken;
    if (held >= 0 || !reads(block)) {
      taken = held >= 0 ? action_on(state, held) : default_action(block);
    } else {
      const std::vector<row_entry> &row = work.rows[block];
      std::size_t options = row.size() + (default_action(block) < 0);
      if (options == 0) {
        taken = 0;
      } else {
        std::size_t pick = random_below(options);
        if (stack.size() > deep) {
          reductions.clear();
          for (std::size_t k = 0; k < row.size(); ++k)
            if (row[k].target < 0) reductions.push_back(k);
          if (default_action(block) < 0) reductions.push_back(row.size());
          if (!reductions.empty()) pick = reductions[random_below(reductions.size())];
        }
        if (pick < row.size()) {
          held = row[pick].key;
          taken = row[pick].target;
        } else {
          taken = default_action(block);
        }
      }
    }
    int32_t next = -1;
    if (taken > 0 && held != 0) {
      next = taken;
      held = -1;
    } else if (taken < 0) {
      int rule = -taken;
      std::size_t length = std::size_t(work.rule_length[rule]);
      if (length < stack.size()) {
        stack.resize(stack.size() - length);
        next = goto_of(stack.back(), work.rule_lhs[rule]);
      }
    }
    if (next < 0 || step % walk_length == 0) {
      stack.assign(1, 0);
      held = -1;
    } else {
      stack.push_back(next);
    }
  }
  return visits;
}

void choose_coded_blocks() {
  std::vector<std::pair<uint64_t, int32_t>> ranked;
  for (int block = 0; block < work.state_count; ++block)
    if (work.block_of[block] == block) ranked.push_back({0, int32_t(block)});
  std::size_t coded_block_limit = std::size_t(direct_state_limit);
  bool all = ranked.size() <= coded_block_limit;
  work.coded.assign(work.state_count, all);
  if (all) return;
  std::vector<uint32_t> visits = estimate_visits();
  for (auto &[count, block] : ranked)
    for (int32_t state : work.members[block]) count += visits[state];
  std::stable_sort(ranked.begin(), ranked.end(), [](auto &a, auto &b) { return a.first > b.first; });
  for (std::size_t k = 0; k < coded_block_limit && ranked[k].first > 0; ++k) work.coded[ranked[k].second] = true;
}

// Rows, sharing and the predecessors of every state.
void analyse() {
  work.block_of.assign(work.state_count, 0);
  work.rows.assign(work.state_count, {});
  work.members.assign(work.state_count, {});
  work.predecessors.assign(work.state_count, {});
  work.seen.assign(work.state_count, 0);
  work.reducing_blocks.assign(work.rule_count + 1, {});

  // Two states with the same offset and default have the same row: equal
  // offsets are given only to identical vectors.
  std::map<std::pair<int32_t, int32_t>, int32_t> first_of_kind;
  for (int state = 0; state < work.state_count; ++state) {
    auto key = std::make_pair(work.pact[state], work.defact[state]);
    auto found = first_of_kind.emplace(key, int32_t(state));
    int32_t block = found.first->second;
    work.block_of[state] = block;
    work.members[block].push_back(int32_t(state));
    if (!found.second) continue;
    if (reads(state)) work.rows[state] = decode_state_row(state);
    std::vector<int32_t> reduced;
    if (default_action(state) < 0) reduced.push_back(-default_action(state));
    for (const row_entry &entry : work.rows[state])
      if (entry.target < 0) reduced.push_back(-entry.target);
    auto aliased = work.end_alias_actions.find(state);
    if (aliased != work.end_alias_actions.end() && aliased->second < 0) reduced.push_back(-aliased->second);
    std::sort(reduced.begin(), reduced.end());
    reduced.erase(std::unique(reduced.begin(), reduced.end()), reduced.end());
    for (int32_t rule : reduced) work.reducing_blocks[rule].push_back(int32_t(state));
  }

  for (int state = 0; state < work.state_count; ++state) {
    int32_t block = work.block_of[state];
    for (const row_entry &entry : work.rows[block])
      if (entry.target > 0) work.predecessors[entry.target].push_back(int32_t(state));
    auto aliased = work.end_alias_actions.find(block);
    if (aliased != work.end_alias_actions.end() && aliased->second > 0)
      work.predecessors[aliased->second].push_back(int32_t(state));
  }
  for (std::size_t g = 0; g < work.goto_to.size(); ++g) work.predecessors[work.goto_to[g]].push_back(work.goto_from[g]);
  for (auto &list : work.predecessors) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  choose_coded_blocks();
}

// The states that can lie `length` entries beneath the top of the stack
// when one of the block's states is on top.
std::vector<int32_t> states_beneath(const std::vector<int32_t> &blocks, int length) {
  std::vector<int32_t> level;
  for (int32_t block : blocks) level.insert(level.end(), work.members[block].begin(), work.members[block].end());
  for (int step = 0; step < length; ++step) {
    ++work.stamp;
    std::vector<int32_t> next;
    for (int32_t state : level)
      for (int32_t before : work.predecessors[state])
        if (work.seen[before] != work.stamp) {
          work.seen[before] = work.stamp;
          next.push_back(before);
        }
    level.swap(next);
  }
  std::sort(level.begin(), level.end());
  return level;
}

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

void jump_to(const std::string &label, piece_kind kind, int32_t subject, int32_t rule = 0) {
  if (machine.requested.insert(label).second) machine.pending.push_back({label, kind, subject, rule});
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

// The reduction by `rule` in `block`, on a held lookahead or without one.
// The one state that a reduction by `rule` in `block` goes to, -1 if it
// may go to several, -2 if no parse makes it.
int32_t sole_target(int block, int rule) {
  auto key = std::make_pair(int32_t(block), int32_t(rule));
  auto found = machine.sole_targets.find(key);
  if (found != machine.sole_targets.end()) return found->second;
  int32_t sole = -2;
  for (int32_t state : states_beneath({int32_t(block)}, work.rule_length[rule])) {
    int32_t target = goto_of(state, work.rule_lhs[rule]);
    if (target < 0) continue;
    if (sole == -2) {
      sole = target;
    } else if (sole != target) {
      sole = -1;
      break;
    }
  }
  machine.sole_targets[key] = sole;
  return sole;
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

// A switch with one case line per target, in the order the targets first
// occur, and `fallback` as its default.
template <class write_target_fn>
void write_switch(const char *subject, const std::vector<row_entry> &entries, int32_t fallback,
                  write_target_fn write_target) {
  std::map<int32_t, std::vector<int32_t>> keys_of;
  std::vector<int32_t> order;
  for (const row_entry &entry : entries) {
    auto &keys = keys_of[entry.target];
    if (keys.empty()) order.push_back(entry.target);
    keys.push_back(entry.key);
  }
  text("  switch (");
  text(subject);
  text(")\n    {\n");
  for (int32_t target : order) {
    if (target == fallback) continue;
    text("   ");
    for (int32_t key : keys_of[target]) {
      text(" case ");
      number(key);
      text(":");
    }
    text(" ");
    write_target(target);
  }
  text("    default: ");
  write_target(fallback);
  text("    }\n");
}

void jump_to_general_goto(int nonterminal, lookahead held) {
  const char *prefix = held == lookahead::held ? "yygoh_" : held == lookahead::fresh ? "yygof_" : "yygo_";
  jump_to(name(prefix, nonterminal), general_goto, nonterminal, int32_t(held));
}

// The goto after a reduction by `rule` made in one of `blocks`: over the
// states that can be uncovered, with the most frequent target as the
// default.
void write_goto(const std::vector<int32_t> &blocks, int rule, lookahead held) {
  int nonterminal = work.rule_lhs[rule];
  std::vector<int32_t> beneath = states_beneath(blocks, work.rule_length[rule]);
  std::vector<row_entry> entries;
  std::map<int32_t, int> tally;
  for (int32_t state : beneath) {
    int32_t target = goto_of(state, nonterminal);
    if (target < 0) continue;
    entries.push_back({state, target});
    ++tally[target];
  }
  if (entries.empty()) {
    // No parse reaches this reduction; the table parser's goto is as good.
    text("  yyn = ");
    number(rule);
    text("; goto yygoto;\n");
    return;
  }
  int32_t fallback = entries.front().target;
  for (auto [target, count] : tally)
    if (count > tally[fallback]) fallback = target;
  if (tally.size() == 1) {
    text("  ");
    jump_to_goto(fallback, held);
    return;
  }
  // Several targets: the nonterminal's one switch, shared by all its
  // reductions, which keeps the code small.
  text("  ");
  jump_to_general_goto(nonterminal, held);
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
  if (block < 0) {
    text("  ");
    jump_to_general_goto(work.rule_lhs[rule], held);
  } else {
    write_goto({int32_t(block)}, rule, held);
  }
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
  write_goto(work.reducing_blocks[rule], rule, lookahead::unknown);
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
  std::map<int32_t, std::vector<int32_t>> keys_of;
  std::vector<int32_t> order;
  for (const row_entry &entry : row) {
    auto &keys = keys_of[entry.target];
    if (keys.empty()) order.push_back(entry.target);
    keys.push_back(entry.key);
  }
  for (int32_t target : order) {
    text("   ");
    for (int32_t key : keys_of[target]) {
      text(" case ");
      number(key);
      text(":");
    }
    text(" ");
    jump_to_row_action(block, target);
  }
  text("    default: ");
  jump_to_row_action(block, fallback);
  text("    }\n");
}

// The goto on a nonterminal from any uncovered state, for the reductions
// that went through the skeleton.
// A target whose block is left to the table parser is reached through the
// table parser's own goto, which finds it from the tables: one jump for
// all of them.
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
  std::map<int32_t, std::vector<int32_t>> rules_of;
  for (int rule = 1; rule <= work.rule_count; ++rule) {
    int nonterminal = work.rule_lhs[rule];
    if (work.defgoto[nonterminal] >= 0) rules_of[nonterminal].push_back(int32_t(rule));
  }
  if (rules_of.empty()) {
    text("  goto yygoto;\n");
    return;
  }
  text("  switch (yyn)\n    {\n");
  for (auto &[nonterminal, rules] : rules_of) {
    text("   ");
    for (int32_t rule : rules) {
      text(" case ");
      number(rule);
      text(":");
    }
    text(" ");
    jump_to_general_goto(nonterminal, lookahead::unknown);
  }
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

void keep_direct_gotos() {
  work.goto_first.clear();
  for (int symbol = token_count; symbol <= symbol_count; ++symbol) work.goto_first.push_back(goto_index[symbol]);
  work.goto_from = goto_from_state;
  work.goto_to = goto_to_state;
}

void gather_direct_machine() {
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
  analyse();
}

bool direct_machine_shifts_in_table() { return table_shift_used; }

bool direct_machine_goes_to_table() { return table_goto_used; }

void write_direct_machine(text_buffer &out) {
  table_shift_used = false;
  table_goto_used = false;
  machine = machine_text();
  std::string rule_goto, actions;
  write_rule_goto(rule_goto);
  // The table parser's reductions enter every action through the switch
  // of write_direct_action_switch.
  machine.chunk = &actions;
  for (int32_t rule : rules_with_actions) {
    text("");
    jump_to(name("yyrr_", rule), rule_action, rule, rule);
  }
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
