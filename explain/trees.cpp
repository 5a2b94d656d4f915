// Derivation trees: shared, immutable nodes and child lists, their leaves,
// their bracketed text, and the input of tokens a list of leaves stands for.
#include <algorithm>

#include "explain/search.h"

namespace explain {

// Returns an index into work->nodes, not a pointer, because push_back may move the array; a child
// list of -1 is empty.
int32_t new_node(int symbol, int rule, int32_t children) {
  work->nodes.push_back({int32_t(symbol), int32_t(rule), children});
  return int32_t(work->nodes.size() - 1);
}

// Puts a new cell in front of `list` and leaves the old chain untouched, so several derivations
// can extend the same list. Adding a and then b to -1 gives the chain b, a, which children_of
// turns back into a, b.
int32_t add_child(int32_t list, int32_t node) {
  work->cells.push_back({node, list});
  return int32_t(work->cells.size() - 1);
}

std::vector<int32_t> children_of(int32_t node) {
  std::vector<int32_t> children;
  for (int32_t c = work->nodes[node].children; c >= 0; c = work->cells[c].next)
    children.push_back(work->cells[c].node);
  std::reverse(children.begin(), children.end());
  return children;
}

void collect_leaves(int32_t node, std::vector<int32_t> &into) {
  // The rule decides what a leaf is, not the lack of children: a node for an empty rule has a
  // nonzero rule and adds no leaves.
  if (work->nodes[node].rule == 0) {
    into.push_back(work->nodes[node].symbol);
    return;
  }
  for (int32_t child : children_of(node)) collect_leaves(child, into);
}

bool same_tree(int32_t a, int32_t b) {
  if (a == b) return true;
  const tree_node &x = work->nodes[a], &y = work->nodes[b];
  if (x.symbol != y.symbol || x.rule != y.rule) return false;
  std::vector<int32_t> left = children_of(a), right = children_of(b);
  if (left.size() != right.size()) return false;
  for (std::size_t k = 0; k < left.size(); ++k)
    if (!same_tree(left[k], right[k])) return false;
  return true;
}

namespace {

void render(int32_t node, std::string &out, int &leaf, int marker) {
  const tree_node &n = work->nodes[node];
  if (!out.empty()) out += ' ';
  if (n.rule == 0) {
    // `leaf` is shared by the whole recursion, so `marker` counts leaves from 0 across the tree,
    // left to right.
    if (leaf++ == marker) out += "\xE2\x80\xA2 ";
    out += symbol_names[n.symbol];
    return;
  }
  out += '[';
  out += symbol_names[n.symbol];
  out += '(';
  out += std::to_string(n.rule);
  out += "):";
  for (int32_t child : children_of(node)) render(child, out, leaf, marker);
  out += ']';
}

// Appends the tokens of a shortest derivation of `symbol`.
void expand(int symbol, std::vector<int32_t> &tokens) {
  if (!is_nonterminal(symbol)) {
    tokens.push_back(int32_t(symbol));
    return;
  }
  // The symbol must be productive, since shortest_rule is 0 otherwise; token_input checks this
  // before it calls.
  int rule = work->shortest_rule[symbol];
  for (int item = rule_rhs_start[rule]; rule_items[item] > 0; ++item)
    expand(rule_items[item], tokens);
}

}  // namespace

std::string render_tree(int32_t root, int marker) {
  std::string out;
  int leaf = 0;
  render(root, out, leaf, marker);
  // With two leaves and marker 2, no leaf matched, so the marker goes after the last one.
  if (leaf == marker) out += " \xE2\x80\xA2";
  return out;
}

bool token_input(const std::vector<int32_t> &leaves, std::vector<int32_t> &tokens) {
  long length = 0;
  for (int32_t symbol : leaves) {
    if (!symbol_productive(symbol)) return false;
    length += work->shortest_length[symbol];
  }
  // Checked before expanding, as a saturated length can be near 2^40; on failure `tokens` keeps
  // its old contents.
  if (length > long(input_limit)) return false;
  tokens.clear();
  for (int32_t symbol : leaves) expand(symbol, tokens);
  return true;
}

}  // namespace explain
