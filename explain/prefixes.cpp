// The prefix of an example: a backward search from the conflicting items
// of two actions over pairs of items that stay in one state: back over a
// transition (both items move to a predecessor state), or back over a
// production (an item at its start moves to an item of the same state that
// has the item's left side after its dot). A reduction needs the token to
// follow its left side: it is satisfied at the first production whose rest
// can begin with the token, and at the start symbol when the token is the
// end of input. Once both actions are satisfied, any way into the state
// will do, and the shortest one from state 0 completes the prefix. The
// search space is finite; when it is exhausted over the grammar's own
// automaton, no single left context allows both actions, so the conflict
// comes from merging LR(1) states.
#include <algorithm>
#include <deque>
#include <unordered_set>

#include "explain/search.h"
#include "lalr/lookahead.h"
#include "support/diagnostics.h"

namespace explain {

namespace {

// The items of an action in the conflict state, and whether the token is
// already certain to follow there.
std::vector<int32_t> action_items(int state, action a, int token, bool &satisfied) {
  std::vector<int32_t> items;
  satisfied = a.rule == 0;
  if (a.rule > 0) {
    items.push_back(int32_t(rule_rhs_start[a.rule] + rule_length(a.rule)));
  } else {
    if (token == 0) {
      for (int32_t item : closure_of(state)) items.push_back(item);
    } else {
      for (int32_t item : items_before(state, token)) items.push_back(item);
    }
  }
  return items;
}

// A search node: a state, an item of each action (-1 once it has reached a
// start rule in state 0) and whether each is satisfied.
struct node {
  int32_t state, first, second;
  uint8_t first_done, second_done;
  int32_t parent;
  int32_t symbol;  // consumed going back from the parent, or -1
  int32_t cost;
};

struct node_key {
  int32_t state, first, second;
  uint8_t done;
  bool operator==(const node_key &other) const {
    return state == other.state && first == other.first && second == other.second &&
           done == other.done;
  }
};
struct node_key_hash {
  std::size_t operator()(const node_key &k) const {
    uint64_t h = uint64_t(uint32_t(k.state)) * 0x9E3779B97F4A7C15ULL;
    h ^= (uint64_t(uint32_t(k.first)) << 32 | uint32_t(k.second)) + 0x7F4A7C15ULL + (h << 6) + (h >> 2);
    return std::size_t(h ^ (uint64_t(k.done) << 61));
  }
};

// Fills `path` with the shortest kept way into the meeting state, then the
// symbols the search went back over, which run forwards from the goal to
// its origin.
void make_path(const std::vector<node> &nodes, int best, int state, prefix_path &path) {
  std::vector<int32_t> symbols;
  for (int s = nodes[best].state; s != 0; s = work->parent[s]) symbols.push_back(state_symbol[s]);
  std::reverse(symbols.begin(), symbols.end());
  for (int32_t k = best; k >= 0; k = nodes[k].parent)
    if (nodes[k].symbol >= 0) symbols.push_back(nodes[k].symbol);

  path.symbols = symbols;
  path.states.assign(1, 0);
  path.leaves.clear();
  for (int32_t symbol : symbols) {
    int next = transition(path.states.back(), symbol);
    if (next < 0) internal_error("explain prefix");
    path.states.push_back(int32_t(next));
    path.leaves.push_back(new_node(symbol, 0, -1));
  }
  if (path.states.back() != state) internal_error("explain prefix");
}

}  // namespace

prefix_result find_prefix(int state, action a, action b, int token, context where,
                          prefix_path &path) {
  const bool single = a.rule == b.rule;
  const bool in_parser = where == context::parser;
  const std::vector<int32_t> &distance = in_parser ? work->distance : work->grammar_distance;
  const std::vector<std::vector<int32_t>> &predecessors =
      in_parser ? work->predecessors : work->grammar_predecessors;
  std::vector<node> nodes;
  std::deque<int32_t> queue;
  std::unordered_set<node_key, node_key_hash> seen;
  long steps = 0;
  bool bounded = false;
  auto add = [&](node n, bool front) {
    if (single) {
      n.second = n.first;
      n.second_done = n.first_done;
    }
    if (!seen.insert({n.state, n.first, n.second, uint8_t(n.first_done | n.second_done << 1)})
             .second)
      return;
    ++steps;
    spend(1);
    nodes.push_back(n);
    if (front)
      queue.push_front(int32_t(nodes.size() - 1));
    else
      queue.push_back(int32_t(nodes.size() - 1));
  };
  bool first_done, second_done;
  std::vector<int32_t> first_items = action_items(state, a, token, first_done);
  std::vector<int32_t> second_items = action_items(state, b, token, second_done);
  for (int32_t i : first_items)
    for (int32_t j : second_items)
      if (!single || i == j)
        add({int32_t(state), i, j, uint8_t(first_done), uint8_t(second_done), -1, -1, 0}, false);

  int best = -1, best_total = 1 << 30;
  bool unreachable_goal = false;
  while (!queue.empty()) {
    if (++steps > prefix_step_bound || !spend(1)) {
      bounded = true;
      break;
    }
    int32_t index = queue.front();
    queue.pop_front();
    node here = nodes[index];
    if (here.cost >= best_total) break;
    if (here.first_done && here.second_done) {
      int total = here.cost + distance[here.state];
      if (distance[here.state] < 0) unreachable_goal = true;
      if (distance[here.state] >= 0 && total < best_total) {
        best_total = total;
        best = index;
      }
      continue;
    }
    // An item at its start moves back over a production (or ends at a
    // start rule of state 0); when neither can, both move back over the
    // transition into the state.
    auto back_over_production = [&](int32_t item, uint8_t done, bool is_first) {
      int lhs = rule_lhs[work->item_rule[item]];
      if (here.state == 0 && lhs == start_symbol && (done || token == 0)) {
        node n = here;
        (is_first ? n.first : n.second) = -1;
        (is_first ? n.first_done : n.second_done) = 1;
        n.parent = index;
        n.symbol = -1;
        add(n, true);
      }
      for (int32_t j : items_before(here.state, lhs)) {
        if (in_parser && !work->rule_productive[work->item_rule[j]]) continue;
        uint8_t now = done;
        if (!now) {
          if (test_member(work->item_first.row(j + 1), token))
            now = 1;
          else if (!work->item_nullable[j + 1])
            continue;
        }
        node n = here;
        (is_first ? n.first : n.second) = j;
        (is_first ? n.first_done : n.second_done) = now;
        n.parent = index;
        n.symbol = -1;
        add(n, true);
      }
    };
    if (here.first >= 0 && dot_of(here.first) == 0) {
      back_over_production(here.first, here.first_done, true);
    } else if (here.second >= 0 && dot_of(here.second) == 0) {
      back_over_production(here.second, here.second_done, false);
    } else if (here.first >= 0 && here.second >= 0) {
      for (int32_t q : predecessors[here.state]) {
        node n = here;
        n.state = q;
        --n.first;
        --n.second;
        n.parent = index;
        n.symbol = state_symbol[here.state];
        n.cost = int32_t(here.cost + 1);
        add(n, false);
      }
    }
  }
  if (best < 0) return bounded || unreachable_goal ? prefix_result::bound : prefix_result::none;
  if (in_parser) make_path(nodes, best, state, path);
  return prefix_result::found;
}

}  // namespace explain
