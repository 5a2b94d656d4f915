// LALR(1) lookaheads by the relational method: direct read sets of the
// gotos, propagated over the reads relation and then over the includes
// relation, and gathered into the rows of the inconsistent states through
// the lookback lists.
#include "lalr/lookahead.h"

#include <algorithm>

#include "automaton/derivations.h"
#include "grammar/grammar.h"
#include "support/diagnostics.h"

std::vector<state_core *> state_cores;
std::vector<int32_t> state_symbol;
std::vector<shift_list *> state_shifts;
std::vector<reduction_list *> state_reductions;
std::vector<uint8_t> state_is_consistent;
std::vector<int32_t> lookahead_index;
std::vector<int32_t> lookahead_rule;
bit_matrix lookahead_sets;
int token_set_words;
std::vector<int32_t> goto_index;
std::vector<int32_t> goto_from_state;
std::vector<int32_t> goto_to_state;
int goto_count;

namespace {


// A relation over gotos: the edges of goto i are
// edges[start[i] .. start[i + 1]); an empty range means none.
struct relation {
  std::vector<int32_t> start;
  std::vector<int32_t> edges;
  bool empty(int i) const { return start[i] == start[i + 1]; }
};

// Working data of the stage, released when it ends.
struct lookahead_work {
  bit_matrix goto_follow_sets;
  relation reads_relation;
  relation includes_relation;
  int longest_rhs = 0;
  // Lookback lists: per row the head of a chain of nodes in the pool.
  std::vector<int32_t> lookback_head;
  struct lookback_node {
    int32_t next;
    int32_t goto_number;
  };
  std::vector<lookback_node> lookback_pool;
};

lookahead_work *work;

void build_state_tables() {
  const std::size_t n = std::size_t(state_count);
  state_cores.assign(n, nullptr);
  state_symbol.assign(n, 0);
  state_shifts.assign(n, nullptr);
  state_reductions.assign(n, nullptr);
  for (state_core &state : state_list) {
    state_cores[std::size_t(state.number)] = &state;
    state_symbol[std::size_t(state.number)] = state.entry_symbol;
  }
  for (shift_list &record : shift_lists) state_shifts[std::size_t(record.state)] = &record;
  for (reduction_list &record : reduction_lists)
    state_reductions[std::size_t(record.state)] = &record;
}

void find_longest_rhs() {
  int longest = 0, length = 0;
  for (int i = 0; rule_items[i] != 0; ++i) {
    if (rule_items[i] > 0) {
      ++length;
    } else {
      longest = std::max(longest, length);
      length = 0;
    }
  }
  work->longest_rhs = longest;
}

bool shifts_token_first(const shift_list *shifts) {
  return shifts && !shifts->targets.empty() && state_symbol[shifts->targets[0]] < token_count;
}

// The consistency test: a state needs lookaheads when it has more than one
// reduction, or a reduction beside a token transition. A state that shifts
// the error token counts as inconsistent even without reductions.
void init_lookahead_rows() {
  const std::size_t n = std::size_t(state_count);
  state_is_consistent.assign(n, 0);
  lookahead_index.assign(n + 1, 0);
  long long rows = 0;
  for (std::size_t s = 0; s < n; ++s) {
    lookahead_index[s] = int32_t(rows);
    const reduction_list *reductions = state_reductions[s];
    const shift_list *shifts = state_shifts[s];
    if (reductions && (reductions->rules.size() > 1 || shifts_token_first(shifts))) {
      rows += (long long)reductions->rules.size();
      if (rows > count_limit) too_many("lookaheads", rows);
    } else {
      state_is_consistent[s] = 1;
    }
    if (shifts)
      for (int32_t target : shifts->targets)
        if (state_symbol[target] == error_symbol_number) {
          state_is_consistent[s] = 0;
          break;
        }
  }
  lookahead_index[n] = int32_t(rows);
  lookahead_sets = bit_matrix(rows, token_count);
  lookahead_rule.assign(std::size_t(rows), 0);
  work->lookback_head.assign(std::size_t(rows), -1);
  std::size_t fill = 0;
  for (std::size_t s = 0; s < n; ++s)
    if (!state_is_consistent[s] && state_reductions[s])
      for (int32_t rule : state_reductions[s]->rules) lookahead_rule[fill++] = rule;
}

void build_goto_map() {
  std::vector<int32_t> count(std::size_t(symbol_count) + 1, 0);
  goto_count = 0;
  for (const shift_list &record : shift_lists) {
    for (auto t = record.targets.rbegin(); t != record.targets.rend(); ++t) {
      const int x = state_symbol[*t];
      if (x < token_count) break;
      if (goto_count >= count_limit) too_many("gotos", goto_count + 1LL);
      ++goto_count;
      ++count[x];
    }
  }

  goto_index.assign(std::size_t(symbol_count) + 1, 0);
  std::vector<int32_t> next(std::size_t(symbol_count) + 1, 0);
  int sum = 0;
  for (int x = token_count; x < symbol_count; ++x) {
    goto_index[x] = int32_t(sum);
    next[x] = sum;
    sum += count[x];
  }
  goto_index[symbol_count] = int32_t(goto_count);

  goto_from_state.assign(std::size_t(goto_count), 0);
  goto_to_state.assign(std::size_t(goto_count), 0);
  for (const shift_list &record : shift_lists) {
    for (auto t = record.targets.rbegin(); t != record.targets.rend(); ++t) {
      const int x = state_symbol[*t];
      if (x < token_count) break;
      const int k = next[x]++;
      goto_from_state[k] = record.state;
      goto_to_state[k] = *t;
    }
  }
}

// The explicit stack keeps the depth of the traversal (up to goto_count)
// off the machine stack; the visiting order and the results are those of
// the recursive depth-first traversal.
void traverse_relation(const relation &r) {
  bit_matrix &sets = work->goto_follow_sets;
  const int words = sets.row_words;
  const int32_t finished_mark = goto_count + 2;
  std::vector<int32_t> traversal_index(std::size_t(goto_count), 0);
  std::vector<int32_t> traversal_stack(std::size_t(goto_count) + 1, 0);
  int height = 0;
  struct frame {
    int32_t node;
    int32_t height;    // the node's stack height when it was entered
    int32_t next_edge; // position in r.edges
  };
  std::vector<frame> frames;
  frames.reserve(std::size_t(goto_count));

  auto enter = [&](int node) {
    traversal_stack[std::size_t(++height)] = int32_t(node);
    traversal_index[node] = height;
    frames.push_back({node, height, r.start[node]});
  };
  // After j has been visited from i: i takes the lower index and j's set.
  auto absorb = [&](int i, int j) {
    if (traversal_index[j] < traversal_index[i]) traversal_index[i] = traversal_index[j];
    set_union(sets.row(i), sets.row(j), words);
  };

  for (int root = 0; root < goto_count; ++root) {
    if (traversal_index[root] != 0 || r.empty(root)) continue;
    enter(root);
    while (!frames.empty()) {
      frame &f = frames.back();
      if (f.next_edge < r.start[f.node + 1]) {
        const int j = r.edges[std::size_t(f.next_edge)];
        if (traversal_index[j] == 0) {
          enter(j);  // f may dangle now; absorb happens when j finishes
          continue;
        }
        absorb(f.node, j);
        ++f.next_edge;
        continue;
      }
      const int i = f.node;
      if (traversal_index[i] == f.height) {
        // i is the root of a strongly connected component.
        for (;;) {
          const int j = traversal_stack[std::size_t(height--)];
          traversal_index[j] = finished_mark;
          if (j == i) break;
          std::copy(sets.row(i), sets.row(i) + words, sets.row(j));
        }
      }
      frames.pop_back();
      if (!frames.empty()) {
        frame &parent = frames.back();
        absorb(parent.node, i);
        ++parent.next_edge;
      }
    }
  }
}

// Direct read sets, and the reads relation over nullable nonterminals.
void init_goto_follows() {
  work->goto_follow_sets = bit_matrix(goto_count, token_count);
  relation &reads = work->reads_relation;
  reads.start.assign(std::size_t(goto_count) + 1, 0);
  reads.edges.clear();
  for (int i = 0; i < goto_count; ++i) {
    reads.start[i] = int32_t(reads.edges.size());
    const int s = goto_to_state[i];
    const shift_list *shifts = state_shifts[s];
    if (!shifts) continue;
    bit_word *row = work->goto_follow_sets.row(i);
    std::size_t t = 0;
    for (; t < shifts->targets.size(); ++t) {
      const int x = state_symbol[shifts->targets[t]];
      if (x >= token_count) break;
      set_member(row, x);
    }
    for (; t < shifts->targets.size(); ++t) {
      const int x = state_symbol[shifts->targets[t]];
      if (nullable_flags[x]) reads.edges.push_back(int32_t(map_goto(s, x)));
    }
  }
  reads.start[goto_count] = int32_t(reads.edges.size());
  traverse_relation(reads);
  work->reads_relation = relation();
}

void add_lookback_edge(int row, int goto_number) {
  work->lookback_pool.push_back({work->lookback_head[row], int32_t(goto_number)});
  work->lookback_head[row] = int32_t(work->lookback_pool.size() - 1);
}

// The lookback edges found by build_includes_and_lookbacks, in the order
// found: each links the row of `rule` in `state` to a goto.
struct lookback_edge {
  int32_t state;
  int32_t rule;
  int32_t goto_number;
};

// Finds the row of each edge's rule and adds the edge to it. The edges
// are taken state by state (in the order found within a state, so every
// row's list is as if each edge had been added when found), with the rows
// of the state indexed by rule for the time: linear in the edges and rows,
// where a search of the state's rows for each edge costs the square of
// its reductions.
void add_lookback_edges(const std::vector<lookback_edge> &edges) {
  std::vector<int32_t> first(std::size_t(state_count) + 1, 0);
  for (const lookback_edge &edge : edges) ++first[std::size_t(edge.state) + 1];
  for (int s = 0; s < state_count; ++s) first[std::size_t(s) + 1] += first[std::size_t(s)];
  std::vector<int32_t> by_state(edges.size());
  std::vector<int32_t> fill(first.begin(), first.end() - 1);
  for (std::size_t e = 0; e < edges.size(); ++e)
    by_state[std::size_t(fill[std::size_t(edges[e].state)]++)] = int32_t(e);

  std::vector<int32_t> row_of_rule(std::size_t(rule_count) + 1, -1);
  for (int s = 0; s < state_count; ++s) {
    if (first[std::size_t(s)] == first[std::size_t(s) + 1]) continue;
    for (int row = lookahead_index[s]; row < lookahead_index[s + 1]; ++row)
      row_of_rule[std::size_t(lookahead_rule[row])] = int32_t(row);
    for (int32_t k = first[std::size_t(s)]; k < first[std::size_t(s) + 1]; ++k) {
      const lookback_edge &edge = edges[std::size_t(by_state[std::size_t(k)])];
      const int32_t row = row_of_rule[std::size_t(edge.rule)];
      if (row < 0) internal_error("add_lookback_edge");
      add_lookback_edge(row, edge.goto_number);
    }
    for (int row = lookahead_index[s]; row < lookahead_index[s + 1]; ++row)
      row_of_rule[std::size_t(lookahead_rule[row])] = -1;
  }
}

// Reverses every edge; the lists of the result hold their sources in
// ascending order (with repetitions).
relation transpose_relation(const relation &r, int n) {
  relation t;
  t.start.assign(std::size_t(n) + 1, 0);
  for (int32_t j : r.edges) ++t.start[j + 1];
  for (int j = 0; j < n; ++j) t.start[j + 1] += t.start[j];
  t.edges.assign(r.edges.size(), 0);
  std::vector<int32_t> fill(t.start.begin(), t.start.end() - 1);
  for (int i = 0; i < n; ++i)
    for (int32_t e = r.start[i]; e < r.start[i + 1]; ++e)
      t.edges[std::size_t(fill[r.edges[std::size_t(e)]]++)] = int32_t(i);
  return t;
}

// The state reached from `state` by the transition on `symbol`.
// Transitions are in ascending order of their symbols: a binary search,
// with the walk of every entry behind it should the order not hold.
int successor(int state, int symbol) {
  if (const shift_list *shifts = state_shifts[state]) {
    const int32_t *targets = shifts->targets.data();
    int low = 0;
    int high = int(shifts->targets.size()) - 1;
    while (low <= high) {
      const int middle = (low + high) / 2;
      const int x = state_symbol[targets[middle]];
      if (x == symbol) return targets[middle];
      if (x < symbol)
        low = middle + 1;
      else
        high = middle - 1;
    }
    for (int32_t target : shifts->targets)
      if (state_symbol[target] == symbol) return target;
  }
  internal_error("build_includes_and_lookbacks");
}

void build_includes_and_lookbacks() {
  relation collected;
  collected.start.assign(std::size_t(goto_count) + 1, 0);
  std::vector<int32_t> path(std::size_t(work->longest_rhs) + 1, 0);
  std::vector<lookback_edge> lookbacks;
  for (int i = 0; i < goto_count; ++i) {
    collected.start[i] = int32_t(collected.edges.size());
    const int s1 = goto_from_state[i];
    const int a = state_symbol[goto_to_state[i]];
    for (const int32_t *r = derivation_lists(a); *r >= 0; ++r) {
      const int32_t *rhs = rule_items.data() + rule_rhs_start[*r];
      int length = 0;
      path[0] = int32_t(s1);
      for (int state = s1; rhs[length] > 0; ++length) {
        state = successor(state, rhs[length]);
        path[std::size_t(length) + 1] = int32_t(state);
      }
      if (!state_is_consistent[path[std::size_t(length)]])
        lookbacks.push_back({path[std::size_t(length)], *r, int32_t(i)});
      for (int j = length; j >= 1; --j) {
        const int y = rhs[j - 1];
        if (y < token_count) break;
        collected.edges.push_back(int32_t(map_goto(path[std::size_t(j) - 1], y)));
        if (!nullable_flags[y]) break;
      }
    }
  }
  collected.start[goto_count] = int32_t(collected.edges.size());
  add_lookback_edges(lookbacks);
  work->includes_relation = transpose_relation(collected, goto_count);
}

void compute_follows() {
  traverse_relation(work->includes_relation);
  work->includes_relation = relation();
}

void union_lookaheads() {
  const int rows = lookahead_index[std::size_t(state_count)];
  for (int row = 0; row < rows; ++row)
    for (int32_t n = work->lookback_head[row]; n >= 0; n = work->lookback_pool[n].next)
      set_union(lookahead_sets.row(row), work->goto_follow_sets.row(work->lookback_pool[n].goto_number),
                token_set_words);
}

}  // namespace

int map_goto(int state, int nonterminal) {
  int low = goto_index[nonterminal];
  int high = goto_index[nonterminal + 1] - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int s = goto_from_state[middle];
    if (s == state) return middle;
    if (s < state)
      low = middle + 1;
    else
      high = middle - 1;
  }
  internal_error("map_goto");
}

void compute_lalr_lookaheads() {
  lookahead_work storage;
  work = &storage;
  token_set_words = set_words(token_count);
  build_state_tables();
  find_longest_rhs();
  init_lookahead_rows();
  build_goto_map();
  init_goto_follows();
  build_includes_and_lookbacks();
  compute_follows();
  union_lookaheads();
  work = nullptr;
}
