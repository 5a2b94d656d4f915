// LR(0) state construction: states numbered breadth first, kernels found
// again through a hash of their item sums, and the accepting states.
#include <algorithm>

#include "automaton/closure.h"
#include "automaton/states.h"
#include "grammar/grammar.h"
#include "support/diagnostics.h"

std::deque<state_core> state_list;
std::list<shift_list> shift_lists;
std::list<reduction_list> reduction_lists;
int state_count;
int accepting_state;

namespace {

constexpr int state_hash_size = 1009;
constexpr int none = -1;

// Work storage of the construction, released before the accepting states
// are added.
struct work_storage {
  // One slice per symbol, as long as the symbol's occurrences in the rules.
  std::vector<int32_t> kernel_pool;
  std::vector<int32_t> kernel_start;  // per symbol
  std::vector<int32_t> kernel_fill;   // per symbol: end of its kernel so far, or none
  std::vector<int32_t> transition_symbols;
  std::vector<int32_t> successor_states;
  int transition_count = 0;
  std::vector<int32_t> reductions;
  std::vector<int32_t> bucket_head;  // state_hash_size heads at first
  std::vector<int32_t> bucket_next;  // per state
  int hashed_states = 0;
};

work_storage *work;

void allocate_work_storage(work_storage &w) {
  std::vector<int32_t> occurrences(std::size_t(symbol_count), 0);
  for (int i = 0; rule_items[i] != 0; ++i)
    if (rule_items[i] > 0) ++occurrences[rule_items[i]];
  w.kernel_start.assign(std::size_t(symbol_count), 0);
  int32_t total = 0;
  for (int x = 0; x < symbol_count; ++x) {
    w.kernel_start[x] = total;
    total += occurrences[x];
  }
  w.kernel_pool.assign(std::size_t(total > 0 ? total : 1), 0);
  w.kernel_fill.assign(std::size_t(symbol_count), none);
  w.transition_symbols.assign(std::size_t(symbol_count), 0);
  w.successor_states.assign(std::size_t(symbol_count), 0);
  w.reductions.assign(std::size_t(rule_count) + 1, 0);
  w.bucket_head.assign(state_hash_size, none);
  w.bucket_next.clear();
}

state_core &create_state(int symbol) {
  if (state_count >= count_limit) too_many("states", state_count + 1LL);
  const int32_t *kernel = work->kernel_pool.data() + work->kernel_start[symbol];
  const int32_t *kernel_end = work->kernel_pool.data() + work->kernel_fill[symbol];
  state_core &state = state_list.emplace_back();
  state.number = int32_t(state_count);
  state.entry_symbol = int32_t(symbol);
  state.kernel.assign(kernel, kernel_end);
  work->bucket_next.push_back(none);
  ++state_count;
  return state;
}

uint32_t kernel_sum(const int32_t *kernel, std::size_t n) {
  uint32_t sum = 0;
  for (std::size_t k = 0; k < n; ++k) sum += uint32_t(kernel[k]);
  return sum;
}

// Twice as many buckets (and one) once there are twice as many hashed
// states as buckets, so that a chain stays a few states long however many
// states a grammar has. Each state goes to the end of its new chain, in
// the order of the state numbers; a kernel is in the table once, so the
// order within a chain changes nothing that is found.
void grow_state_hash() {
  work_storage &w = *work;
  w.bucket_head.assign(w.bucket_head.size() * 2 + 1, none);
  std::vector<int32_t> chain_end(w.bucket_head.size(), none);
  for (std::size_t k = 1; k < state_list.size(); ++k) {
    const state_core &state = state_list[k];
    const std::size_t key = kernel_sum(state.kernel.data(), state.kernel.size()) % w.bucket_head.size();
    w.bucket_next[k] = none;
    if (chain_end[key] == none)
      w.bucket_head[key] = int32_t(k);
    else
      w.bucket_next[std::size_t(chain_end[key])] = int32_t(k);
    chain_end[key] = int32_t(k);
  }
}

int find_state(int symbol) {
  const int32_t *kernel = work->kernel_pool.data() + work->kernel_start[symbol];
  const std::size_t n = std::size_t(work->kernel_fill[symbol] - work->kernel_start[symbol]);
  const int key = int(kernel_sum(kernel, n) % work->bucket_head.size());

  int32_t last = none;
  for (int32_t k = work->bucket_head[key]; k != none; k = work->bucket_next[std::size_t(k)]) {
    const state_core &candidate = state_list[std::size_t(k)];
    if (candidate.kernel.size() == n && std::equal(kernel, kernel + n, candidate.kernel.begin()))
      return candidate.number;
    last = k;
  }
  const int number = create_state(symbol).number;
  if (last == none)
    work->bucket_head[key] = number;
  else
    work->bucket_next[std::size_t(last)] = number;
  if (++work->hashed_states > 2 * int(work->bucket_head.size())) grow_state_hash();
  return number;
}

void record_reductions(const state_core &state) {
  int count = 0;
  for (int k = 0; k < closure_length; ++k) {
    int x = rule_items[closure_items[k]];
    if (x < 0) work->reductions[count++] = int32_t(-x);
  }
  if (count == 0) return;
  reduction_list &record = reduction_lists.emplace_back();
  record.state = state.number;
  record.rules.assign(work->reductions.begin(), work->reductions.begin() + count);
}

void collect_kernels() {
  work->transition_count = 0;
  for (int k = 0; k < closure_length; ++k) {
    int item = closure_items[k];
    int x = rule_items[item];
    if (x <= 0) continue;
    int32_t &fill = work->kernel_fill[x];
    if (fill == none) {
      work->transition_symbols[work->transition_count++] = int32_t(x);
      fill = work->kernel_start[x];
    }
    work->kernel_pool[std::size_t(fill++)] = int32_t(item + 1);
  }
}

void add_successors() {
  int32_t *symbols = work->transition_symbols.data();
  std::sort(symbols, symbols + work->transition_count);
  for (int j = 0; j < work->transition_count; ++j)
    work->successor_states[j] = int32_t(find_state(symbols[j]));
  // Only the collected symbols have a kernel in progress: clearing just
  // those keeps the per-state cost independent of the number of symbols.
  for (int j = 0; j < work->transition_count; ++j) work->kernel_fill[symbols[j]] = none;
}

void record_shifts(const state_core &state) {
  shift_list &record = shift_lists.emplace_back();
  record.state = state.number;
  record.targets.assign(work->successor_states.begin(),
                        work->successor_states.begin() + work->transition_count);
}

state_core &append_state(int symbol) {
  state_core &state = state_list.emplace_back();
  state.number = int32_t(state_count);
  state.entry_symbol = int32_t(symbol);
  ++state_count;
  return state;
}

// A new start-goto state with an empty kernel, leading to the state that
// step 4 of add_accepting_states creates next.
void add_start_goto() {
  const int g = state_count;
  append_state(start_symbol);
  shift_lists.push_back({int32_t(g), {int32_t(g + 1)}});
}

bool entered_from_other_states(int g) {
  for (const shift_list &record : shift_lists) {
    if (record.state == 0) continue;
    if (std::find(record.targets.begin(), record.targets.end(), g) != record.targets.end())
      return true;
  }
  return false;
}

// The start-goto state G is shared with other states' gotos on the start
// symbol: an end-of-input transition in G would be taken after those too.
// State 0's goto gets a copy of G of its own instead, which alone carries
// the end-of-input transition.
void split_start_goto(shift_list &state0, int g) {
  const int copy = state_count;
  state_core &original = state_list[std::size_t(g)];
  state_core &twin = append_state(start_symbol);
  twin.kernel = original.kernel;

  shift_list twin_shifts{int32_t(copy), {int32_t(copy + 1)}};
  for (const shift_list &record : shift_lists)
    if (record.state == g) {
      twin_shifts.targets.insert(twin_shifts.targets.end(), record.targets.begin(),
                                 record.targets.end());
      break;
    }
  for (const reduction_list &record : reduction_lists)
    if (record.state == g) {
      reduction_lists.push_back({int32_t(copy), record.rules});
      break;
    }
  state0.targets[std::size_t(g - 1)] = int32_t(copy);
  shift_lists.push_back(std::move(twin_shifts));
}

// Gives the start-goto state G an end-of-input transition to a new state A,
// which leads on end of input to accepting_state = A + 1.
void add_accepting_states() {
  int added = 2;
  bool split = false;
  shift_list *state0 = shift_lists.empty() || shift_lists.front().state != 0
                           ? nullptr : &shift_lists.front();
  int s = 0;
  if (state0) {
    const int k = int(state0->targets.size());
    s = 1;
    while (s < k && state_list[std::size_t(s)].entry_symbol < start_symbol) ++s;
    if (state_list[std::size_t(s)].entry_symbol == start_symbol)
      split = entered_from_other_states(s);
  }
  if (!state0 || state_list[std::size_t(s)].entry_symbol != start_symbol || split) ++added;
  // Every state number must stay within what the tables index.
  if (state_count - 1LL + added > count_limit) too_many("states", state_count + (long long)added);

  if (!state0) {
    shift_list record{0, {int32_t(state_count)}};
    if (shift_lists.empty())
      shift_lists.push_back(std::move(record));
    else
      shift_lists.push_front(std::move(record));
    add_start_goto();
  } else if (state_list[std::size_t(s)].entry_symbol == start_symbol) {
    if (split) {
      split_start_goto(*state0, s);
    } else {
      auto it = shift_lists.begin();
      while (it != shift_lists.end() && it->state < s) ++it;
      if (it != shift_lists.end() && it->state == s)
        it->targets.insert(it->targets.begin(), int32_t(state_count));
      else
        shift_lists.insert(it, {int32_t(s), {int32_t(state_count)}});
    }
  } else {
    state0->targets.insert(state0->targets.begin() + s, int32_t(state_count));
    add_start_goto();
  }

  const int a = state_count;
  append_state(0);
  shift_lists.push_back({int32_t(a), {int32_t(a + 1)}});
  accepting_state = a + 1;
  append_state(0);
}

}  // namespace

void build_lr0_states() {
  state_list.clear();
  shift_lists.clear();
  reduction_lists.clear();
  state_count = 0;
  accepting_state = 0;

  work_storage storage;
  work = &storage;
  allocate_work_storage(storage);
  init_item_closure(item_count);

  state_list.emplace_back();  // state 0: empty kernel, not hashed
  storage.bucket_next.push_back(none);
  state_count = 1;

  for (std::size_t e = 0; e < std::size_t(state_count); ++e) {
    const state_core &state = state_list[e];
    item_closure(state.kernel.data(), int(state.kernel.size()));
    record_reductions(state);
    collect_kernels();
    add_successors();
    if (storage.transition_count > 0) record_shifts(state);
  }

  free_item_closure();
  work = nullptr;
  storage = work_storage();
  add_accepting_states();
}
