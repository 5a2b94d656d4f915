// Closures of square bit matrices.
#include "automaton/bitset.h"

// Warshall: pivots in increasing order, rows updated in place, so a row
// extended at pivot i is used in its extended form by every later pivot.
// A row that starts empty never gains a member (only rows holding the
// pivot grow), and an empty pivot row adds nothing, so only the rows that
// start with members are visited, as rows and as pivots.
void transitive_closure(bit_matrix &matrix, int n) {
  const int words = matrix.row_words;
  std::vector<int> live_rows;
  for (int j = 0; j < n; ++j) {
    const bit_word *row = matrix.row(j);
    if (std::any_of(row, row + words, [](bit_word w) { return w != 0; })) live_rows.push_back(j);
  }
  for (int i : live_rows) {
    const bit_word *pivot = matrix.row(i);
    for (int j : live_rows) {
      bit_word *row = matrix.row(j);
      if (test_member(row, i)) set_union(row, pivot, words);
    }
  }
}

void reflexive_transitive_closure(bit_matrix &matrix, int n) {
  transitive_closure(matrix, n);
  for (int i = 0; i < n; ++i) set_member(matrix.row(i), i);
}
