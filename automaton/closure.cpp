// LR(0) item closure.
#include "automaton/closure.h"

#include <algorithm>
#include <bit>

#include "automaton/derivations.h"
#include "grammar/grammar.h"

std::vector<int32_t> closure_items;
int closure_length;

namespace {

// The working state of the closures of one construction: the graph of
// first symbols, held sparse, and the marks of one closure. A closure
// walks the nonterminals its kernel reaches through first symbols and
// collects their rules in a bit set over the rules, which gives them in
// ascending order; only the words it touched are read and cleared again,
// so a closure costs what it holds and not the size of the grammar.
struct closure_work {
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
  build_first_symbols(work);
  work.reached_in.assign(std::size_t(nonterminal_count), 0);
  work.rules.assign(std::size_t(set_words(rule_count + 1)), 0);
  work.rule_words.assign(std::size_t(set_words(int(work.rules.size()))), 0);
}

void item_closure(const int32_t *kernel, int n) {
  closure_work &w = work;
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
