// The action and goto tables: default reductions and default gotos, the
// remaining entries as vectors, and their first-fit packing into one pair
// of arrays (yytable values, yycheck keys).
#include "writer/compress.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

#include "automaton/states.h"
#include "grammar/grammar.h"
#include "lalr/conflict.h"
#include "lalr/lookahead.h"
#include "support/diagnostics.h"
#include "support/settings.h"
#include "support/text_buffer.h"
#include "writer/direct.h"
#include "writer/lac_reductions.h"
#include "writer/records.h"
#include "writer/table_types.h"

int vector_count;
std::vector<std::vector<int32_t>> vector_keys;
std::vector<std::vector<int32_t>> vector_values;
std::vector<int32_t> vector_size;
std::vector<int32_t> vector_span;
std::vector<int32_t> action_buffer;
std::vector<int32_t> packing_order;
int packed_vector_count;
std::vector<int32_t> vector_offset;
std::vector<int32_t> packed_values;
std::vector<int32_t> packed_keys;
int first_free_cell;
int last_used_cell;

namespace {

std::vector<int32_t> goto_target_tally;
std::vector<int32_t> offsets_taken;

// The tokens whose entry of action_buffer build_action_row made non-zero,
// each once (entries set to 0 again stay listed), so that neither clearing
// the row nor collecting its vector walks every token: a row costs what it
// holds, not the number of tokens.
std::vector<int32_t> row_tokens;
// A bit per token, all clear between rows: a row with many entries is
// collected in ascending order through it (a walk of every token's word)
// and one with few by sorting its tokens, whichever costs less.
std::vector<uint64_t> row_token_bits;
// The entries of the vector being recorded, reused from vector to vector.
std::vector<int32_t> entry_keys, entry_values;

// The used cells of packed_values (non-zero values) as a bit set, 64 cells
// a word, mirroring packed_values exactly; as long as the table, with a
// spare word beyond it.
std::vector<uint64_t> cell_used;
// Cells the table holds now (a multiple of 64); every cell from there on
// is free.
int cell_capacity;

// Per position of packing_order: the nearest earlier position holding an
// identical vector, -1 for none (filled by find_identical_vectors).
std::vector<int> identical_position;

// The offsets given so far, bit offset + offset_base, so that the "offset
// must be new" test costs one look-up. An offset is at least minus the
// largest key, so offset_base (the largest key + 1) keeps every index
// positive.
std::vector<uint64_t> offset_bits;
int offset_base;

// 64 bits of a bit set from bit `first` on (bit j of the result is bit
// first + j); the set holds a spare word beyond its last full one.
uint64_t bits_from(const std::vector<uint64_t> &set, int first) {
  int word = first >> 6;
  int shift = first & 63;
  uint64_t low = set[word] >> shift;
  return shift ? low | set[word + 1] << (64 - shift) : low;
}

// Room in the table (and in the offset bits) for cells below `cells`, and
// for 64 cells beyond, which the word-wise search reads; the table at
// least doubles each time, so growing costs linear time in all.
void reserve_cells(int64_t cells) {
  int64_t wanted = cells + 128;
  if (wanted <= cell_capacity) return;
  int64_t capacity = std::max<int64_t>(wanted, 2 * int64_t(cell_capacity));
  capacity = (capacity + 63) / 64 * 64;
  if (capacity > count_limit) too_many("table cells", cells);
  cell_capacity = int(capacity);
  packed_keys.resize(std::size_t(capacity), -1);
  packed_values.resize(std::size_t(capacity), 0);
  cell_used.resize(std::size_t(capacity / 64 + 1), 0);
  offset_bits.resize(std::size_t((capacity + offset_base) / 64 + 2), 0);
}

// The first free cell at or above `cell`; the table always has one.
int next_free_cell(int cell) {
  reserve_cells(cell);
  int word = cell >> 6;
  uint64_t free_bits = ~cell_used[word] & (~uint64_t(0) << (cell & 63));
  while (free_bits == 0) free_bits = ~cell_used[++word];
  return word * 64 + std::countr_zero(free_bits);
}

void set_row_entry(int token, int32_t value) {
  if (action_buffer[token] == 0) row_tokens.push_back(int32_t(token));
  action_buffer[token] = value;
}

template <class T>
void release(std::vector<T> &table) {
  std::vector<T>().swap(table);
}

void make_vector(int vector, const std::vector<int32_t> &keys, const std::vector<int32_t> &values) {
  vector_keys[vector] = keys;
  vector_values[vector] = values;
  vector_size[vector] = int32_t(keys.size());
  vector_span[vector] = int32_t(keys.back() - keys.front() + 1);
}

// Every structure of the automaton and the lookaheads that only the state
// vectors needed.
void release_state_structures() {
  release(state_shifts);
  release(state_reductions);
  shift_lists.clear();
  reduction_lists.clear();
  release(lookahead_index);
  release(lookahead_rule);
  lookahead_sets.release();
  release(state_symbol);
}

void release_goto_structures() {
  release(goto_index);
  release(goto_from_state);
  release(goto_to_state);
}

}  // namespace

void allocate_vectors(int count) {
  vector_count = count;
  vector_keys.assign(count, {});
  vector_values.assign(count, {});
  vector_size.assign(count, 0);
  vector_span.assign(count, 0);
  goto_target_tally.assign(state_count, 0);
}

int build_action_row(int state) {
  const int32_t YYFLAG = int32_t(table_flag());
  for (int32_t token : row_tokens)
    if (token < int(action_buffer.size())) action_buffer[token] = 0;
  row_tokens.clear();
  int default_rule = 0;
  bool no_default = false;
  const reduction_list *reductions = state_reductions[state];
  const shift_list *shifts = state_shifts[state];
  int first_row = lookahead_index[state];
  int end_row = lookahead_index[state + 1];
  bool reduces = reductions && !reductions->rules.empty();

  // Rows from the last to the first, so that a token of several rows ends
  // with the earliest (lowest-numbered) rule.
  if (reduces) {
    int words = set_words(token_count);
    for (int row = end_row - 1; row >= first_row; --row) {
      const bit_word *lookaheads = lookahead_sets.row(row);
      int32_t value = int32_t(-lookahead_rule[row]);
      for (int w = 0; w < words; ++w)
        for (bit_word bits = lookaheads[w]; bits; bits &= bits - 1) {
          int token = w * W + std::countr_zero(bits);
          if (token < token_count) set_row_entry(token, value);
        }
    }
  }

  // Shifts win over reductions on the same token.
  if (shifts) {
    for (int32_t target : shifts->targets) {
      if (target == 0) continue;
      int symbol = state_symbol[target];
      if (symbol >= token_count) break;
      set_row_entry(symbol, target);
      if (symbol == error_symbol_number) no_default = true;
    }
  }

  if (state < int(error_actions.size()))
    for (int32_t token : error_actions[state]) set_row_entry(token, YYFLAG);

  if (reduces && !no_default) {
    if (state_is_consistent[state]) {
      default_rule = reductions->rules.front();
    } else {
      int best_count = 0;
      for (int row = first_row; row < end_row; ++row) {
        int rule = lookahead_rule[row];
        int count = 0;
        for (int32_t token : row_tokens) count += action_buffer[token] == int32_t(-rule);
        if (count > best_count) {
          best_count = count;
          default_rule = rule;
        }
      }
      if (default_rule)
        for (int32_t token : row_tokens)
          if (action_buffer[token] == int32_t(-default_rule)) action_buffer[token] = 0;
    }
  }

  // Without a default every missing entry is an error already.
  if (default_rule == 0)
    for (int32_t token : row_tokens)
      if (action_buffer[token] == YYFLAG) action_buffer[token] = 0;

  // With lookahead correction the tokens whose default reduction needs no
  // check get the default's entry, so that the parser finds them in the
  // row (a state that reads no lookahead has none of them).
  if (lac_flag && default_rule && state < int(lac_safety.default_tokens.size()))
    for (int32_t token : lac_safety.default_tokens[state]) {
      if (action_buffer[token] != 0) internal_error("build_action_row");
      set_row_entry(token, int32_t(-default_rule));
    }
  return default_rule;
}

void record_state_vector(int state) {
  entry_keys.clear();
  entry_values.clear();
  // A token is listed once: it is listed when its entry turns non-zero,
  // and no entry turns non-zero again once one has been set back to 0.
  const std::size_t words = std::size_t(set_words(int(action_buffer.size())));
  if (words <= 4 * row_tokens.size()) {
    if (row_token_bits.size() != words) row_token_bits.assign(words, 0);
    for (int32_t token : row_tokens) row_token_bits[std::size_t(token) >> 6] |= uint64_t(1) << (token & 63);
    for (std::size_t word = 0; word < words; ++word) {
      for (uint64_t bits = row_token_bits[word]; bits; bits &= bits - 1) {
        int token = int(word * 64) + std::countr_zero(bits);
        if (action_buffer[token] == 0) continue;
        entry_keys.push_back(int32_t(token));
        entry_values.push_back(action_buffer[token]);
      }
      row_token_bits[word] = 0;
    }
  } else {
    std::sort(row_tokens.begin(), row_tokens.end());
    for (int32_t token : row_tokens) {
      if (action_buffer[token] == 0) continue;
      entry_keys.push_back(token);
      entry_values.push_back(action_buffer[token]);
    }
  }
  if (!entry_keys.empty()) make_vector(state, entry_keys, entry_values);
}

int choose_default_goto(int nonterminal) {
  int first = goto_index[nonterminal];
  int end = goto_index[nonterminal + 1];
  if (first == end) return -1;
  for (int g = first; g < end; ++g) ++goto_target_tally[goto_to_state[g]];
  int best_state = -1;
  int best_count = 0;
  for (int g = first; g < end; ++g) {
    int target = goto_to_state[g];
    int count = goto_target_tally[target];
    if (count > best_count || (count == best_count && target < best_state)) {
      best_count = count;
      best_state = target;
    }
  }
  for (int g = first; g < end; ++g) goto_target_tally[goto_to_state[g]] = 0;
  return best_state;
}

void record_goto_vector(int nonterminal, int default_state) {
  entry_keys.clear();
  entry_values.clear();
  for (int g = goto_index[nonterminal]; g < goto_index[nonterminal + 1]; ++g) {
    if (goto_to_state[g] == default_state) continue;
    entry_keys.push_back(goto_from_state[g]);
    entry_values.push_back(goto_to_state[g]);
  }
  if (!entry_keys.empty())
    make_vector(state_count + nonterminal - token_count, entry_keys, entry_values);
}

void sort_vectors() {
  packing_order.clear();
  for (int vector = 0; vector < vector_count; ++vector)
    if (vector_size[vector] > 0) packing_order.push_back(int32_t(vector));
  // The vector number settles ties, so no two entries compare equal and
  // an in-place sort gives the one order there is.
  std::sort(packing_order.begin(), packing_order.end(), [](int32_t a, int32_t b) {
    if (vector_span[a] != vector_span[b]) return vector_span[a] > vector_span[b];
    if (vector_size[a] != vector_size[b]) return vector_size[a] > vector_size[b];
    return a < b;
  });
  packed_vector_count = int(packing_order.size());
}

namespace {

uint64_t vector_hash(int vector) {
  uint64_t hash = 0x9e3779b97f4a7c15u;
  const std::vector<int32_t> &keys = vector_keys[vector];
  const std::vector<int32_t> &values = vector_values[vector];
  for (std::size_t k = 0; k < keys.size(); ++k) {
    uint64_t entry = uint64_t(uint32_t(keys[k])) << 32 | uint32_t(values[k]);
    hash = (hash ^ entry) * 0x100000001b3u;
    hash ^= hash >> 29;
  }
  return hash;
}

bool vectors_equal(int a, int b) {
  return vector_keys[a] == vector_keys[b] && vector_values[a] == vector_values[b];
}

}  // namespace

// Identical vectors are equal in span and size, so they lie in one run of
// packing_order; the nearest earlier one is the latest position entered
// under the vector's hash whose keys and values are equal.
void find_identical_vectors() {
  identical_position.assign(packed_vector_count, -1);
  std::unordered_map<uint64_t, int> latest_position;
  latest_position.reserve(std::size_t(packed_vector_count) * 2);
  std::vector<int> earlier_same_hash(packed_vector_count, -1);
  for (int position = 0; position < packed_vector_count; ++position) {
    int vector = packing_order[position];
    auto [slot, inserted] = latest_position.try_emplace(vector_hash(vector), position);
    if (inserted) continue;
    for (int j = slot->second; j != -1; j = earlier_same_hash[j])
      if (vectors_equal(packing_order[j], vector)) {
        identical_position[position] = j;
        break;
      }
    earlier_same_hash[position] = slot->second;
    slot->second = position;
  }
}

int find_identical_vector(int position) {
  int vector = packing_order[position];
  if (vector >= state_count) return -1;
  int j = identical_position[position];
  return j == -1 ? -1 : packing_order[j];
}

namespace {

// The shape of a vector: its keys less its first key. The cells where a
// shape fits only become fewer as vectors are placed (cells are never
// freed), so the lowest cell at which a shape's first entry fitted (the
// cells only: the offset may still have been taken) bounds the search of
// every later vector of that shape from below. Generated and real grammars
// repeat their shapes by the thousand, and without the bound each of them
// would walk the same crowded stretch of the table again.
struct shape_bound {
  int vector;  // a vector of the shape, to tell shapes of one hash apart
  int cell;    // the lowest cell its first entry fitted at
};
std::unordered_map<uint64_t, shape_bound> shape_bounds;

// The same for vectors of equal keys, by offset: a vector of the keys of
// one placed before fits at no offset below the one that vector got, nor
// at that one, which is taken.
struct keys_bound {
  int vector;
  int offset;
};
std::unordered_map<uint64_t, keys_bound> keys_bounds;
constexpr int bounded_search_from = 4096;

uint64_t keys_hash(const std::vector<int32_t> &keys) {
  uint64_t hash = 0x84222325cbf29ce4u;
  for (int32_t key : keys) hash = (hash ^ uint64_t(uint32_t(key))) * 0x100000001b3u;
  return hash;
}

uint64_t shape_hash(const std::vector<int32_t> &keys) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (int32_t key : keys) hash = (hash ^ uint64_t(uint32_t(key - keys.front()))) * 0x100000001b3u;
  return hash;
}

bool same_shape(const std::vector<int32_t> &a, const std::vector<int32_t> &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k] - a.front() != b[k] - b.front()) return false;
  return true;
}

}  // namespace

int pack_vector(int position) {
  int vector = packing_order[position];
  const std::vector<int32_t> &keys = vector_keys[vector];
  const std::vector<int32_t> &values = vector_values[vector];
  if (keys.empty()) internal_error("pack_vector");
  const int first_key = keys.front();
  const int last_key = keys.back();
  const int size = int(keys.size());

  int start_cell = next_free_cell(first_free_cell);
  // The bounds pay for themselves from some thousands of vectors on;
  // below, the plain search is cheaper than keeping them.
  shape_bound *bound = nullptr;
  keys_bound *same_keys = nullptr;
  int shape_start = start_cell;
  if (packed_vector_count >= bounded_search_from) {
    auto [shape_slot, new_shape] =
        shape_bounds.try_emplace(shape_hash(keys), shape_bound{vector, start_cell});
    bound = &shape_slot->second;
    if (!new_shape && same_shape(vector_keys[bound->vector], keys))
      start_cell = std::max(start_cell, bound->cell);
    // A search that begins above the shape's bound learns nothing of the
    // cells below where it begins, and leaves the bound as it is.
    shape_start = start_cell;
    auto [keys_slot, new_keys] = keys_bounds.try_emplace(keys_hash(keys), keys_bound{vector, 0});
    same_keys = &keys_slot->second;
    if (!new_keys && vector_keys[same_keys->vector] == keys)
      start_cell = std::max(start_cell, same_keys->offset + 1 + first_key);
  }

  // First fit from there on, 64 consecutive offsets at a time: one word
  // per entry (bit j: offset + j collides on that entry's cell), then the
  // word of offsets already given. The table ends nowhere: past its last
  // used cell every offset fits, so the search ends there at the latest.
  int offset = start_cell - first_key;
  int fitting_cell = -1;
  for (;; offset += 64) {
    if (int64_t(offset) + last_key + 128 >= cell_capacity) reserve_cells(int64_t(offset) + last_key + 1);
    uint64_t blocked = 0;
    for (int k = 0; k < size && blocked != ~uint64_t(0); ++k)
      blocked |= bits_from(cell_used, offset + keys[k]);
    if (blocked == ~uint64_t(0)) continue;
    if (fitting_cell < 0) fitting_cell = offset + std::countr_zero(~blocked) + first_key;
    blocked |= bits_from(offset_bits, offset + offset_base);
    if (blocked != ~uint64_t(0)) {
      offset += std::countr_zero(~blocked);
      break;
    }
  }
  if (bound && start_cell == shape_start) *bound = shape_bound{vector, fitting_cell};
  if (same_keys) *same_keys = keys_bound{vector, offset};

  for (int k = 0; k < size; ++k) {
    int cell = offset + keys[k];
    packed_values[cell] = values[k];
    packed_keys[cell] = keys[k];
    if (values[k] != 0) cell_used[cell >> 6] |= uint64_t(1) << (cell & 63);
  }
  first_free_cell = next_free_cell(first_free_cell);
  last_used_cell = std::max(last_used_cell, offset + last_key);
  return offset;
}

void place_vectors() {
  vector_offset.assign(vector_count, int32_t(table_flag()));
  // An offset is at least minus the largest key of its vector (a token for
  // a state's vector, a state for a nonterminal's).
  offset_base = 1;
  for (int position = 0; position < packed_vector_count; ++position)
    offset_base = std::max(offset_base, vector_keys[packing_order[position]].back() + 1);
  packed_keys.clear();
  packed_values.clear();
  cell_used.assign(1, 0);
  offset_bits.assign(std::size_t(offset_base / 64 + 2), 0);
  cell_capacity = 0;
  reserve_cells(32700);
  first_free_cell = 0;
  last_used_cell = 0;
  offsets_taken.assign(packed_vector_count, 0);
  shape_bounds.clear();
  keys_bounds.clear();
  find_identical_vectors();

  for (int position = 0; position < packed_vector_count; ++position) {
    int identical = find_identical_vector(position);
    int offset = identical != -1 ? vector_offset[identical] : pack_vector(position);
    offsets_taken[position] = int32_t(offset);
    int bit = offset + offset_base;
    offset_bits[std::size_t(bit >> 6)] |= uint64_t(1) << (bit & 63);
    vector_offset[packing_order[position]] = int32_t(offset);
  }

  release(vector_keys);
  release(vector_values);
  release(vector_size);
  release(vector_span);
  release(offsets_taken);
  release(packing_order);
  release(cell_used);
  release(offset_bits);
  release(identical_position);
  std::unordered_map<uint64_t, shape_bound>().swap(shape_bounds);
  std::unordered_map<uint64_t, keys_bound>().swap(keys_bounds);
}

void write_compressed_tables(text_buffer &out) {
  allocate_vectors(state_count + nonterminal_count);

  action_buffer.assign(token_count, 0);
  row_tokens.clear();
  std::vector<int32_t> default_rules(state_count);
  for (int state = 0; state < state_count; ++state) {
    default_rules[state] = int32_t(build_action_row(state));
    record_state_vector(state);
  }
  write_sized_table(out, "short", "yydefact", state_count - 1, 4, 4,
                     [&](int k) { return int(default_rules[k]); });
  release(action_buffer);
  release(row_tokens);
  release(row_token_bits);
  release_state_structures();

  std::vector<int32_t> default_gotos(nonterminal_count);
  for (int nonterminal = token_count; nonterminal < symbol_count; ++nonterminal) {
    int target = choose_default_goto(nonterminal);
    default_gotos[nonterminal - token_count] = int32_t(target);
    record_goto_vector(nonterminal, target);
  }
  write_sized_table(out, "short", "yydefgoto", nonterminal_count - 1, 6, 6,
                     [&](int k) { return int(default_gotos[k]); });
  release(goto_target_tally);
  release(entry_keys);
  release(entry_values);
  if (writes_direct_machine()) keep_direct_gotos();
  release_goto_structures();

  sort_vectors();
  place_vectors();

  write_sized_table(out, "short", "yypact", state_count - 1, 6, 6,
                     [](int k) { return int(vector_offset[k]); });
  write_sized_table(out, "short", "yypgoto", nonterminal_count - 1, 6, 6,
                     [](int k) { return int(vector_offset[state_count + k]); });
  if (!semantic_parser) {
    for (int k = 0; k < state_count; ++k) add_record(records.states, vector_offset[k], default_rules[k]);
    for (int k = 0; k < nonterminal_count; ++k)
      add_record(records.gotos, vector_offset[state_count + k], default_gotos[k]);
    for (int k = 0; k <= last_used_cell; ++k) add_record(records.cells, packed_keys[k], packed_values[k]);
  }
  release(vector_offset);

  out.text("\n\n#define\tYYLAST\t\t");
  out.number(last_used_cell, 0);
  out.text("\n\n");
  write_sized_table(out, "short", "yytable", last_used_cell, 4, 4,
                     [](int k) { return int(packed_values[k]); });
  release(packed_values);
  write_sized_table(out, "short", "yycheck", last_used_cell, 4, 4,
                     [](int k) { return int(packed_keys[k]); });
  release(packed_keys);
}
