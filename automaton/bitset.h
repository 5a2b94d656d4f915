// Sets of small non-negative integers held in words of W bits, and square
// or rectangular relations between them stored as rows of such sets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

using bit_word = std::uint64_t;
inline constexpr int W = 64;

inline int set_words(int n) { return (n + W - 1) / W; }

inline void set_member(bit_word *set, int i) { set[i / W] |= bit_word(1) << (i % W); }
inline void clear_member(bit_word *set, int i) { set[i / W] &= ~(bit_word(1) << (i % W)); }
inline bool test_member(const bit_word *set, int i) { return (set[i / W] >> (i % W)) & 1; }

inline void set_union(bit_word *into, const bit_word *from, int words) {
  for (int w = 0; w < words; ++w) into[w] |= from[w];
}
inline bool sets_intersect(const bit_word *a, const bit_word *b, int words) {
  for (int w = 0; w < words; ++w)
    if (a[w] & b[w]) return true;
  return false;
}

// A set that owns its words.
struct bit_set {
  std::vector<bit_word> words;
  bit_set() = default;
  explicit bit_set(int members) : words(set_words(members), 0) {}
  bit_word *data() { return words.data(); }
  const bit_word *data() const { return words.data(); }
  void clear() { std::fill(words.begin(), words.end(), 0); }
};

// rows x set_words(columns) words in one block; row r at r * row_words.
struct bit_matrix {
  int rows = 0;
  int row_words = 0;
  std::vector<bit_word> bits;
  bit_matrix() = default;
  bit_matrix(int row_count, int columns)
      : rows(row_count), row_words(set_words(columns)),
        bits(std::size_t(row_count) * std::size_t(row_words), 0) {}
  bit_word *row(int r) { return bits.data() + std::size_t(r) * row_words; }
  const bit_word *row(int r) const { return bits.data() + std::size_t(r) * row_words; }
  void release() { rows = 0; row_words = 0; std::vector<bit_word>().swap(bits); }
};

// Warshall's transitive closure of an n x n matrix, in place.
void transitive_closure(bit_matrix &matrix, int n);
// transitive_closure, then every i related to itself.
void reflexive_transitive_closure(bit_matrix &matrix, int n);
