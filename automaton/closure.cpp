// LR(0) item closure.
#include "automaton/closure.h"

#include <algorithm>
#include <bit>

#include "automaton/derivations.h"
#include "grammar/grammar.h"

std::vector<int32_t> closure_items;
int closure_length;

namespace {

// The working state of the closures of one construction. A grammar whose
// nonterminal-by-rule matrix is small gets the matrix: per nonterminal,
// every rule it enters through first symbols, so that a closure is the
// union of a row per kernel item. A larger grammar (the matrix grows with
// the square of the grammar, and its closure with the cube) gets the graph
// of first symbols, held sparse, instead: a closure walks the nonterminals
// its kernel reaches and collects their rules in a bit set over the rules,
// which gives them in ascending order; only the words it touched are read
// and cleared again, so a closure costs what it holds and not the size of
// the grammar. Both give the same items.
struct closure_work {
  bool dense = false;
  // The dense form: one row per nonterminal over rules 0 .. rule_count.
  bit_matrix first_derivations;
  bit_set closure_rules;
  // The sparse form:
  // Per nonterminal (index symbol - token_count): the distinct
  // nonterminals that stand first in one of its rules, back to back.
  std::vector<int32_t> first_start;
  std::vector<int32_t> first_block;
  // Per nonterminal: the number of the last closure that reached it.
  std::vector<uint32_t> reached_in;
  uint32_t closure_number = 0;
  std::vector<int32_t> reached;  // the nonterminals of this closure
  // Rules 0 .. rule_count, and a bit per word of them that holds any.
  std::vector<bit_word> rules;
  std::vector<bit_word> rule_words;
};

closure_work work;

// The largest matrix, in bits, that the dense form is used for.
constexpr std::size_t dense_matrix_bits = std::size_t(1) << 16;

// Row A: every rule whose left-hand side can stand leftmost in a sentential
// form derived from A through first symbols (A itself included).
void build_first_derivations(closure_work &w) {
  bit_matrix first_nonterminals(nonterminal_count, nonterminal_count);
  for (int a = token_count; a < symbol_count; ++a) {
    bit_word *row = first_nonterminals.row(a - token_count);
    for (const int32_t *r = derivation_lists(a); *r >= 0; ++r) {
      int x = rule_items[rule_rhs_start[*r]];
      if (x >= token_count) set_member(row, x - token_count);
    }
  }
  reflexive_transitive_closure(first_nonterminals, nonterminal_count);

  w.first_derivations = bit_matrix(nonterminal_count, rule_count + 1);
  for (int a = 0; a < nonterminal_count; ++a) {
    const bit_word *reach = first_nonterminals.row(a);
    bit_word *rules = w.first_derivations.row(a);
    for (int word = 0; word < first_nonterminals.row_words; ++word) {
      for (bit_word bits = reach[word]; bits; bits &= bits - 1) {
        int b = word * W + std::countr_zero(bits);
        for (const int32_t *r = derivation_lists(token_count + b); *r >= 0; ++r)
          set_member(rules, *r);
      }
    }
  }
  w.closure_rules = bit_set(rule_count + 1);
}

void dense_closure(closure_work &w, const int32_t *kernel, int n) {
  const int words = w.first_derivations.row_words;
  bit_word *rules = w.closure_rules.data();
  if (n == 0) {
    const bit_word *start = w.first_derivations.row(start_symbol - token_count);
    std::copy(start, start + words, rules);
  } else {
    w.closure_rules.clear();
    for (int k = 0; k < n; ++k) {
      int x = rule_items[kernel[k]];
      if (x >= token_count) set_union(rules, w.first_derivations.row(x - token_count), words);
    }
  }

  // Merge the first items of the entered rules with the kernel; both are
  // ascending, and a kernel item never equals a rule's first item.
  int32_t *out = closure_items.data();
  int length = 0, next_kernel = 0;
  for (int word = 0; word < words; ++word) {
    for (bit_word bits = rules[word]; bits; bits &= bits - 1) {
      int r = word * W + std::countr_zero(bits);
      int s = rule_rhs_start[r];
      while (next_kernel < n && kernel[next_kernel] < s) out[length++] = kernel[next_kernel++];
      out[length++] = int32_t(s);
    }
  }
  while (next_kernel < n) out[length++] = kernel[next_kernel++];
  closure_length = length;
}

void build_first_symbols(closure_work &w) {
  w.first_start.assign(std::size_t(nonterminal_count) + 1, 0);
  w.first_block.clear();
  std::vector<uint32_t> listed_for(std::size_t(nonterminal_count), 0);
  for (int a = token_count; a < symbol_count; ++a) {
    const int index = a - token_count;
    w.first_start[std::size_t(index)] = int32_t(w.first_block.size());
    for (const int32_t *r = derivation_lists(a); *r >= 0; ++r) {
      int x = rule_items[rule_rhs_start[*r]];
      if (x < token_count) continue;
      uint32_t &listed = listed_for[std::size_t(x - token_count)];
      if (listed == uint32_t(index) + 1) continue;
      listed = uint32_t(index) + 1;
      w.first_block.push_back(int32_t(x - token_count));
    }
  }
  w.first_start[std::size_t(nonterminal_count)] = int32_t(w.first_block.size());
}

void reach(closure_work &w, int nonterminal) {
  uint32_t &mark = w.reached_in[std::size_t(nonterminal)];
  if (mark == w.closure_number) return;
  mark = w.closure_number;
  w.reached.push_back(int32_t(nonterminal));
}

}  // namespace

void init_item_closure(int items) {
  closure_items.assign(std::size_t(items > 0 ? items : 1), 0);
  closure_length = 0;
  work = closure_work{};
  work.dense = std::size_t(nonterminal_count) * std::size_t(rule_count + 1) <= dense_matrix_bits;
  if (work.dense) {
    build_first_derivations(work);
    return;
  }
  build_first_symbols(work);
  work.reached_in.assign(std::size_t(nonterminal_count), 0);
  work.rules.assign(std::size_t(set_words(rule_count + 1)), 0);
  work.rule_words.assign(std::size_t(set_words(int(work.rules.size()))), 0);
}

void item_closure(const int32_t *kernel, int n) {
  closure_work &w = work;
  if (w.dense) {
    dense_closure(w, kernel, n);
    return;
  }
  if (++w.closure_number == 0) {
    std::fill(w.reached_in.begin(), w.reached_in.end(), 0);
    w.closure_number = 1;
  }
  w.reached.clear();
  if (n == 0) {
    reach(w, start_symbol - token_count);
  } else {
    for (int k = 0; k < n; ++k) {
      int x = rule_items[kernel[k]];
      if (x >= token_count) reach(w, x - token_count);
    }
  }
  // Every nonterminal that can stand leftmost in a form derived from the
  // ones after the dots, and the rules of each.
  for (std::size_t next = 0; next < w.reached.size(); ++next) {
    const int a = w.reached[next];
    for (int32_t f = w.first_start[std::size_t(a)]; f < w.first_start[std::size_t(a) + 1]; ++f)
      reach(w, w.first_block[std::size_t(f)]);
    for (const int32_t *r = derivation_lists(token_count + a); *r >= 0; ++r) {
      w.rules[std::size_t(*r) / W] |= bit_word(1) << (*r % W);
      w.rule_words[std::size_t(*r) / W / W] |= bit_word(1) << (*r / W % W);
    }
  }

  // Merge the first items of the entered rules with the kernel; both are
  // ascending, and a kernel item never equals a rule's first item.
  int32_t *out = closure_items.data();
  int length = 0, next_kernel = 0;
  for (std::size_t group = 0; group < w.rule_words.size(); ++group) {
    for (bit_word words = w.rule_words[group]; words; words &= words - 1) {
      const std::size_t word = group * W + std::size_t(std::countr_zero(words));
      for (bit_word bits = w.rules[word]; bits; bits &= bits - 1) {
        int r = int(word * W) + std::countr_zero(bits);
        int s = rule_rhs_start[r];
        while (next_kernel < n && kernel[next_kernel] < s) out[length++] = kernel[next_kernel++];
        out[length++] = int32_t(s);
      }
      w.rules[word] = 0;
    }
    w.rule_words[group] = 0;
  }
  while (next_kernel < n) out[length++] = kernel[next_kernel++];
  closure_length = length;
}

void free_item_closure() {
  std::vector<int32_t>().swap(closure_items);
  closure_length = 0;
  work = closure_work{};
}
