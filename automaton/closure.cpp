// LR(0) item closure.
#include "automaton/closure.h"

#include "automaton/derivations.h"
#include "grammar/grammar.h"

bit_matrix first_derivations;
int rule_set_words;
std::vector<int32_t> closure_items;
int closure_length;
bit_set closure_rules;

// Row A of the result holds every rule whose left-hand side can stand
// leftmost in a sentential form derived from A through first symbols
// (A itself included).
static void build_first_derivations() {
  bit_matrix first_nonterminals(nonterminal_count, nonterminal_count);
  for (int a = token_count; a < symbol_count; ++a) {
    bit_word *row = first_nonterminals.row(a - token_count);
    for (const int32_t *r = derivation_lists(a); *r >= 0; ++r) {
      int x = rule_items[rule_rhs_start[*r]];
      if (x >= token_count) set_member(row, x - token_count);
    }
  }
  reflexive_transitive_closure(first_nonterminals, nonterminal_count);

  first_derivations = bit_matrix(nonterminal_count, rule_count + 1);
  for (int a = 0; a < nonterminal_count; ++a) {
    const bit_word *reach = first_nonterminals.row(a);
    bit_word *rules = first_derivations.row(a);
    for (int w = 0; w < first_nonterminals.row_words; ++w) {
      for (bit_word bits = reach[w]; bits; bits &= bits - 1) {
        int b = w * W + __builtin_ctzll(bits);
        for (const int32_t *r = derivation_lists(token_count + b); *r >= 0; ++r)
          set_member(rules, *r);
      }
    }
  }
}

void init_item_closure(int items) {
  closure_items.assign(std::size_t(items > 0 ? items : 1), 0);
  closure_length = 0;
  rule_set_words = set_words(rule_count + 1);
  closure_rules = bit_set(rule_count + 1);
  build_first_derivations();
}

void item_closure(const int32_t *kernel, int n) {
  bit_word *rules = closure_rules.data();
  if (n == 0) {
    const bit_word *start = first_derivations.row(start_symbol - token_count);
    std::copy(start, start + rule_set_words, rules);
  } else {
    closure_rules.clear();
    for (int k = 0; k < n; ++k) {
      int x = rule_items[kernel[k]];
      if (x >= token_count) set_union(rules, first_derivations.row(x - token_count), rule_set_words);
    }
  }

  // Merge the first items of the entered rules with the kernel; both are
  // ascending, and a kernel item never equals a rule's first item.
  int32_t *out = closure_items.data();
  int length = 0, next_kernel = 0;
  for (int w = 0; w < rule_set_words; ++w) {
    for (bit_word bits = rules[w]; bits; bits &= bits - 1) {
      int r = w * W + __builtin_ctzll(bits);
      int s = rule_rhs_start[r];
      while (next_kernel < n && kernel[next_kernel] < s) out[length++] = kernel[next_kernel++];
      out[length++] = int32_t(s);
    }
  }
  while (next_kernel < n) out[length++] = kernel[next_kernel++];
  closure_length = length;
}

void free_item_closure() {
  std::vector<int32_t>().swap(closure_items);
  closure_length = 0;
  closure_rules = bit_set();
  first_derivations.release();
}
