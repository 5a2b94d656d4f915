// The block of one conflict: its heading, an example, the derivation of
// each action, and the verdict. Every pair of actions is tried for an
// ambiguity first; then each action is grown on its own, and the trees
// are compared once more before any verdict is printed. Each conflict has
// a bound of its own, so its block does not depend on the others.
#include <algorithm>
#include <cstdio>

#include "automaton/closure.h"
#include "explain/explain.h"
#include "explain/search.h"
#include "lalr/conflict.h"
#include "lalr/lookahead.h"
#include "support/diagnostics.h"

namespace explain {

namespace {

// While it lives, the searches may spend at most `cap` of the conflict's
// steps, and never the last `reserve`; what they spend is then taken from
// the conflict's bound.
class step_slice {
 public:
  step_slice(long cap, long reserve) : saved_(work->steps_left) {
    given_ = std::max(0L, std::min(cap, saved_ - reserve));
    work->steps_left = given_;
  }
  ~step_slice() { work->steps_left = saved_ - (given_ - std::max(0L, work->steps_left)); }
  step_slice(const step_slice &) = delete;
  step_slice &operator=(const step_slice &) = delete;

 private:
  long saved_, given_;
};

void append_rule_text(std::string &out, int rule) {
  out += symbol_names[rule_lhs[rule]];
  out += ':';
  int length = rule_length(rule);
  if (length == 0) out += " /* empty */";
  for (int k = 0; k < length; ++k) {
    out += ' ';
    out += symbol_names[rule_items[rule_rhs_start[rule] + k]];
  }
}

std::string action_name(action a) {
  return a.rule == 0 ? std::string("shift") : "reduce by rule " + std::to_string(a.rule);
}

void append_example(std::string &out, const std::vector<int32_t> &symbols, int marker, int token) {
  out += "  example:";
  for (int k = 0; k <= int(symbols.size()); ++k) {
    if (k == marker) out += " \xE2\x80\xA2";
    if (k == int(symbols.size())) break;
    out += ' ';
    out += symbol_names[symbols[k]];
  }
  if (token == 0 || marker == int(symbols.size())) {
    out += ' ';
    out += symbol_names[token];
  }
  out += '\n';
}

void append_derivation(std::string &out, action a, std::size_t width, const std::string &tree) {
  std::string label = action_name(a) + ":";
  label.resize(std::max(label.size(), width + 1), ' ');
  out += "  " + label + " " + tree + "\n";
}

// The shortest way into the state, when every search has failed or the
// conflict's bound is spent.
void append_shortest_example(std::string &out, int state, int token) {
  if (work->distance[state] < 0) return;
  std::vector<int32_t> symbols;
  for (int s = state; s != 0; s = work->parent[s]) symbols.push_back(state_symbol[s]);
  std::reverse(symbols.begin(), symbols.end());
  append_example(out, symbols, int(symbols.size()), token);
}

// A tree of one action, with the prefix it grew over.
struct grown {
  action taken;
  int32_t root;
  const prefix_path *path;
};

bool same_yield(int32_t a, int32_t b) {
  std::vector<int32_t> first, second;
  collect_leaves(a, first);
  collect_leaves(b, second);
  return first == second;
}

// The top that two trees of one yield share: nodes with the same rule,
// their common children written out, and each child where the trees part
// written as its symbol in braces. A child is entered when it is the only
// one that differs and both trees apply one rule there.
void append_shared_top(int32_t a, int32_t b, std::string &out) {
  out += '[' + symbol_names[work->nodes[a].symbol] + '(' +
         std::to_string(work->nodes[a].rule) + "):";
  std::vector<int32_t> left = children_of(a), right = children_of(b);
  std::size_t differing = 0;
  for (std::size_t k = 0; k < left.size(); ++k)
    if (!same_tree(left[k], right[k])) ++differing;
  for (std::size_t k = 0; k < left.size(); ++k) {
    out += ' ';
    const tree_node &x = work->nodes[left[k]], &y = work->nodes[right[k]];
    if (same_tree(left[k], right[k]))
      out += render_tree(left[k], -1);
    else if (differing == 1 && x.rule != 0 && x.rule == y.rule)
      append_shared_top(left[k], right[k], out);
    else
      out += '{' + symbol_names[x.symbol] + '}';
  }
  out += ']';
}

// The ambiguity of two trees over one prefix: the example is their common
// yield, then the input of tokens it stands for, then both trees. The
// other actions follow, each under an example of its own.
void append_ambiguity(int state, int token, std::size_t width, const grown &one,
                      const grown &other, const std::vector<action> &actions) {
  std::string &out = work->text;
  const prefix_path &path = *one.path;
  std::vector<int32_t> yield, tokens;
  collect_leaves(one.root, yield);
  append_example(out, yield, int(path.symbols.size()), token);
  if (token_input(yield, tokens)) {
    // The empty input is written as the messages file writes it.
    out += "  in tokens:";
    if (tokens.empty()) out += " %empty";
    for (int32_t t : tokens) out += " " + symbol_names[t];
    out += '\n';
  }
  out += "  ambiguous: both derivations below give this same input\n";
  int marker = int(path.symbols.size());
  append_derivation(out, one.taken, width, render_tree(one.root, marker));
  append_derivation(out, other.taken, width, render_tree(other.root, marker));
  if (work->nodes[one.root].rule == work->nodes[other.root].rule) {
    out += "  shared top: ";
    append_shared_top(one.root, other.root, out);
    out += " (the derivations split at the braces)\n";
  }

  std::string over_path, own_blocks;
  for (action a : actions) {
    if (a.rule == one.taken.rule || a.rule == other.taken.rule) continue;
    int32_t root = -1;
    if (single_derivation(path, a, token, root)) {
      append_derivation(over_path, a, width, render_tree(root, marker));
      continue;
    }
    prefix_path own;
    if (find_prefix(state, a, a, token, context::parser, own) == prefix_result::found &&
        single_derivation(own, a, token, root)) {
      append_example(own_blocks, own.symbols, int(own.symbols.size()), token);
      append_derivation(own_blocks, a, width, render_tree(root, int(own.symbols.size())));
    }
  }
  if (!over_path.empty()) {
    append_example(out, path.symbols, marker, token);
    out += over_path;
  }
  out += own_blocks;
}

void append_heading(int state, int token, const std::vector<action> &actions) {
  std::string &out = work->text;
  int line_rule = actions[0].rule > 0 ? actions[0].rule : actions[1].rule;
  out += grammar_path;
  out += ':' + std::to_string(rule_line[line_rule]) + ": conflict in state " +
         std::to_string(state) + " on " + symbol_names[token] + ": ";
  for (std::size_t k = 0; k < actions.size(); ++k) {
    if (k > 0) out += k + 1 == actions.size() ? " or " : ", ";
    out += action_name(actions[k]);
    if (actions[k].rule > 0) {
      out += " (";
      append_rule_text(out, actions[k].rule);
      out += ')';
    }
  }
  out += '\n';
}

void explain_token(int state, int token, const std::vector<action> &actions) {
  std::string &out = work->text;
  std::size_t width = 0;
  for (action a : actions) width = std::max(width, action_name(a).size() + 1);
  append_heading(state, token, actions);

  if (!work->reachable[state]) {
    out += "  no example: precedence removed every way into this state, so the parser"
           " never meets this conflict\n";
    return;
  }
  if (work->distance[state] < 0) {
    out += "  no example: every way into this state passes a nonterminal that derives no"
           " string of tokens, so no input meets this conflict\n";
    return;
  }

  // Every pair of actions, for an input that both derive; the last
  // quarter of the bound is kept for the actions on their own.
  const long reserve = conflict_step_bound / 4;
  prefix_path joint;
  bool have_joint = false;
  prefix_result first_pair = prefix_result::bound;
  for (std::size_t i = 0; i < actions.size(); ++i)
    for (std::size_t j = i + 1; j < actions.size(); ++j) {
      if (work->steps_left <= reserve) continue;
      prefix_path path;
      prefix_result found;
      {
        step_slice slice(prefix_step_bound, reserve);
        found = find_prefix(state, actions[i], actions[j], token, context::parser, path);
      }
      if (i == 0 && j == 1) first_pair = found;
      if (found != prefix_result::found) continue;
      if (!have_joint) joint = path, have_joint = true;
      unified u;
      bool met;
      {
        step_slice slice(pair_step_bound, reserve);
        met = unify(path, actions[i], actions[j], token, u);
      }
      if (met && !same_tree(u.first_root, u.second_root) && same_yield(u.first_root, u.second_root)) {
        append_ambiguity(state, token, width, {actions[i], u.first_root, &path},
                         {actions[j], u.second_root, &path}, actions);
        return;
      }
    }

  // Each action's derivation up to the token, over the joint prefix where
  // it allows the action, else over a prefix of its own.
  std::vector<grown> over_joint;
  std::vector<prefix_path> own_paths;
  own_paths.reserve(actions.size());
  std::vector<grown> over_own;
  bool missing = false;
  for (action a : actions) {
    int32_t root = -1;
    if (have_joint && single_derivation(joint, a, token, root)) {
      over_joint.push_back({a, root, &joint});
      continue;
    }
    prefix_path &own = own_paths.emplace_back();
    if (find_prefix(state, a, a, token, context::parser, own) == prefix_result::found &&
        single_derivation(own, a, token, root))
      over_own.push_back({a, root, &own});
    else
      missing = true;
  }
  // Two trees over the joint prefix with one yield are an ambiguity too.
  for (std::size_t i = 0; i < over_joint.size(); ++i)
    for (std::size_t j = i + 1; j < over_joint.size(); ++j)
      if (!same_tree(over_joint[i].root, over_joint[j].root) &&
          same_yield(over_joint[i].root, over_joint[j].root)) {
        append_ambiguity(state, token, width, over_joint[i], over_joint[j], actions);
        return;
      }

  if (!over_joint.empty()) {
    append_example(out, joint.symbols, int(joint.symbols.size()), token);
    for (const grown &g : over_joint)
      append_derivation(out, g.taken, width, render_tree(g.root, int(joint.symbols.size())));
  }
  for (const grown &g : over_own) {
    append_example(out, g.path->symbols, int(g.path->symbols.size()), token);
    append_derivation(out, g.taken, width, render_tree(g.root, int(g.path->symbols.size())));
  }
  if (over_joint.empty() && over_own.empty()) append_shortest_example(out, state, token);

  // Whether two actions share a left context is decided on the grammar's
  // own automaton, which precedence has not pruned.
  prefix_result grammar_pair = first_pair;
  if (actions.size() == 2 && first_pair != prefix_result::found) {
    prefix_path unused;
    grammar_pair = find_prefix(state, actions[0], actions[1], token, context::grammar, unused);
  }
  if (actions.size() == 2 && grammar_pair == prefix_result::none)
    out += "  LR(1), not LALR(1): the actions need different left contexts, which LALR(1)"
           " merges into this one state; the grammar itself is fine here\n";
  else if (second_token_decides(state, actions, token))
    out += "  no input is derived both ways here: the second token after the marker tells"
           " the actions apart, so this conflict needs two tokens of lookahead\n";
  else if (missing || !have_joint || bound_spent())
    out += "  no complete example found within the bound\n";
  else
    // The bound was not reached: claim none, only what the search saw.
    out += "  no input derived both ways was found; the derivations diverge after the marker\n";
}

void explain_state(int state) {
  const int first_row = lookahead_index[state];
  const int end_row = lookahead_index[state + 1];
  bit_set tokens(token_count);
  for (int row = first_row; row < end_row; ++row)
    set_union(tokens.data(), lookahead_sets.row(row), token_set_words);
  for (int word = 0; word < token_set_words; ++word) {
    for (bit_word bits = tokens.words[word]; bits; bits &= bits - 1) {
      int token = word * W + __builtin_ctzll(bits);
      std::vector<action> actions;
      if (transition(state, token) >= 0) actions.push_back({0});
      for (int row = first_row; row < end_row; ++row)
        if (test_member(lookahead_sets.row(row), token)) actions.push_back({lookahead_rule[row]});
      if (actions.size() < 2) continue;
      work->steps_left = conflict_step_bound;
      explain_token(state, token, actions);
      std::fputs(work->text.c_str(), stderr);
      work->text.clear();
      work->nodes.clear();
      work->cells.clear();
    }
  }
}

}  // namespace

}  // namespace explain

void explain_conflicts() {
  using namespace explain;
  if (!conflicts_found) {
    release_unresolved_tables();
    return;
  }
  explain_work storage;
  work = &storage;
  init_item_closure(item_count);
  build_item_tables();
  build_state_tables();
  for (int state = 0; state < state_count; ++state)
    if (state_has_conflicts[state]) explain_state(state);
  free_item_closure();
  work = nullptr;
}
