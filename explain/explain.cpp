// Conflicts explained with example inputs.
//
// For a conflict of state s on token t, the explanation is built in three
// searches over the LR(0) items of the automaton:
//
// 1. The prefix. A backward search from the conflicting items of two
//    actions over pairs of items that stay in one state: back over a
//    transition (both items move to a predecessor state), or back over a
//    production (an item at its start moves to an item of the same state
//    that has the item's left side after its dot). A reduction needs t to
//    follow its left side: it is satisfied at the first production whose
//    rest can begin with t, and at the start symbol when t is the end of
//    input. Once both actions are satisfied, any way into the state will
//    do, and the shortest one from state 0 completes the prefix. The
//    search space is finite; when it is exhausted, no single left context
//    allows both actions, so the conflict comes from merging LR(1) states.
// 2. The unifying search. Two derivations are grown in lock step from the
//    conflict, one per action, each a stack of open items over the prefix:
//    reduce the top item (below the known stack, choose an item of the
//    prefix's state that takes the reduced symbol), produce a rule for the
//    symbol after the dot, or consume the next symbol, which both must do
//    together; the first symbol consumed is t. When the two stacks become
//    equal, the rest of the input is common to both and the input is
//    ambiguous. The search is breadth first and bounded.
// 3. Otherwise each action on its own is grown until it has consumed t,
//    which shows how the two derivations diverge after the marker.
//
// Every derivation is closed into a tree whose root is the start symbol:
// the symbols after the dots of the remaining items stand as leaves, and
// the known stack is extended down to a start rule of state 0.
#include "explain/explain.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "automaton/closure.h"
#include "automaton/derivations.h"
#include "grammar/grammar.h"
#include "lalr/conflict.h"
#include "lalr/lookahead.h"
#include "support/diagnostics.h"

namespace {

// Bounds, in search steps (one step expands one search node), so that the
// output does not depend on the machine's speed.
constexpr long unifying_step_bound = 50000;       // per conflict
constexpr long total_unifying_step_bound = 1500000;
constexpr long prefix_step_bound = 200000;        // per pair of actions
constexpr long single_step_bound = 5000;          // per action
// All searches of a run together; once it is spent, a block gives the
// shortest prefix into its state and no derivations.
constexpr long total_step_bound = 2000000;
constexpr std::size_t stack_limit = 48;           // open items in one derivation
constexpr int suffix_limit = 24;                  // symbols after the marker

struct action {
  int rule;  // 0: the shift
};

// Trees are immutable and shared between search nodes: a node is a leaf
// (rule 0) or a rule applied to a list of children, kept as a chain of
// cells, last child first.
struct tree_node {
  int32_t symbol;
  int32_t rule;
  int32_t children;
};
struct tree_cell {
  int32_t node;
  int32_t next;
};

// An open item of a derivation. `start` is the prefix position where the
// item's rule begins for items that began inside the prefix, -1 for items
// produced after the marker.
struct frame {
  int32_t item;
  int32_t start;
  int32_t children;
};

struct derivation {
  std::vector<frame> frames;  // bottom first
  int32_t root = -1;          // the start symbol, complete at position 0
};

// The prefix of one example: its symbols and the states it passes.
struct prefix_path {
  std::vector<int32_t> symbols;
  std::vector<int32_t> states;  // symbols.size() + 1 entries
  std::vector<int32_t> leaves;  // a leaf per symbol
};

enum class prefix_result { found, none, bound };

struct explain_work {
  std::vector<int32_t> item_rule;      // per item
  bit_matrix item_first;               // per item: FIRST of the item's rest
  bit_matrix nonterminal_first;        // per nonterminal (row 0: token_count)
  std::vector<uint8_t> item_nullable;  // per item: the rest derives empty
  std::vector<std::vector<int32_t>> closures;
  std::vector<uint8_t> closure_known;
  std::vector<std::vector<int32_t>> predecessors;
  std::vector<int32_t> distance;       // shortest way from state 0
  std::vector<int32_t> parent;
  // Precedence removed a transition somewhere: the LR(1) parser might keep
  // it, so a missing left context is then no proof of a merge.
  bool shifts_removed = false;
  std::vector<tree_node> nodes;
  std::vector<tree_cell> cells;
  long unifying_steps = 0;
  long steps_left = total_step_bound;
  std::string text;
};

explain_work *work;

int dot_of(int item) { return item - rule_rhs_start[work->item_rule[item]]; }
bool is_nonterminal(int symbol) { return symbol >= token_count; }

// ---- tables ---------------------------------------------------------

void build_item_tables() {
  work->item_rule.assign(std::size_t(item_count) + 1, 0);
  for (int rule = 1; rule <= rule_count; ++rule) {
    int item = rule_rhs_start[rule];
    for (; rule_items[item] > 0; ++item) work->item_rule[item] = int32_t(rule);
    work->item_rule[item] = int32_t(rule);
  }

  // FIRST of every item's rest, to a fixed point.
  work->item_first = bit_matrix(item_count + 1, token_count);
  work->item_nullable.assign(std::size_t(item_count) + 1, 0);
  work->nonterminal_first = bit_matrix(nonterminal_count, token_count);
  bit_matrix &nonterminal_first = work->nonterminal_first;
  const int words = work->item_first.row_words;
  for (bool changed = true; changed;) {
    changed = false;
    for (int rule = 1; rule <= rule_count; ++rule) {
      int end = rule_rhs_start[rule] + rule_length(rule);
      work->item_nullable[end] = 1;
      for (int item = end - 1; item >= rule_rhs_start[rule]; --item) {
        bit_word *row = work->item_first.row(item);
        int x = rule_items[item];
        if (!is_nonterminal(x)) {
          set_member(row, x);
          continue;
        }
        for (int w = 0; w < words; ++w) {
          bit_word next = nonterminal_first.row(x - token_count)[w];
          if (nullable_flags[x]) next |= work->item_first.row(item + 1)[w];
          if ((row[w] | next) != row[w]) {
            row[w] |= next;
            changed = true;
          }
        }
        work->item_nullable[item] = nullable_flags[x] && work->item_nullable[item + 1];
      }
      bit_word *lhs_first = nonterminal_first.row(rule_lhs[rule] - token_count);
      const bit_word *rhs_first = work->item_first.row(rule_rhs_start[rule]);
      for (int w = 0; w < words; ++w)
        if ((lhs_first[w] | rhs_first[w]) != lhs_first[w]) {
          lhs_first[w] |= rhs_first[w];
          changed = true;
        }
    }
  }
}

void build_state_tables() {
  const std::size_t n = std::size_t(state_count);
  work->closures.assign(n, {});
  work->closure_known.assign(n, 0);
  work->predecessors.assign(n, {});
  work->distance.assign(n, -1);
  work->parent.assign(n, -1);
  for (int state = 0; state < state_count; ++state)
    if (const shift_list *shifts = state_shifts[state])
      for (int32_t target : shifts->targets) {
        if (target != 0)
          work->predecessors[target].push_back(int32_t(state));
        else
          work->shifts_removed = true;
      }
  // Breadth first from state 0, over the transitions the parser keeps.
  std::deque<int> queue{0};
  work->distance[0] = 0;
  while (!queue.empty()) {
    int state = queue.front();
    queue.pop_front();
    if (const shift_list *shifts = state_shifts[state])
      for (int32_t target : shifts->targets)
        if (target != 0 && work->distance[target] < 0) {
          work->distance[target] = int32_t(work->distance[state] + 1);
          work->parent[target] = int32_t(state);
          queue.push_back(target);
        }
  }
}

// Every item of a state, its kernel and the items its closure adds.
const std::vector<int32_t> &closure_of(int state) {
  if (!work->closure_known[state]) {
    const state_core *core = state_cores[state];
    // Only state 0 starts from an empty kernel; the states added for the
    // end of input have no items at all.
    if (state == 0 || (core && !core->kernel.empty())) {
      item_closure(core ? core->kernel.data() : nullptr, core ? int(core->kernel.size()) : 0);
      work->closures[state].assign(closure_items.begin(), closure_items.begin() + closure_length);
    }
    work->closure_known[state] = 1;
  }
  return work->closures[state];
}

int transition(int state, int symbol) {
  if (const shift_list *shifts = state_shifts[state])
    for (int32_t target : shifts->targets)
      if (target != 0 && state_symbol[target] == symbol) return target;
  return -1;
}

// ---- trees ----------------------------------------------------------

int32_t new_node(int symbol, int rule, int32_t children) {
  work->nodes.push_back({int32_t(symbol), int32_t(rule), children});
  return int32_t(work->nodes.size() - 1);
}
int32_t add_child(int32_t list, int32_t node) {
  work->cells.push_back({node, list});
  return int32_t(work->cells.size() - 1);
}

std::vector<int32_t> children_of(int32_t node) {
  std::vector<int32_t> children;
  for (int32_t c = work->nodes[node].children; c >= 0; c = work->cells[c].next)
    children.push_back(work->cells[c].node);
  std::reverse(children.begin(), children.end());
  return children;
}

void collect_leaves(int32_t node, std::vector<int32_t> &into) {
  if (work->nodes[node].rule == 0) {
    into.push_back(work->nodes[node].symbol);
    return;
  }
  for (int32_t child : children_of(node)) collect_leaves(child, into);
}

// "[lhs(rule): children]", leaves by name, "•" before leaf `marker`.
void render(int32_t node, std::string &out, int &leaf, int marker) {
  const tree_node &n = work->nodes[node];
  if (!out.empty()) out += ' ';
  if (n.rule == 0) {
    if (leaf++ == marker) out += "\xE2\x80\xA2 ";
    out += symbol_names[n.symbol];
    return;
  }
  out += '[';
  out += symbol_names[n.symbol];
  out += '(';
  out += std::to_string(n.rule);
  out += "):";
  for (int32_t child : children_of(node)) render(child, out, leaf, marker);
  out += ']';
}

std::string render_tree(int32_t root, int marker) {
  std::string out;
  int leaf = 0;
  render(root, out, leaf, marker);
  if (leaf == marker) out += " \xE2\x80\xA2";
  return out;
}

// ---- derivations over a prefix ---------------------------------------

// The item, open over the prefix symbols from its start up to `end`.
frame prefix_frame(const prefix_path &path, int item, int end) {
  frame f{int32_t(item), int32_t(end - dot_of(item)), -1};
  for (int position = f.start; position < end; ++position)
    f.children = add_child(f.children, path.leaves[position]);
  return f;
}

// The symbol after the top item's dot: 0 once the start symbol is
// complete (only the end of input may follow), -1 for a complete item.
int next_symbol(const derivation &d) {
  if (d.root >= 0) return 0;
  int x = rule_items[d.frames.back().item];
  return x > 0 ? x : -1;
}

// Whether the rest of an item can lead to `wanted` next (-1: anything):
// it is complete (the parser reduces on), derives nothing, or begins with it.
bool can_lead_to(int item, int wanted) {
  if (wanted < 0 || rule_items[item] <= 0 || work->item_nullable[item]) return true;
  if (rule_items[item] == wanted) return true;
  const bit_word *first_set = work->item_first.row(item);
  if (wanted < token_count) return test_member(first_set, wanted);
  return nullable_flags[wanted] ||
         sets_intersect(first_set, work->nonterminal_first.row(wanted - token_count),
                        token_set_words);
}

// Reduces the complete top item; below the known stack every item of the
// prefix's state that takes the reduced symbol and can lead to `wanted`
// is a choice.
void reduce(const prefix_path &path, const derivation &d, int wanted,
            std::vector<derivation> &into) {
  const frame &top = d.frames.back();
  int rule = work->item_rule[top.item];
  int lhs = rule_lhs[rule];
  int32_t node = new_node(lhs, rule, top.children);
  if (d.frames.size() > 1) {
    derivation next = d;
    next.frames.pop_back();
    frame &parent = next.frames.back();
    ++parent.item;
    parent.children = add_child(parent.children, node);
    into.push_back(std::move(next));
    return;
  }
  int position = top.start;
  if (position == 0 && lhs == start_symbol) {
    derivation accepted;
    accepted.root = node;
    into.push_back(std::move(accepted));
  }
  for (int32_t item : closure_of(path.states[position])) {
    if (rule_items[item] != lhs || !can_lead_to(item + 1, wanted)) continue;
    derivation next;
    frame below = prefix_frame(path, item, position);
    ++below.item;
    below.children = add_child(below.children, node);
    next.frames.push_back(below);
    into.push_back(std::move(next));
  }
}

void consume(derivation &d, int32_t leaf) {
  frame &top = d.frames.back();
  ++top.item;
  top.children = add_child(top.children, leaf);
}

// The rules of `symbol` worth entering when `wanted` comes next: those
// whose right side can begin with it or derive nothing (-1: any rule).
// A rule that begins with its own left side is left out unless that side
// derives nothing: whatever it can begin with, another rule begins with
// too, and entering it again and again would swamp the search.
void produce(const derivation &d, int symbol, int wanted, std::vector<derivation> &into) {
  if (d.frames.size() >= stack_limit) return;
  for (const int32_t *r = derivation_lists(symbol); *r >= 0; ++r) {
    int first = rule_rhs_start[*r];
    if (rule_items[first] == symbol && !nullable_flags[symbol]) continue;
    if (!can_lead_to(first, wanted)) continue;
    derivation next = d;
    next.frames.push_back({int32_t(first), -1, -1});
    into.push_back(std::move(next));
  }
}

void append_key(std::string &key, const derivation &d) {
  auto put = [&](int value) {
    key.push_back(char(value & 0xff));
    key.push_back(char((value >> 8) & 0xff));
  };
  put(d.root >= 0 ? 1 : 0);
  put(int(d.frames.size()));
  for (const frame &f : d.frames) {
    put(f.item);
    put(f.start);
  }
}

bool same_stacks(const derivation &a, const derivation &b) {
  if ((a.root >= 0) != (b.root >= 0) || a.frames.size() != b.frames.size()) return false;
  for (std::size_t k = 0; k < a.frames.size(); ++k)
    if (a.frames[k].item != b.frames[k].item || a.frames[k].start != b.frames[k].start)
      return false;
  return true;
}

// Closes a derivation into a tree rooted in the start symbol: the symbols
// after each dot become leaves, and below the known stack the shortest
// chain of items down to a start rule of state 0 is added.
int32_t close_derivation(const prefix_path &path, derivation d) {
  if (d.root >= 0) return d.root;
  for (;;) {
    frame top = d.frames.back();
    d.frames.pop_back();
    for (int item = top.item; rule_items[item] > 0; ++item)
      top.children = add_child(top.children, new_node(rule_items[item], 0, -1));
    int rule = work->item_rule[top.item];
    int lhs = rule_lhs[rule];
    int32_t node = new_node(lhs, rule, top.children);
    if (!d.frames.empty()) {
      frame &parent = d.frames.back();
      ++parent.item;
      parent.children = add_child(parent.children, node);
      continue;
    }
    int position = top.start;
    if (position == 0 && lhs == start_symbol) return node;
    // Breadth first over (position, symbol) down to the start symbol at 0.
    struct step {
      int position, symbol, item, parent;
    };
    std::vector<step> steps{{position, lhs, -1, -1}};
    std::unordered_set<int64_t> seen{int64_t(position) << 32 | lhs};
    int goal = -1;
    for (std::size_t k = 0; k < steps.size() && goal < 0; ++k) {
      step here = steps[k];
      for (int32_t item : closure_of(path.states[here.position])) {
        if (rule_items[item] != here.symbol) continue;
        int below = here.position - dot_of(item);
        int symbol = rule_lhs[work->item_rule[item]];
        if (!seen.insert(int64_t(below) << 32 | symbol).second) continue;
        steps.push_back({below, symbol, item, int(k)});
        if (below == 0 && symbol == start_symbol) {
          goal = int(steps.size() - 1);
          break;
        }
      }
    }
    if (goal < 0) return -1;
    int first = goal;
    while (steps[first].parent != 0) first = steps[first].parent;
    frame below = prefix_frame(path, steps[first].item, position);
    ++below.item;
    below.children = add_child(below.children, node);
    d.frames.push_back(below);
  }
}

// The initial derivations of an action at the end of the prefix.
std::vector<derivation> start_derivations(const prefix_path &path, action a, int token) {
  std::vector<derivation> result;
  int end = int(path.symbols.size());
  int state = path.states[end];
  if (a.rule > 0) {
    derivation d;
    d.frames.push_back(prefix_frame(path, rule_rhs_start[a.rule] + rule_length(a.rule), end));
    result.push_back(std::move(d));
  } else if (token == 0) {
    // The end of input is shifted only after the start symbol.
    if (end == 1 && path.symbols[0] == start_symbol) {
      derivation d;
      d.root = path.leaves[0];
      result.push_back(std::move(d));
    }
  } else {
    for (int32_t item : closure_of(state))
      if (rule_items[item] == token) {
        derivation d;
        d.frames.push_back(prefix_frame(path, item, end));
        result.push_back(std::move(d));
      }
  }
  return result;
}

// One action on its own, grown until it has consumed the token.
bool single_derivation(const prefix_path &path, action a, int token, int32_t &root) {
  std::deque<derivation> queue;
  for (derivation &d : start_derivations(path, a, token)) queue.push_back(std::move(d));
  std::unordered_set<std::string> seen;
  int32_t leaf = new_node(token, 0, -1);
  std::vector<derivation> next;
  for (long steps = 0; !queue.empty() && steps < single_step_bound && work->steps_left > 0;
       ++steps, --work->steps_left) {
    derivation d = std::move(queue.front());
    queue.pop_front();
    int x = next_symbol(d);
    next.clear();
    if (x < 0) {
      reduce(path, d, token, next);
    } else if (x == token) {
      if (token != 0) consume(d, leaf);
      root = close_derivation(path, std::move(d));
      return root >= 0;
    } else if (is_nonterminal(x)) {
      produce(d, x, token, next);
    }
    // Every search node made counts as a step, so that a symbol with
    // many rules cannot multiply the work behind one step.
    steps += long(next.size());
    work->steps_left -= long(next.size());
    for (derivation &n : next) {
      std::string key;
      append_key(key, n);
      if (seen.insert(key).second) queue.push_back(std::move(n));
    }
  }
  return false;
}

// Two actions grown in lock step until their stacks meet.
struct unified {
  int32_t first_root = -1, second_root = -1;
};

bool unify(const prefix_path &path, action a, action b, int token, unified &result) {
  struct pair_node {
    derivation first, second;
    int consumed;
  };
  std::deque<pair_node> queue;
  for (const derivation &x : start_derivations(path, a, token))
    for (const derivation &y : start_derivations(path, b, token)) queue.push_back({x, y, 0});
  std::unordered_set<std::string> seen;
  std::vector<derivation> next;
  std::vector<pair_node> successors;
  long steps = 0;
  while (!queue.empty()) {
    if (steps >= unifying_step_bound || work->unifying_steps >= total_unifying_step_bound ||
        work->steps_left <= 0)
      return false;
    ++steps;
    ++work->unifying_steps;
    --work->steps_left;
    pair_node here = std::move(queue.front());
    queue.pop_front();
    successors.clear();
    int x = next_symbol(here.first), y = next_symbol(here.second);
    next.clear();
    if (x < 0) {
      reduce(path, here.first, here.consumed == 0 ? token : y, next);
      for (derivation &n : next) successors.push_back({std::move(n), here.second, here.consumed});
    } else if (y < 0) {
      reduce(path, here.second, here.consumed == 0 ? token : x, next);
      for (derivation &n : next) successors.push_back({here.first, std::move(n), here.consumed});
    } else {
      int wanted_first = here.consumed == 0 ? token : y;
      int wanted_second = here.consumed == 0 ? token : x;
      if (x == y) {
        if (x == 0) {
          if (here.consumed > 0 || token == 0) {
            result.first_root = here.first.root;
            result.second_root = here.second.root;
            return true;
          }
          continue;
        }
        if ((here.consumed > 0 || x == token) && here.consumed < suffix_limit) {
          pair_node n = here;
          int32_t leaf = new_node(x, 0, -1);
          consume(n.first, leaf);
          consume(n.second, leaf);
          ++n.consumed;
          successors.push_back(std::move(n));
        }
      }
      // The same symbol next on both sides is taken whole, except before
      // the token, which must come first.
      bool whole = x == y && (here.consumed > 0 || !is_nonterminal(x));
      if (!whole && is_nonterminal(x)) {
        produce(here.first, x, wanted_first, next);
        for (derivation &n : next) successors.push_back({std::move(n), here.second, here.consumed});
      }
      next.clear();
      if (!whole && is_nonterminal(y)) {
        produce(here.second, y, wanted_second, next);
        for (derivation &n : next) successors.push_back({here.first, std::move(n), here.consumed});
      }
    }
    steps += long(successors.size());
    work->unifying_steps += long(successors.size());
    work->steps_left -= long(successors.size());
    for (pair_node &n : successors) {
      if (n.first.root >= 0 && n.second.root >= 0 && (n.consumed > 0 || token == 0)) {
        result.first_root = n.first.root;
        result.second_root = n.second.root;
        return true;
      }
      if (n.consumed > 0 && n.first.root < 0 && same_stacks(n.first, n.second)) {
        result.first_root = close_derivation(path, n.first);
        result.second_root = close_derivation(path, n.second);
        if (result.first_root >= 0 && result.second_root >= 0) return true;
        continue;
      }
      std::string key(1, char(n.consumed > 0));
      append_key(key, n.first);
      key.push_back('|');
      append_key(key, n.second);
      if (seen.insert(key).second) queue.push_back(std::move(n));
    }
  }
  return false;
}

// ---- prefixes ---------------------------------------------------------

// The items of an action in the conflict state, and whether the token is
// already certain to follow there.
std::vector<int32_t> action_items(int state, action a, int token, bool &satisfied) {
  std::vector<int32_t> items;
  satisfied = a.rule == 0;
  if (a.rule > 0) {
    items.push_back(int32_t(rule_rhs_start[a.rule] + rule_length(a.rule)));
  } else {
    for (int32_t item : closure_of(state))
      if (token == 0 || rule_items[item] == token) items.push_back(item);
  }
  return items;
}

// The shortest prefix into `state` after which both actions can take the
// token; with a == b, the shortest for one action.
prefix_result find_prefix(int state, action a, action b, int token, prefix_path &path) {
  const bool single = a.rule == b.rule;
  // Node: a state, an item of each action (-1 once it has reached a start
  // rule in state 0) and whether each is satisfied.
  struct node {
    int32_t state, first, second;
    uint8_t first_done, second_done;
    int32_t parent;
    int32_t symbol;  // consumed going back from the parent, or -1
    int32_t cost;
  };
  std::vector<node> nodes;
  std::deque<int32_t> queue;
  // A node's identity in two words: the state with the first item, and
  // the second item with the two flags.
  using node_key = std::pair<uint64_t, uint64_t>;
  struct node_key_hash {
    std::size_t operator()(const node_key &k) const {
      return std::size_t((k.first * 0x9e3779b97f4a7c15u) ^ (k.second + (k.first >> 29)));
    }
  };
  std::unordered_set<node_key, node_key_hash> seen;
  auto key = [](const node &n) {
    return node_key{uint64_t(uint32_t(n.state)) << 32 | uint32_t(n.first + 1),
                    uint64_t(uint32_t(n.second + 1)) << 2 | uint64_t(n.first_done) << 1 |
                        uint64_t(n.second_done)};
  };
  long steps = 0;
  auto add = [&](node n, bool front) {
    if (single) {
      n.second = n.first;
      n.second_done = n.first_done;
    }
    if (!seen.insert(key(n)).second) return;
    ++steps;
    --work->steps_left;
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
      if (!single || i == j) add({int32_t(state), i, j, uint8_t(first_done), uint8_t(second_done), -1, -1, 0}, false);

  int best = -1, best_total = 1 << 30;
  bool bounded = false, unreachable_goal = false;
  while (!queue.empty()) {
    if (++steps > prefix_step_bound || --work->steps_left < 0) {
      bounded = true;
      break;
    }
    int32_t index = queue.front();
    queue.pop_front();
    node here = nodes[index];
    if (here.cost >= best_total) break;
    if (here.first_done && here.second_done) {
      int total = here.cost + work->distance[here.state];
      if (work->distance[here.state] < 0) unreachable_goal = true;
      if (work->distance[here.state] >= 0 && total < best_total) {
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
      for (int32_t j : closure_of(here.state)) {
        if (rule_items[j] != lhs) continue;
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
      for (int32_t q : work->predecessors[here.state]) {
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
  if (best < 0)
    return bounded || unreachable_goal || work->shifts_removed ? prefix_result::bound
                                                               : prefix_result::none;

  // The shortest way into the meeting state, then the symbols the search
  // went back over, which run forwards from the goal to its origin.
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
  return prefix_result::found;
}

// ---- two tokens of lookahead --------------------------------------------

// The states from which `length` transitions lead to `state`.
std::vector<int32_t> states_back(int state, int length) {
  std::vector<int32_t> layer{int32_t(state)};
  for (int k = 0; k < length; ++k) {
    std::vector<int32_t> below;
    for (int32_t q : layer)
      for (int32_t p : work->predecessors[q]) below.push_back(p);
    std::sort(below.begin(), below.end());
    below.erase(std::unique(below.begin(), below.end()), below.end());
    layer.swap(below);
  }
  return layer;
}

// The parser reduces by `rule` in `state`: the states it can go to, with
// any stack that leads to `state`.
void after_reduction(int state, int rule, std::vector<int32_t> &into) {
  for (int32_t p : states_back(state, rule_length(rule))) {
    int target = transition(p, rule_lhs[rule]);
    if (target >= 0) into.push_back(int32_t(target));
  }
}

// Starting in `state` with `token` next (-1: any token), the parser
// reduces while it can; collects the states that shift the token into
// `shifted`, or, for any token, every token some state acts on into
// `acted`. Over every stack at once, so the result holds at least what
// any one input can give.
void simulate(std::vector<int32_t> start, int token, std::vector<int32_t> *shifted, bit_set *acted) {
  std::vector<uint8_t> seen(std::size_t(state_count), 0);
  std::vector<int32_t> work_list;
  for (int32_t q : start)
    if (!seen[q]) seen[q] = 1, work_list.push_back(q);
  while (!work_list.empty()) {
    int q = work_list.back();
    work_list.pop_back();
    std::vector<int32_t> next;
    if (token >= 0) {
      int target = transition(q, token);
      if (target >= 0) shifted->push_back(int32_t(target));
    } else if (const shift_list *shifts = state_shifts[q]) {
      for (int32_t target : shifts->targets)
        if (target != 0 && state_symbol[target] < token_count)
          set_member(acted->data(), state_symbol[target]);
    }
    if (state_is_consistent[q]) {
      if (const reduction_list *reductions = state_reductions[q])
        after_reduction(q, reductions->rules[0], next);
    } else {
      for (int row = lookahead_index[q]; row < lookahead_index[q + 1]; ++row) {
        if (token < 0)
          set_union(acted->data(), lookahead_sets.row(row), token_set_words);
        else if (test_member(lookahead_sets.row(row), token))
          after_reduction(q, lookahead_rule[row], next);
      }
    }
    for (int32_t n : next)
      if (!seen[n]) seen[n] = 1, work_list.push_back(n);
  }
}

// The tokens that can come right after `token` once the action is taken.
bit_set tokens_after(int state, action a, int token) {
  std::vector<int32_t> shifted;
  if (a.rule == 0) {
    shifted.push_back(int32_t(transition(state, token)));
  } else {
    std::vector<int32_t> start;
    after_reduction(state, a.rule, start);
    simulate(start, token, &shifted, nullptr);
  }
  bit_set acted(token_count);
  simulate(shifted, -1, nullptr, &acted);
  return acted;
}

// Whether the token after the conflicting one always tells the actions
// apart: then no input is derived both ways here.
bool second_token_decides(int state, const std::vector<action> &actions, int token) {
  if (token == 0) return false;
  std::vector<bit_set> after;
  for (action a : actions) after.push_back(tokens_after(state, a, token));
  for (std::size_t i = 0; i < after.size(); ++i)
    for (std::size_t j = i + 1; j < after.size(); ++j)
      if (sets_intersect(after[i].data(), after[j].data(), token_set_words)) return false;
  return true;
}

// ---- the blocks --------------------------------------------------------

void append_rule_text(std::string &out, int rule) {
  out += symbol_names[rule_lhs[rule]];
  out += ':';
  int length = rule_length(rule);
  if (length == 0) out += " /* empty */";
  for (int k = 0; k < length; ++k) {
    out += ' ';
    out += symbol_names[rule_items[rule_rhs_start[rule] + k]];
  }
}

std::string action_name(action a) {
  return a.rule == 0 ? std::string("shift") : "reduce by rule " + std::to_string(a.rule);
}

void append_example(std::string &out, const std::vector<int32_t> &symbols, int marker, int token) {
  out += "  example:";
  for (int k = 0; k <= int(symbols.size()); ++k) {
    if (k == marker) out += " \xE2\x80\xA2";
    if (k == int(symbols.size())) break;
    out += ' ';
    out += symbol_names[symbols[k]];
  }
  if (token == 0 || marker == int(symbols.size())) {
    out += ' ';
    out += symbol_names[token];
  }
  out += '\n';
}

void append_derivation(std::string &out, action a, std::size_t width, const std::string &tree) {
  std::string label = action_name(a) + ":";
  label.resize(std::max(label.size(), width + 1), ' ');
  out += "  " + label + " " + tree + "\n";
}

// The shortest way into the state, when every search has failed or the
// searches' bound is spent.
void append_shortest_example(std::string &out, int state, int token) {
  if (work->distance[state] < 0) return;
  std::vector<int32_t> symbols;
  for (int s = state; s != 0; s = work->parent[s]) symbols.push_back(state_symbol[s]);
  std::reverse(symbols.begin(), symbols.end());
  append_example(out, symbols, int(symbols.size()), token);
}

// One action's derivation up to the token: over the joint prefix when it
// allows the action, into `joint_trees`; else over a prefix of its own,
// with its example, into `own_blocks`. False when neither is found.
bool derive_action(int state, int token, action a, std::size_t width, const prefix_path *joint,
                   std::vector<std::string> &joint_trees, std::vector<std::string> &own_blocks) {
  int32_t root = -1;
  if (joint && single_derivation(*joint, a, token, root)) {
    append_derivation(joint_trees.emplace_back(), a, width,
                      render_tree(root, int(joint->symbols.size())));
    return true;
  }
  prefix_path own;
  if (find_prefix(state, a, a, token, own) == prefix_result::found &&
      single_derivation(own, a, token, root)) {
    std::string &block = own_blocks.emplace_back();
    append_example(block, own.symbols, int(own.symbols.size()), token);
    append_derivation(block, a, width, render_tree(root, int(own.symbols.size())));
    return true;
  }
  return false;
}

void explain_token(int state, int token, const std::vector<action> &actions) {
  std::string &out = work->text;
  const bool reachable = work->distance[state] >= 0;
  std::size_t width = 0;
  for (action a : actions) width = std::max(width, action_name(a).size() + 1);

  int line_rule = actions[0].rule > 0 ? actions[0].rule : actions[1].rule;
  out += grammar_path;
  out += ':' + std::to_string(rule_line[line_rule]) + ": conflict in state " +
         std::to_string(state) + " on " + symbol_names[token] + ": ";
  for (std::size_t k = 0; k < actions.size(); ++k) {
    if (k > 0) out += k + 1 == actions.size() ? " or " : ", ";
    out += action_name(actions[k]);
    if (actions[k].rule > 0) {
      out += " (";
      append_rule_text(out, actions[k].rule);
      out += ')';
    }
  }
  out += '\n';

  if (!reachable) {
    out += "  no example: precedence removed every way into this state, so the parser"
           " never meets this conflict\n";
    return;
  }
  if (work->steps_left <= 0) {
    append_shortest_example(out, state, token);
    out += "  no complete example found within the bound\n";
    return;
  }
  prefix_path path;
  prefix_result joint = find_prefix(state, actions[0], actions[1], token, path);
  if (joint == prefix_result::found) {
    unified u;
    if (unify(path, actions[0], actions[1], token, u)) {
      std::vector<int32_t> first_yield, second_yield;
      collect_leaves(u.first_root, first_yield);
      collect_leaves(u.second_root, second_yield);
      std::string first_tree = render_tree(u.first_root, int(path.symbols.size()));
      std::string second_tree = render_tree(u.second_root, int(path.symbols.size()));
      if (first_yield == second_yield && first_tree != second_tree) {
        append_example(out, first_yield, int(path.symbols.size()), token);
        out += "  ambiguous: both derivations below give this same input\n";
        append_derivation(out, actions[0], width, first_tree);
        append_derivation(out, actions[1], width, second_tree);
        std::vector<std::string> joint_trees, own_blocks;
        for (std::size_t k = 2; k < actions.size(); ++k)
          derive_action(state, token, actions[k], width, &path, joint_trees, own_blocks);
        for (const std::string &text : joint_trees) out += text;
        for (const std::string &text : own_blocks) out += text;
        return;
      }
    }
  }

  // Each action's derivation up to the token, over the joint prefix where
  // there is one, else over a prefix of its own; those over the joint
  // prefix come first, under its example.
  bool missing = false;
  bool printed_any = false;
  std::vector<std::string> joint_trees, own_blocks;
  for (action a : actions)
    if (!derive_action(state, token, a, width, joint == prefix_result::found ? &path : nullptr,
                       joint_trees, own_blocks))
      missing = true;
  if (!joint_trees.empty()) {
    append_example(out, path.symbols, int(path.symbols.size()), token);
    for (const std::string &tree : joint_trees) out += tree;
    printed_any = true;
  }
  for (const std::string &block : own_blocks) {
    out += block;
    printed_any = true;
  }
  if (!printed_any) append_shortest_example(out, state, token);
  if (joint != prefix_result::none && second_token_decides(state, actions, token))
    out += "  no input is derived both ways here: the second token after the marker tells"
           " the actions apart, so this conflict needs two tokens of lookahead\n";
  else if (joint == prefix_result::none && actions.size() == 2)
    out += "  LR(1), not LALR(1): the actions need different left contexts, which LALR(1)"
           " merges into this one state; the grammar itself is fine here\n";
  else if (missing || joint == prefix_result::bound)
    out += "  no complete example found within the bound\n";
  else
    out += "  no complete example found within the bound; the derivations diverge after the marker\n";
}

void explain_state(int state) {
  const int first_row = lookahead_index[state];
  const int end_row = lookahead_index[state + 1];
  bit_set tokens(token_count);
  for (int row = first_row; row < end_row; ++row)
    set_union(tokens.data(), lookahead_sets.row(row), token_set_words);
  for (int word = 0; word < token_set_words; ++word) {
    for (bit_word bits = tokens.words[word]; bits; bits &= bits - 1) {
      int token = word * W + __builtin_ctzll(bits);
      std::vector<action> actions;
      if (transition(state, token) >= 0) actions.push_back({0});
      for (int row = first_row; row < end_row; ++row)
        if (test_member(lookahead_sets.row(row), token)) actions.push_back({lookahead_rule[row]});
      if (actions.size() < 2) continue;
      explain_token(state, token, actions);
      std::fputs(work->text.c_str(), stderr);
      work->text.clear();
      work->nodes.clear();
      work->cells.clear();
    }
  }
}

}  // namespace

void explain_conflicts() {
  if (!conflicts_found) return;
  explain_work storage;
  work = &storage;
  init_item_closure(item_count);
  build_item_tables();
  build_state_tables();
  for (int state = 0; state < state_count; ++state)
    if (state_has_conflicts[state]) explain_state(state);
  free_item_closure();
  work = nullptr;
}
