// Derivations grown over a prefix. A derivation is a stack of open items
// over the prefix: reduce the top item (below the known stack, choose an
// item of the prefix's state that takes the reduced symbol), produce a
// rule for the symbol after the dot, or consume the next symbol. One
// action grown on its own until it has consumed the token shows how it
// goes on past the marker; two actions grown in lock step, consuming each
// symbol together, show an ambiguity once their stacks become equal: the
// rest of the input is then common to both. Only rules that derive
// strings of tokens are entered, so that every tree stands for real input.
// Every derivation is closed into a tree whose root is the start symbol:
// the symbols after the dots of the remaining items stand as leaves, and
// the known stack is extended down to a start rule of state 0.
#include <deque>
#include <unordered_set>

#include "automaton/derivations.h"
#include "explain/search.h"
#include "lalr/lookahead.h"

namespace explain {

namespace {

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
// is a choice, when its rule derives strings of tokens.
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
  for (int32_t item : items_before(path.states[position], lhs)) {
    if (!can_lead_to(item + 1, wanted) ||
        !work->rule_productive[work->item_rule[item]])
      continue;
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
// that derive strings of tokens and whose right side can begin with it or
// derive nothing (-1: any rule). Each rule looked at is a step.
// A rule that begins with its own left side is left out unless that side
// derives nothing: whatever it can begin with, another rule begins with
// too, and entering it again and again would swamp the search.
void produce(const derivation &d, int symbol, int wanted, std::vector<derivation> &into) {
  if (d.frames.size() >= stack_limit) return;
  long looked_at = 0;
  for (const int32_t *r = derivation_lists(symbol); *r >= 0; ++r) {
    ++looked_at;
    int first = rule_rhs_start[*r];
    if (!work->rule_productive[*r]) continue;
    if (rule_items[first] == symbol && !nullable_flags[symbol]) continue;
    if (!can_lead_to(first, wanted)) continue;
    derivation next = d;
    next.frames.push_back({int32_t(first), -1, -1});
    into.push_back(std::move(next));
  }
  spend(looked_at);
}

// A search node's identity: its stacks (items and where they begin),
// folded into two independent 64-bit hashes. Two different nodes share
// both only with a chance far below anything a search can meet, and the
// outcome stays the same on every machine.
struct node_key {
  uint64_t low = 0x243F6A8885A308D3ULL, high = 0x13198A2E03707344ULL;
  void add(uint64_t value) {
    low = (low ^ value) * 0x100000001B3ULL;
    low ^= low >> 29;
    high = (high + value + 0x9E3779B97F4A7C15ULL) * 0xBF58476D1CE4E5B9ULL;
    high ^= high >> 31;
  }
  void add(const derivation &d) {
    add(uint64_t(d.root >= 0) << 32 | uint32_t(d.frames.size()));
    for (const frame &f : d.frames) add(uint64_t(uint32_t(f.item)) << 32 | uint32_t(f.start));
  }
  bool operator==(const node_key &other) const { return low == other.low && high == other.high; }
};
struct node_key_hash {
  std::size_t operator()(const node_key &k) const { return std::size_t(k.low ^ (k.high << 1)); }
};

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
    std::unordered_set<long> seen{long(position) * symbol_count + lhs};
    int goal = -1;
    for (std::size_t k = 0; k < steps.size() && goal < 0; ++k) {
      step here = steps[k];
      for (int32_t item : items_before(path.states[here.position], here.symbol)) {
        if (!work->rule_productive[work->item_rule[item]]) continue;
        int below = here.position - dot_of(item);
        int symbol = rule_lhs[work->item_rule[item]];
        if (!seen.insert(long(below) * symbol_count + symbol).second) continue;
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
    if (!work->rule_productive[a.rule]) return result;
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
    for (int32_t item : items_before(state, token))
      if (work->rule_productive[work->item_rule[item]]) {
        derivation d;
        d.frames.push_back(prefix_frame(path, item, end));
        result.push_back(std::move(d));
      }
  }
  return result;
}

}  // namespace

bool single_derivation(const prefix_path &path, action a, int token, int32_t &root) {
  std::deque<derivation> queue;
  for (derivation &d : start_derivations(path, a, token)) queue.push_back(std::move(d));
  std::unordered_set<node_key, node_key_hash> seen;
  int32_t leaf = new_node(token, 0, -1);
  std::vector<derivation> next;
  for (long steps = 0; !queue.empty() && steps < single_step_bound && spend(1); ++steps) {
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
    long made = 0;
    for (const derivation &n : next) made += 1 + long(n.frames.size()) / 8;
    steps += made;
    spend(made);
    for (derivation &n : next) {
      node_key key;
      key.add(n);
      if (seen.insert(key).second) queue.push_back(std::move(n));
    }
  }
  return false;
}

// Two actions grown in lock step until their stacks meet.
bool unify(const prefix_path &path, action a, action b, int token, unified &result) {
  struct pair_node {
    derivation first, second;
    int consumed;
  };
  std::deque<pair_node> queue;
  for (const derivation &x : start_derivations(path, a, token))
    for (const derivation &y : start_derivations(path, b, token)) queue.push_back({x, y, 0});
  std::unordered_set<node_key, node_key_hash> seen;
  std::vector<derivation> next;
  std::vector<pair_node> successors;
  long steps = 0;
  // The first meeting is not always the shortest input: the rest of the
  // items left open when the stacks meet is common to both, and may be
  // longer than a meeting a few steps further on. The search goes on for
  // a while after the first and keeps the meeting with the fewest leaves.
  long best_leaves = -1, deadline = 0;
  auto offer = [&](int32_t first_root, int32_t second_root) {
    if (first_root < 0 || second_root < 0) return;
    std::vector<int32_t> leaves;
    collect_leaves(first_root, leaves);
    if (best_leaves >= 0 && long(leaves.size()) >= best_leaves) return;
    if (best_leaves < 0) deadline = steps + settle_steps;
    best_leaves = long(leaves.size());
    result.first_root = first_root;
    result.second_root = second_root;
  };
  while (!queue.empty()) {
    if (best_leaves >= 0 && steps >= deadline) return true;
    if (steps >= pair_step_bound || !spend(1)) return best_leaves >= 0;
    ++steps;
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
          if (here.consumed > 0 || token == 0) offer(here.first.root, here.second.root);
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
    // A successor costs a step and, for deep stacks, a step more for every
    // eight open items it copies, so that the bound follows the work.
    long made = 0;
    for (const pair_node &n : successors)
      made += 1 + long(n.first.frames.size() + n.second.frames.size()) / 8;
    steps += made;
    spend(made);
    for (pair_node &n : successors) {
      if (n.first.root >= 0 && n.second.root >= 0 && (n.consumed > 0 || token == 0)) {
        offer(n.first.root, n.second.root);
        continue;
      }
      if (n.consumed > 0 && n.first.root < 0 && same_stacks(n.first, n.second)) {
        offer(close_derivation(path, n.first), close_derivation(path, n.second));
        continue;
      }
      node_key key;
      key.add(uint64_t(n.consumed > 0));
      key.add(n.first);
      key.add(~uint64_t(0));
      key.add(n.second);
      if (seen.insert(key).second) queue.push_back(std::move(n));
    }
  }
  return best_leaves >= 0;
}

}  // namespace explain
