// Closures of square bit matrices.
#include "automaton/bitset.h"

// Warshall: pivots in increasing order, rows updated in place, so a row
// extended at pivot i is used in its extended form by every later pivot.
void transitive_closure(bit_matrix &matrix, int n) {
  const int words = matrix.row_words;
  for (int i = 0; i < n; ++i) {
    const bit_word *pivot = matrix.row(i);
    for (int j = 0; j < n; ++j) {
      bit_word *row = matrix.row(j);
      if (test_member(row, i)) set_union(row, pivot, words);
    }
  }
}

void reflexive_transitive_closure(bit_matrix &matrix, int n) {
  transitive_closure(matrix, n);
  for (int i = 0; i < n; ++i) set_member(matrix.row(i), i);
}
