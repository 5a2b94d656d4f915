// The action and goto tables: default reductions and default gotos, the
// remaining entries as vectors, and their first-fit packing into one pair
// of arrays (yytable values, yycheck keys).
#include "writer/compress.h"

#include <algorithm>

#include "automaton/states.h"
#include "driver/diagnostics.h"
#include "lalr/conflict.h"
#include "lalr/lookahead.h"
#include "reader/grammar.h"
#include "writer/layout.h"

int vector_count;
std::vector<std::vector<int16_t>> vector_keys;
std::vector<std::vector<int16_t>> vector_values;
std::vector<int16_t> vector_size;
std::vector<int16_t> vector_span;
std::vector<int16_t> action_buffer;
std::vector<int16_t> packing_order;
int packed_vector_count;
std::vector<int16_t> vector_offset;
std::vector<int16_t> packed_values;
std::vector<int16_t> packed_keys;
int first_free_cell;
int last_used_cell;

namespace {

constexpr int16_t YYFLAG = -32767;

std::vector<int16_t> goto_target_tally;
std::vector<int16_t> offsets_taken;
// Offsets already given, indexed by offset + 32768, so that the "offset
// must be new" test costs one look-up instead of a walk of offsets_taken.
std::vector<uint8_t> offset_in_use;

template <class T>
void release(std::vector<T> &table) {
  std::vector<T>().swap(table);
}

void make_vector(int vector, const std::vector<int16_t> &keys, const std::vector<int16_t> &values) {
  vector_keys[vector] = keys;
  vector_values[vector] = values;
  vector_size[vector] = int16_t(keys.size());
  vector_span[vector] = int16_t(keys.back() - keys.front() + 1);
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
  std::fill(action_buffer.begin(), action_buffer.end(), int16_t(0));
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
    for (int row = end_row - 1; row >= first_row; --row) {
      const bit_word *lookaheads = lookahead_sets.row(row);
      for (int token = 0; token < token_count; ++token)
        if (test_member(lookaheads, token)) action_buffer[token] = int16_t(-lookahead_rule[row]);
    }
  }

  // Shifts win over reductions on the same token.
  if (shifts) {
    for (int16_t target : shifts->targets) {
      if (target == 0) continue;
      int symbol = state_symbol[target];
      if (symbol >= token_count) break;
      action_buffer[symbol] = target;
      if (symbol == error_symbol_number) no_default = true;
    }
  }

  if (state < int(error_actions.size()))
    for (int16_t token : error_actions[state]) action_buffer[token] = YYFLAG;

  if (reduces && !no_default) {
    if (state_is_consistent[state]) {
      default_rule = reductions->rules.front();
    } else {
      int best_count = 0;
      for (int row = first_row; row < end_row; ++row) {
        int rule = lookahead_rule[row];
        int count = int(std::count(action_buffer.begin(), action_buffer.end(), int16_t(-rule)));
        if (count > best_count) {
          best_count = count;
          default_rule = rule;
        }
      }
      if (default_rule)
        std::replace(action_buffer.begin(), action_buffer.end(), int16_t(-default_rule),
                     int16_t(0));
    }
  }

  // Without a default every missing entry is an error already.
  if (default_rule == 0) std::replace(action_buffer.begin(), action_buffer.end(), YYFLAG, int16_t(0));
  return default_rule;
}

void record_state_vector(int state) {
  std::vector<int16_t> keys, values;
  for (int token = 0; token < int(action_buffer.size()); ++token) {
    if (action_buffer[token] == 0) continue;
    keys.push_back(int16_t(token));
    values.push_back(action_buffer[token]);
  }
  if (!keys.empty()) make_vector(state, keys, values);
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
  std::vector<int16_t> keys, values;
  for (int g = goto_index[nonterminal]; g < goto_index[nonterminal + 1]; ++g) {
    if (goto_to_state[g] == default_state) continue;
    keys.push_back(goto_from_state[g]);
    values.push_back(goto_to_state[g]);
  }
  if (!keys.empty()) make_vector(state_count + nonterminal - token_count, keys, values);
}

void sort_vectors() {
  packing_order.clear();
  for (int vector = 0; vector < vector_count; ++vector)
    if (vector_size[vector] > 0) packing_order.push_back(int16_t(vector));
  // Stable, so vectors equal in span and size keep ascending numbers.
  std::stable_sort(packing_order.begin(), packing_order.end(), [](int16_t a, int16_t b) {
    if (vector_span[a] != vector_span[b]) return vector_span[a] > vector_span[b];
    return vector_size[a] > vector_size[b];
  });
  packed_vector_count = int(packing_order.size());
}

int find_identical_vector(int position) {
  int vector = packing_order[position];
  if (vector >= state_count) return -1;
  for (int j = position - 1; j >= 0; --j) {
    int other = packing_order[j];
    if (vector_span[other] != vector_span[vector] || vector_size[other] != vector_size[vector])
      return -1;
    if (vector_keys[other] == vector_keys[vector] && vector_values[other] == vector_values[vector])
      return other;
  }
  return -1;
}

int pack_vector(int position) {
  int vector = packing_order[position];
  const std::vector<int16_t> &keys = vector_keys[vector];
  const std::vector<int16_t> &values = vector_values[vector];
  if (keys.empty()) internal_error("pack_vector");

  for (int offset = first_free_cell - keys.front(); offset < packed_table_size; ++offset) {
    bool fits = true;
    for (int16_t key : keys) {
      int cell = offset + key;
      if (cell >= packed_table_size)
        fatal_format("maximum table size (%d) exceeded", packed_table_size);
      if (packed_values[cell] != 0) {
        fits = false;
        break;
      }
    }
    if (!fits || offset_in_use[offset + 32768]) continue;

    for (std::size_t k = 0; k < keys.size(); ++k) {
      packed_values[offset + keys[k]] = values[k];
      packed_keys[offset + keys[k]] = keys[k];
    }
    while (first_free_cell < packed_table_size - 1 && packed_values[first_free_cell] != 0)
      ++first_free_cell;
    last_used_cell = std::max(last_used_cell, offset + keys.back());
    return offset;
  }
  internal_error("pack_vector");
}

void place_vectors() {
  vector_offset.assign(vector_count, YYFLAG);
  packed_keys.assign(packed_table_size, -1);
  packed_values.assign(packed_table_size, 0);
  first_free_cell = 0;
  last_used_cell = 0;
  offsets_taken.assign(packed_vector_count, 0);
  offset_in_use.assign(65536, 0);

  for (int position = 0; position < packed_vector_count; ++position) {
    int identical = find_identical_vector(position);
    int offset = identical != -1 ? vector_offset[identical] : pack_vector(position);
    offsets_taken[position] = int16_t(offset);
    offset_in_use[offset + 32768] = 1;
    vector_offset[packing_order[position]] = int16_t(offset);
  }

  release(vector_keys);
  release(vector_values);
  release(vector_size);
  release(vector_span);
  release(offsets_taken);
  release(offset_in_use);
  release(packing_order);
}

void write_compressed_tables(text_buffer &out) {
  allocate_vectors(state_count + nonterminal_count);

  action_buffer.assign(token_count, 0);
  std::vector<int16_t> default_rules(state_count);
  for (int state = 0; state < state_count; ++state) {
    default_rules[state] = int16_t(build_action_row(state));
    record_state_vector(state);
  }
  write_number_table(out, "short", "yydefact", state_count - 1, 4, 4,
                     [&](int k) { return int(default_rules[k]); });
  release(action_buffer);
  release_state_structures();

  std::vector<int16_t> default_gotos(nonterminal_count);
  for (int nonterminal = token_count; nonterminal < symbol_count; ++nonterminal) {
    int target = choose_default_goto(nonterminal);
    default_gotos[nonterminal - token_count] = int16_t(target);
    record_goto_vector(nonterminal, target);
  }
  write_number_table(out, "short", "yydefgoto", nonterminal_count - 1, 6, 6,
                     [&](int k) { return int(default_gotos[k]); });
  release(goto_target_tally);
  release_goto_structures();

  sort_vectors();
  place_vectors();

  write_number_table(out, "short", "yypact", state_count - 1, 6, 6,
                     [](int k) { return int(vector_offset[k]); });
  write_number_table(out, "short", "yypgoto", nonterminal_count - 1, 6, 6,
                     [](int k) { return int(vector_offset[state_count + k]); });
  release(vector_offset);

  out.text("\n\n#define\tYYLAST\t\t");
  out.number(last_used_cell, 0);
  out.text("\n\n");
  write_number_table(out, "short", "yytable", last_used_cell, 4, 4,
                     [](int k) { return int(packed_values[k]); });
  release(packed_values);
  write_number_table(out, "short", "yycheck", last_used_cell, 4, 4,
                     [](int k) { return int(packed_keys[k]); });
  release(packed_keys);
}
