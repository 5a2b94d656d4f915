// Table compression on hand-built automata and vectors: action rows with
// their default reductions, default gotos, the packing order and the
// first-fit placement into yytable/yycheck.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "automaton/states.h"
#include "grammar/grammar.h"
#include "lalr/conflict.h"
#include "lalr/lookahead.h"
#include "writer/compress.h"

namespace {

constexpr int32_t FLAG = -32767;

void set_vector(int vector, std::vector<int32_t> keys, std::vector<int32_t> values) {
  vector_keys[vector] = keys;
  vector_values[vector] = values;
  vector_size[vector] = int32_t(keys.size());
  vector_span[vector] = int32_t(keys.back() - keys.front() + 1);
}

// Tokens 0..4 (1 is error), nonterminals 5..7, ten states:
//   0: shifts 3 -> 3, 4 -> 4, goto on 5 -> 5
//   1: rules 2 {0,3} and 3 {2,4}; shift 3 -> 6 takes token 3 from rule 2
//   2: rules 4 {0,2} and 5 {2,3,4}: token 2 in both rows
//   3: consistent, rule 7; %nonassoc error on token 2
//   4: shifts error -> 7; rule 8 {0}
//   5: %nonassoc error on token 3, no reduction
//   6..9: nothing
class ActionRows : public ::testing::Test {
 protected:
  std::vector<shift_list> shifts;
  std::vector<reduction_list> reductions;

  void SetUp() override {
    token_count = 5;
    nonterminal_count = 3;
    symbol_count = 8;
    error_symbol_number = 1;
    state_count = 10;
    state_symbol = {0, 0, 0, 3, 4, 5, 3, 1, 0, 0};
    shifts = {{0, {3, 4, 5}}, {1, {6}}, {4, {7}}};
    reductions = {{1, {2, 3}}, {2, {4, 5}}, {3, {7}}, {4, {8}}};
    state_shifts.assign(state_count, nullptr);
    state_shifts[0] = &shifts[0];
    state_shifts[1] = &shifts[1];
    state_shifts[4] = &shifts[2];
    state_reductions.assign(state_count, nullptr);
    state_reductions[1] = &reductions[0];
    state_reductions[2] = &reductions[1];
    state_reductions[3] = &reductions[2];
    state_reductions[4] = &reductions[3];
    state_is_consistent.assign(state_count, 0);
    state_is_consistent[3] = 1;
    lookahead_index = {0, 0, 2, 4, 4, 5, 5, 5, 5, 5, 5};
    lookahead_rule = {2, 3, 4, 5, 8};
    lookahead_sets = bit_matrix(5, token_count);
    const std::vector<std::vector<int>> rows = {{0, 3}, {2, 4}, {0, 2}, {2, 3, 4}, {0}};
    for (int row = 0; row < 5; ++row)
      for (int token : rows[row]) set_member(lookahead_sets.row(row), token);
    error_actions.assign(state_count, {});
    error_actions[3] = {2};
    error_actions[5] = {3};
    action_buffer.assign(token_count, 0);
  }

  // The records above die with the fixture: leave no pointer to them.
  void TearDown() override {
    state_shifts.clear();
    state_reductions.clear();
    error_actions.clear();
  }
};

TEST_F(ActionRows, DefaultsAndExplicitEntries) {
  struct expectation {
    int state;
    int default_rule;
    std::vector<int32_t> row;
  };
  const std::vector<expectation> cases = {
      {0, 0, {0, 0, 0, 3, 4}},        // gotos are not part of the row
      {1, 3, {-2, 0, 0, 6, 0}},       // the shift leaves rule 2 one token
      {2, 4, {0, 0, 0, -5, -5}},      // tie: the first row; token 2 is rule 4's
      {3, 7, {0, 0, FLAG, 0, 0}},     // explicit error kept beside a default
      {4, 0, {-8, 7, 0, 0, 0}},       // a state shifting error has no default
      {5, 0, {0, 0, 0, 0, 0}},        // explicit error dropped without one
      {6, 0, {0, 0, 0, 0, 0}},
  };
  for (const expectation &c : cases) {
    EXPECT_EQ(build_action_row(c.state), c.default_rule) << "state " << c.state;
    EXPECT_EQ(action_buffer, c.row) << "state " << c.state;
  }
}

TEST_F(ActionRows, StateVectorsHoldTheNonZeroEntries) {
  allocate_vectors(state_count + nonterminal_count);
  build_action_row(1);
  record_state_vector(1);
  EXPECT_EQ(vector_keys[1], (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(vector_values[1], (std::vector<int32_t>{-2, 6}));
  EXPECT_EQ(vector_size[1], 2);
  EXPECT_EQ(vector_span[1], 4);
  build_action_row(5);
  record_state_vector(5);
  EXPECT_EQ(vector_size[5], 0);
  EXPECT_TRUE(vector_keys[5].empty());
}

// Nonterminal 5: gotos 0->4, 1->7, 2->7; nonterminal 6: 0->7, 2->4, 3->4,
// 8->7 (a tie between 4 and 7); nonterminal 7: none.
TEST_F(ActionRows, DefaultGotos) {
  goto_index = {0, 0, 0, 0, 0, 0, 3, 7, 7};
  goto_from_state = {0, 1, 2, 0, 2, 3, 8};
  goto_to_state = {4, 7, 7, 7, 4, 4, 7};
  allocate_vectors(state_count + nonterminal_count);
  EXPECT_EQ(choose_default_goto(5), 7);
  EXPECT_EQ(choose_default_goto(6), 4);
  EXPECT_EQ(choose_default_goto(7), -1);
  record_goto_vector(5, 7);
  record_goto_vector(6, 4);
  record_goto_vector(7, -1);
  EXPECT_EQ(vector_keys[10], (std::vector<int32_t>{0}));
  EXPECT_EQ(vector_values[10], (std::vector<int32_t>{4}));
  EXPECT_EQ(vector_keys[11], (std::vector<int32_t>{0, 8}));
  EXPECT_EQ(vector_values[11], (std::vector<int32_t>{7, 7}));
  EXPECT_EQ(vector_span[11], 9);
  EXPECT_EQ(vector_size[12], 0);
}

TEST(PackingOrder, SpanThenSizeThenNumber) {
  state_count = 6;
  allocate_vectors(6);
  set_vector(0, {1}, {5});           // span 1, size 1
  set_vector(1, {0, 4}, {1, 2});     // span 5, size 2
  set_vector(2, {0, 2, 4}, {1, 2, 3});  // span 5, size 3
  set_vector(4, {3}, {9});           // span 1, size 1
  set_vector(5, {0, 4}, {7, 7});     // span 5, size 2
  sort_vectors();
  EXPECT_EQ(packing_order, (std::vector<int32_t>{2, 1, 5, 0, 4}));
  EXPECT_EQ(packed_vector_count, 5);
}

// Three state vectors (2 equal to 0) and two goto vectors (3 equal in
// content to state vector 1). Worked by hand:
//   v0 {0:5, 2:-1} at 0 (cells 0, 2); v2 shares offset 0;
//   v4 {0:7, 1:8}: 1 and 2 collide, offset 3 (cells 3, 4);
//   v1 {1:4}: offset 0 is taken, 1..3 collide, offset 4 (cell 5);
//   v3 {1:4}, a goto vector, looks for no twin: offset 5 (cell 6).
TEST(Placement, FirstFitSharedAndDistinctOffsets) {
  state_count = 3;
  allocate_vectors(5);
  set_vector(0, {0, 2}, {5, -1});
  set_vector(1, {1}, {4});
  set_vector(2, {0, 2}, {5, -1});
  set_vector(3, {1}, {4});
  set_vector(4, {0, 1}, {7, 8});
  sort_vectors();
  ASSERT_EQ(packing_order, (std::vector<int32_t>{0, 2, 4, 1, 3}));
  place_vectors();
  EXPECT_EQ(vector_offset, (std::vector<int32_t>{0, 4, 0, 5, 3}));
  EXPECT_EQ(last_used_cell, 6);
  EXPECT_EQ(first_free_cell, 1);
  EXPECT_EQ(std::vector<int32_t>(packed_values.begin(), packed_values.begin() + 8),
            (std::vector<int32_t>{5, 0, -1, 7, 8, 4, 4, 0}));
  EXPECT_EQ(std::vector<int32_t>(packed_keys.begin(), packed_keys.begin() + 8),
            (std::vector<int32_t>{0, -1, 2, 0, 1, 1, 1, -1}));
}

TEST(Placement, EmptyVectorsAndNegativeOffsets) {
  state_count = 3;
  allocate_vectors(3);
  set_vector(1, {5, 6}, {2, 3});
  sort_vectors();
  place_vectors();
  EXPECT_EQ(vector_offset, (std::vector<int32_t>{FLAG, -5, FLAG}));
  EXPECT_EQ(last_used_cell, 1);
  EXPECT_EQ(packed_values[0], 2);
  EXPECT_EQ(packed_keys[1], 6);
  EXPECT_EQ(first_free_cell, 2);
}

// The table has no end of its own: a vector reaching past 32700 cells,
// and one whose offset lies far beyond, are placed like any other.
TEST(Placement, PastThe16BitTable) {
  state_count = 1;
  allocate_vectors(2);
  set_vector(0, {0, 32700}, {1, 1});
  set_vector(1, {0, 100000}, {2, 3});
  sort_vectors();
  place_vectors();
  // Vector 1 spans more and goes first, at 0; vector 0 fits at 1.
  EXPECT_EQ(vector_offset, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(last_used_cell, 100000);
  EXPECT_EQ(packed_values[0], 2);
  EXPECT_EQ(packed_values[100000], 3);
  EXPECT_EQ(packed_keys[100000], 100000);
  EXPECT_EQ(packed_values[1], 1);
  EXPECT_EQ(packed_values[32701], 1);
  EXPECT_EQ(packed_keys[32701], 32700);
  EXPECT_EQ(first_free_cell, 2);
}

}  // namespace

// The placement against a plain first-fit search written straight from the
// rules (walk back for an identical vector; offsets from first_free_cell -
// first key upwards, entries in key order, a table without an end): the
// same offsets, cells and bounds on seeded random vector sets, dense and
// sparse, some of them wider than 32700 cells.
namespace reference {

struct placement {
  std::vector<int32_t> offsets, values, keys;
  int first_free = 0, last_used = 0;
};

placement place(const std::vector<std::vector<int32_t>> &keys,
                const std::vector<std::vector<int32_t>> &values,
                const std::vector<int32_t> &order, int states) {
  placement p;
  p.offsets.assign(keys.size(), FLAG);
  p.values.assign(64, 0);
  p.keys.assign(64, -1);
  std::vector<int> taken;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int v = order[i];
    int offset = -1;
    bool shared = false;
    if (v < states)
      for (std::size_t j = i; j-- > 0;) {
        const int w = order[j];
        const bool same_shape =
            keys[w].size() == keys[v].size() &&
            keys[w].back() - keys[w].front() == keys[v].back() - keys[v].front();
        if (!same_shape) break;
        if (keys[w] == keys[v] && values[w] == values[v]) {
          offset = p.offsets[w];
          shared = true;
          break;
        }
      }
    if (!shared) {
      bool placed = false;
      for (int o = p.first_free - keys[v].front(); !placed; ++o) {
        // The table grows as far as a candidate reaches, and one cell more
        // for the first-free walk.
        const std::size_t reach = std::size_t(o + keys[v].back()) + 2;
        if (reach > p.values.size()) {
          p.values.resize(reach, 0);
          p.keys.resize(reach, -1);
        }
        bool fits = true;
        for (int32_t key : keys[v]) {
          if (p.values[o + key] != 0) {
            fits = false;
            break;
          }
        }
        if (!fits || std::find(taken.begin(), taken.end(), o) != taken.end()) continue;
        for (std::size_t k = 0; k < keys[v].size(); ++k) {
          p.values[o + keys[v][k]] = values[v][k];
          p.keys[o + keys[v][k]] = keys[v][k];
        }
        while (p.values[p.first_free] != 0) ++p.first_free;
        p.last_used = std::max(p.last_used, o + keys[v].back());
        offset = o;
        placed = true;
      }
    }
    taken.push_back(offset);
    p.offsets[v] = int32_t(offset);
  }
  return p;
}

}  // namespace reference

TEST(Placement, SameAsThePlainFirstFitSearch) {
  std::mt19937 random(20261222);
  int compared = 0, past_16_bits = 0;
  for (int round = 0; round < 120; ++round) {
    const int count = 20 + int(random() % 400);
    const int width = 8 + int(random() % (round % 4 == 0 ? 20000 : round % 3 == 0 ? 2000 : 200));
    const int states = count / 2;
    state_count = states;
    allocate_vectors(count);
    std::vector<std::vector<int32_t>> keys(count), values(count);
    for (int v = 0; v < count; ++v) {
      if (random() % 8 == 0) continue;  // empty
      if (v > 0 && random() % 5 == 0 && !keys[v - 1].empty()) {
        keys[v] = keys[v - 1];  // a twin of the one before
        values[v] = values[v - 1];
      } else if (round % 4 == 0 && v < 3) {
        // Spans close to 32700 cells: the second and third of them reach
        // beyond.
        const int first = int(random() % 20);
        keys[v] = {int32_t(first), int32_t(first + 32670 + int(random() % 40))};
        values[v] = {1, 2};
      } else {
        const int first = int(random() % width);
        const int size = 1 + int(random() % 12);
        for (int k = 0, key = first; k < size && key < 32767; ++k) {
          keys[v].push_back(int32_t(key));
          values[v].push_back(int32_t(1 + random() % 50));
          key += 1 + int(random() % (round % 4 == 0 ? 6000 : round % 2 ? 3 : 40));
        }
      }
      set_vector(v, keys[v], values[v]);
    }
    sort_vectors();
    const reference::placement expected = reference::place(keys, values, packing_order, states);
    place_vectors();
    const std::size_t used = std::size_t(expected.last_used) + 1;
    ASSERT_EQ(vector_offset, expected.offsets) << "round " << round;
    ASSERT_GE(packed_values.size(), used) << "round " << round;
    ASSERT_EQ(std::vector<int32_t>(packed_values.begin(), packed_values.begin() + long(used)),
              std::vector<int32_t>(expected.values.begin(), expected.values.begin() + long(used)))
        << "round " << round;
    ASSERT_EQ(std::vector<int32_t>(packed_keys.begin(), packed_keys.begin() + long(used)),
              std::vector<int32_t>(expected.keys.begin(), expected.keys.begin() + long(used)))
        << "round " << round;
    // Past the last used cell every cell is free.
    for (std::size_t cell = used; cell < packed_values.size(); ++cell)
      ASSERT_TRUE(packed_values[cell] == 0 && packed_keys[cell] == -1) << "round " << round;
    ASSERT_EQ(first_free_cell, expected.first_free) << "round " << round;
    ASSERT_EQ(last_used_cell, expected.last_used) << "round " << round;
    ++compared;
    past_16_bits += expected.last_used >= 32700;
  }
  EXPECT_EQ(compared, 120);
  EXPECT_GT(past_16_bits, 0);
}

// From some thousands of vectors on, the search starts where an earlier
// vector of the same shape (keys less the first key) or of the same keys
// left off: the same placement as the plain search, on sets where most
// vectors repeat an earlier one's shape, shifted, or its keys with other
// values, between vectors of shapes of their own.
TEST(Placement, BoundedSearchSameAsThePlainFirstFit) {
  std::mt19937 random(20270102);
  for (int round = 0; round < 3; ++round) {
    const int count = 5000 + int(random() % 500);
    const int states = count - 200;
    state_count = states;
    allocate_vectors(count);
    std::vector<std::vector<int32_t>> keys(count), values(count);
    for (int v = 0; v < count; ++v) {
      const int kind = int(random() % 4);
      const int earlier = v > 0 ? int(random() % v) : 0;
      if (kind == 0 && v > 0 && !keys[earlier].empty()) {
        const int32_t shift = int32_t(random() % 50);  // the same shape
        for (int32_t key : keys[earlier]) keys[v].push_back(key + shift);
      } else if (kind == 1 && v > 0 && !keys[earlier].empty()) {
        keys[v] = keys[earlier];  // the same keys
      } else {
        const int size = 1 + int(random() % (round == 2 ? 12 : 4));
        for (int k = 0, key = int(random() % 300); k < size; ++k) {
          keys[v].push_back(int32_t(key));
          key += 1 + int(random() % (round == 1 ? 200 : 5));
        }
      }
      for (std::size_t k = 0; k < keys[v].size(); ++k) values[v].push_back(int32_t(1 + random() % 3));
      set_vector(v, keys[v], values[v]);
    }
    sort_vectors();
    ASSERT_GE(packed_vector_count, 4096);
    const reference::placement expected = reference::place(keys, values, packing_order, states);
    place_vectors();
    const std::size_t used = std::size_t(expected.last_used) + 1;
    ASSERT_EQ(vector_offset, expected.offsets) << "round " << round;
    ASSERT_EQ(std::vector<int32_t>(packed_values.begin(), packed_values.begin() + long(used)),
              std::vector<int32_t>(expected.values.begin(), expected.values.begin() + long(used)))
        << "round " << round;
    ASSERT_EQ(first_free_cell, expected.first_free) << "round " << round;
    ASSERT_EQ(last_used_cell, expected.last_used) << "round " << round;
  }
}

// Where the 16-bit table used to end: cells 0 .. 32689 are taken by one
// wide vector; what follows ends at cell 32699 or goes on past it, the
// search going on across the first table's size as it grows.
TEST(Placement, TheOld16BitBoundIsNoBound) {
  struct boundary_case {
    std::vector<int32_t> second;
    int last_used;
  };
  const std::vector<boundary_case> cases = {
      {{0, 9}, 32699},      // cells 32690 and 32699
      {{0, 10}, 32700},     // cells 32690 and 32700
      {{3, 12}, 32699},     // offset 32687: cells 32690, 32699
      {{0, 1, 9}, 32699},
      {{0, 2, 10}, 32700},
      {{0, 32000}, 64690},  // offset 32690, the table about doubled
  };
  for (const boundary_case &c : cases) {
    state_count = 2;
    allocate_vectors(2);
    std::vector<int32_t> wide;
    for (int key = 0; key < 32690; ++key) wide.push_back(int32_t(key));
    set_vector(0, wide, std::vector<int32_t>(wide.size(), 1));
    set_vector(1, c.second, std::vector<int32_t>(c.second.size(), 2));
    sort_vectors();
    place_vectors();
    EXPECT_EQ(last_used_cell, c.last_used);
    EXPECT_EQ(vector_offset[1], 32690 - c.second.front());
  }
}
