// The tables every search of the explanation reads: per item its rule and
// the FIRST set of its rest, per rule whether it derives tokens, per
// nonterminal a shortest derivation into tokens, per state its closure,
// its predecessors and its shortest way from state 0, and the grammar's
// own transitions and lookaheads as they were before precedence.
#include <algorithm>
#include <deque>
#include <memory>

#include "automaton/closure.h"
#include "automaton/derivations.h"
#include "automaton/useless.h"
#include "explain/explain.h"
#include "explain/search.h"
#include "lalr/lookahead.h"

namespace explain {

explain_work *work;

namespace {

// The transitions and lookahead rows as the LR(0) automaton and the
// lookahead stage left them, kept from before conflict resolution until
// the explanation has been written.
struct unresolved_tables {
  std::vector<std::vector<int32_t>> targets;
  bit_matrix lookaheads;
};
std::unique_ptr<unresolved_tables> unresolved;

void build_first_sets() {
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

// Shortest lengths to a fixed point; a rule is chosen only when it makes
// its left side strictly shorter, so the chosen rules never form a cycle.
void build_shortest_derivations() {
  constexpr long saturated = 1L << 40;
  work->shortest_rule.assign(std::size_t(symbol_count), 0);
  work->shortest_length.assign(std::size_t(symbol_count), saturated);
  for (int token = 0; token < token_count; ++token) work->shortest_length[token] = 1;
  for (bool changed = true; changed;) {
    changed = false;
    for (int rule = 1; rule <= rule_count; ++rule) {
      if (!work->rule_productive[rule]) continue;
      long length = 0;
      for (int item = rule_rhs_start[rule]; rule_items[item] > 0; ++item)
        length = std::min(saturated - 1, length + work->shortest_length[rule_items[item]]);
      int lhs = rule_lhs[rule];
      if (length < work->shortest_length[lhs]) {
        work->shortest_length[lhs] = length;
        work->shortest_rule[lhs] = int32_t(rule);
        changed = true;
      }
    }
  }
}

}  // namespace

void build_item_tables() {
  work->item_rule.assign(std::size_t(item_count) + 1, 0);
  work->rule_productive.assign(std::size_t(rule_count) + 1, 1);
  for (int rule = 1; rule <= rule_count; ++rule) {
    int item = rule_rhs_start[rule];
    for (; rule_items[item] > 0; ++item) {
      work->item_rule[item] = int32_t(rule);
      if (!productive_flags[rule_items[item]]) work->rule_productive[rule] = 0;
    }
    work->item_rule[item] = int32_t(rule);
  }
  build_first_sets();
  build_shortest_derivations();
}

bool symbol_productive(int symbol) { return productive_flags[symbol] != 0; }

void release_unresolved_tables() { unresolved.reset(); }

void build_state_tables() {
  const std::size_t n = std::size_t(state_count);
  work->closures.assign(n, {});
  work->closure_known.assign(n, 0);
  work->items_by_symbol.assign(n, {});
  work->item_symbols.assign(n, {});
  work->by_symbol_known.assign(n, 0);
  if (unresolved) {
    work->grammar_targets = std::move(unresolved->targets);
    work->grammar_lookaheads = std::move(unresolved->lookaheads);
    unresolved.reset();
  } else {
    keep_unresolved_tables();
    build_state_tables();
    return;
  }
  work->predecessors.assign(n, {});
  work->grammar_predecessors.assign(n, {});
  for (int state = 0; state < state_count; ++state) {
    for (int32_t target : work->grammar_targets[state])
      work->grammar_predecessors[target].push_back(int32_t(state));
    if (const shift_list *shifts = state_shifts[state])
      for (int32_t target : shifts->targets)
        if (target != 0 && productive_flags[state_symbol[target]])
          work->predecessors[target].push_back(int32_t(state));
  }

  // Breadth first from state 0: over the kept transitions, over those of
  // them on symbols that derive tokens, and over every transition.
  work->reachable.assign(n, 0);
  work->distance.assign(n, -1);
  work->parent.assign(n, -1);
  work->grammar_distance.assign(n, -1);
  std::deque<int> queue{0};
  work->reachable[0] = 1;
  while (!queue.empty()) {
    int state = queue.front();
    queue.pop_front();
    if (const shift_list *shifts = state_shifts[state])
      for (int32_t target : shifts->targets)
        if (target != 0 && !work->reachable[target]) {
          work->reachable[target] = 1;
          queue.push_back(target);
        }
  }
  queue.push_back(0);
  work->distance[0] = 0;
  while (!queue.empty()) {
    int state = queue.front();
    queue.pop_front();
    if (const shift_list *shifts = state_shifts[state])
      for (int32_t target : shifts->targets)
        if (target != 0 && productive_flags[state_symbol[target]] &&
            work->distance[target] < 0) {
          work->distance[target] = int32_t(work->distance[state] + 1);
          work->parent[target] = int32_t(state);
          queue.push_back(target);
        }
  }
  queue.push_back(0);
  work->grammar_distance[0] = 0;
  while (!queue.empty()) {
    int state = queue.front();
    queue.pop_front();
    for (int32_t target : work->grammar_targets[state])
      if (work->grammar_distance[target] < 0) {
        work->grammar_distance[target] = int32_t(work->grammar_distance[state] + 1);
        queue.push_back(target);
      }
  }
}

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
  spend(long(work->closures[state].size()));
  return work->closures[state];
}

item_span items_before(int state, int symbol) {
  if (!work->by_symbol_known[state]) {
    const std::vector<int32_t> &all = closure_of(state);
    std::vector<int32_t> &items = work->items_by_symbol[state];
    for (int32_t item : all)
      if (rule_items[item] > 0) items.push_back(item);
    std::stable_sort(items.begin(), items.end(),
                     [](int32_t a, int32_t b) { return rule_items[a] < rule_items[b]; });
    std::vector<int32_t> &symbols = work->item_symbols[state];
    for (int32_t item : items) symbols.push_back(rule_items[item]);
    work->by_symbol_known[state] = 1;
    // What building the index spent is given back: it is done once per
    // state, and a conflict must not pay for being the first to ask.
    spend(-long(all.size()));
  }
  const std::vector<int32_t> &symbols = work->item_symbols[state];
  auto range = std::equal_range(symbols.begin(), symbols.end(), int32_t(symbol));
  const int32_t *base = work->items_by_symbol[state].data();
  item_span span{base + (range.first - symbols.begin()), base + (range.second - symbols.begin())};
  spend(1 + long(span.last - span.first));
  return span;
}

int transition(int state, int symbol) {
  if (const shift_list *shifts = state_shifts[state])
    for (int32_t target : shifts->targets)
      if (target != 0 && state_symbol[target] == symbol) return target;
  return -1;
}

int grammar_transition(int state, int symbol) {
  for (int32_t target : work->grammar_targets[state])
    if (state_symbol[target] == symbol) return target;
  return -1;
}

}  // namespace explain

void keep_unresolved_tables() {
  using explain::unresolved;
  unresolved = std::make_unique<explain::unresolved_tables>();
  unresolved->targets.assign(std::size_t(state_count), {});
  for (int state = 0; state < state_count; ++state)
    if (const shift_list *shifts = state_shifts[state])
      for (int32_t target : shifts->targets)
        if (target != 0) unresolved->targets[state].push_back(target);
  unresolved->lookaheads = lookahead_sets;
}
