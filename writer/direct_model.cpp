// The automaton behind the parser as code: see direct_model.h.
#include "writer/direct_model.h"

#include <algorithm>
#include <utility>

#include "grammar/grammar.h"
#include "lalr/lookahead.h"
#include "support/settings.h"
#include "writer/records.h"

namespace direct_model {

direct_work work;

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

// The action of a state on a token: its row's entry, else its default.
action action_on(int32_t state, int32_t token) {
  int32_t block = work.block_of[state];
  const std::vector<row_entry> &row = work.rows[block];  // in token order
  auto found = std::lower_bound(row.begin(), row.end(), token,
                                [](const row_entry &entry, int32_t key) { return entry.key < key; });
  return found != row.end() && found->key == token ? found->target : default_action(block);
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

// The blocks written as code. A compiler's time on one function grows
// faster than its size, so a grammar of more blocks than
// direct_state_limit has only that many written as code: those that a
// parse enters most (estimate_visits). The others run the table parser's
// loop, which comes back into the machine at its next reduction.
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

void keep_gotos() {
  work.goto_first.clear();
  for (int symbol = token_count; symbol <= symbol_count; ++symbol) work.goto_first.push_back(goto_index[symbol]);
  work.goto_from = goto_from_state;
  work.goto_to = goto_to_state;
}

void take_records() {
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

}  // namespace direct_model
