// Derivation lists and nullable nonterminals, computed once from the
// packed grammar.
#include "automaton/derivations.h"

#include "grammar/grammar.h"

std::vector<int32_t> derivation_block;
std::vector<int32_t> derivation_start;
std::vector<uint8_t> nullable_flags;

// Every nonterminal's rules in ascending order, all lists in one block,
// each ended by -1.
void build_derivations() {
  // Temporary singly linked lists, one head per nonterminal; rules are put
  // at the front in descending order so that each list ends up ascending.
  std::vector<int32_t> head(std::size_t(nonterminal_count), -1);
  std::vector<int32_t> link(std::size_t(rule_count) + 1, -1);
  for (int r = rule_count; r >= 1; --r) {
    int a = rule_lhs[r] - token_count;
    link[r] = head[a];
    head[a] = r;
  }

  derivation_block.assign(std::size_t(nonterminal_count) + std::size_t(rule_count), 0);
  derivation_start.assign(std::size_t(symbol_count), 0);
  std::size_t fill = 0;
  for (int a = 0; a < nonterminal_count; ++a) {
    derivation_start[std::size_t(token_count + a)] = int32_t(fill);
    for (int r = head[a]; r >= 0; r = link[r]) derivation_block[fill++] = int32_t(r);
    derivation_block[fill++] = -1;
  }
}

// A counting worklist: each rule whose right-hand side is all nonterminals
// counts its occurrences that are not yet known nullable; a nonterminal
// taken from the queue decrements the rules it occurs in, and a rule whose
// count reaches zero makes its left-hand side nullable.
void find_nullable() {
  nullable_flags.assign(std::size_t(symbol_count), 0);
  std::vector<int32_t> queue(std::size_t(nonterminal_count), 0);
  std::size_t queue_head = 0, queue_tail = 0;
  std::vector<int32_t> pending(std::size_t(rule_count) + 1, 0);
  // Occurrence lists: per nonterminal, the rules (with repetitions) in
  // whose all-nonterminal right-hand sides it occurs.
  std::vector<int32_t> head(std::size_t(nonterminal_count), -1);
  struct node {
    int32_t next;
    int32_t rule;
  };
  std::vector<node> nodes;
  nodes.reserve(std::size_t(item_count) + 1);

  auto mark = [&](int symbol) {
    if (!nullable_flags[symbol]) {
      nullable_flags[symbol] = 1;
      queue[queue_tail++] = int32_t(symbol);
    }
  };

  int i = 0;
  while (rule_items[i] != 0) {
    if (rule_items[i] < 0) {  // an empty rule
      mark(rule_lhs[-rule_items[i]]);
      ++i;
      continue;
    }
    int end = i;
    bool all_nonterminals = true;
    while (rule_items[end] > 0) {
      if (rule_items[end] < token_count) all_nonterminals = false;
      ++end;
    }
    int r = -rule_items[end];
    if (all_nonterminals) {
      for (int k = i; k < end; ++k) {
        int a = rule_items[k] - token_count;
        ++pending[r];
        nodes.push_back({head[a], int32_t(r)});
        head[a] = int32_t(nodes.size() - 1);
      }
    }
    i = end + 1;
  }

  while (queue_head < queue_tail) {
    int a = queue[queue_head++] - token_count;
    for (int n = head[a]; n >= 0; n = nodes[n].next) {
      int r = nodes[n].rule;
      if (--pending[r] == 0) mark(rule_lhs[r]);
    }
  }
}
