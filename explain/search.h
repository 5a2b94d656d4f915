// What the files of explain/ share: the working struct of one explanation
// run, the records of the searches, and the functions each file offers the
// others. Nothing outside explain/ includes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "automaton/bitset.h"
#include "grammar/grammar.h"

namespace explain {

// Every search of one conflict together may take this many steps. A step
// expands one search node, makes one successor, or looks at one item of a
// closure or one state of a simulation, so that the outcome depends
// neither on the machine's speed nor on the conflicts before it.
constexpr long conflict_step_bound = 40000;
// The unifying search of one pair of actions, within the conflict's bound.
constexpr long pair_step_bound = 15000;
// After the first meeting of two derivations, the unifying search goes on
// this many steps for a shorter one.
constexpr long settle_steps = 400;
// The shortest-prefix search of one pair of actions, or of one action.
constexpr long prefix_step_bound = 30000;
// One action grown on its own up to the token.
constexpr long single_step_bound = 5000;
constexpr std::size_t stack_limit = 48;  // open items in one derivation
constexpr int suffix_limit = 24;         // symbols after the marker
// An input in tokens only is printed up to this length.
constexpr std::size_t input_limit = 400;

struct action {
  int rule;  // 0: the shift
};

// Trees are immutable and shared between search nodes: a node is a leaf
// (rule 0) or a rule applied to a list of children, kept as a chain of
// cells, last child first.
struct tree_node {
  int32_t symbol;
  int32_t rule;
  int32_t children;
};
struct tree_cell {
  int32_t node;
  int32_t next;
};

// An open item of a derivation. `start` is the prefix position where the
// item's rule begins for items that began inside the prefix, -1 for items
// produced after the marker.
struct frame {
  int32_t item;
  int32_t start;
  int32_t children;
};

struct derivation {
  std::vector<frame> frames;  // bottom first
  int32_t root = -1;          // the start symbol, complete at position 0
};

// The prefix of one example: its symbols and the states it passes.
struct prefix_path {
  std::vector<int32_t> symbols;
  std::vector<int32_t> states;  // symbols.size() + 1 entries
  std::vector<int32_t> leaves;  // a leaf per symbol
};

enum class prefix_result { found, none, bound };

// Which automaton a prefix search walks: the parser's (the transitions
// precedence kept, and only rules that derive strings of tokens, so that
// the example stands for real input) or the grammar's own (every
// transition and every rule, to decide what the grammar allows).
enum class context { parser, grammar };

struct explain_work {
  std::vector<int32_t> item_rule;      // per item
  bit_matrix item_first;               // per item: FIRST of the item's rest
  bit_matrix nonterminal_first;        // per nonterminal (row 0: token_count)
  std::vector<uint8_t> item_nullable;  // per item: the rest derives empty
  std::vector<uint8_t> rule_productive;  // per rule: every symbol derives tokens
  // Per nonterminal symbol: the rule of a shortest derivation into tokens
  // (0: none) and its length, saturated.
  std::vector<int32_t> shortest_rule;
  std::vector<long> shortest_length;
  std::vector<std::vector<int32_t>> closures;
  std::vector<uint8_t> closure_known;
  // Per state: its closure's items ordered by the symbol after the dot,
  // and those symbols, for the items that take one symbol.
  std::vector<std::vector<int32_t>> items_by_symbol;
  std::vector<std::vector<int32_t>> item_symbols;
  std::vector<uint8_t> by_symbol_known;
  // The grammar's transitions, as the LR(0) automaton made them, and the
  // lookahead rows before precedence removed any token.
  std::vector<std::vector<int32_t>> grammar_targets;
  bit_matrix grammar_lookaheads;
  std::vector<std::vector<int32_t>> predecessors;          // kept transitions
  std::vector<std::vector<int32_t>> grammar_predecessors;  // every transition
  std::vector<uint8_t> reachable;  // over the kept transitions
  // Shortest ways from state 0: over the kept transitions on symbols that
  // derive tokens (for printed prefixes), and over every transition.
  std::vector<int32_t> distance;
  std::vector<int32_t> parent;
  std::vector<int32_t> grammar_distance;
  std::vector<tree_node> nodes;
  std::vector<tree_cell> cells;
  long steps_left = 0;  // of the conflict being explained
  std::string text;
};

extern explain_work *work;

inline bool is_nonterminal(int symbol) { return symbol >= token_count; }
inline int dot_of(int item) { return item - rule_rhs_start[work->item_rule[item]]; }
// Takes `count` steps from the conflict's bound; false once it is spent.
inline bool spend(long count) {
  work->steps_left -= count;
  return work->steps_left >= 0;
}
inline bool bound_spent() { return work->steps_left <= 0; }

// ---- tables.cpp
void build_item_tables();
void build_state_tables();
void release_unresolved_tables();
// Every item of a state, its kernel and the items its closure adds; each
// call is charged to the bound as a scan of the closure.
const std::vector<int32_t> &closure_of(int state);
// The items of a state's closure with `symbol` after the dot, each
// charged to the bound as a step of the scan.
struct item_span {
  const int32_t *first, *last;
  const int32_t *begin() const { return first; }
  const int32_t *end() const { return last; }
};
item_span items_before(int state, int symbol);
// The state a kept transition (-1: none) or a grammar transition enters.
int transition(int state, int symbol);
int grammar_transition(int state, int symbol);
bool symbol_productive(int symbol);

// ---- trees.cpp
int32_t new_node(int symbol, int rule, int32_t children);
int32_t add_child(int32_t list, int32_t node);
std::vector<int32_t> children_of(int32_t node);
void collect_leaves(int32_t node, std::vector<int32_t> &into);
bool same_tree(int32_t a, int32_t b);
// "[lhs(rule): children]", leaves by name, "•" before leaf `marker`.
std::string render_tree(int32_t root, int marker);
// The leaves with every nonterminal expanded by a shortest derivation into
// tokens; false when one derives none or the input would pass input_limit.
bool token_input(const std::vector<int32_t> &leaves, std::vector<int32_t> &tokens);

// ---- derivations.cpp
// One action on its own, grown until it has consumed the token.
bool single_derivation(const prefix_path &path, action a, int token, int32_t &root);
struct unified {
  int32_t first_root = -1, second_root = -1;
};
// Two actions grown in lock step until their stacks meet.
bool unify(const prefix_path &path, action a, action b, int token, unified &result);

// ---- prefixes.cpp
// The shortest prefix into `state` after which both actions can take the
// token; with a == b, the shortest for one action. Only the parser's
// context fills `path`.
prefix_result find_prefix(int state, action a, action b, int token, context where,
                          prefix_path &path);

// ---- two_tokens.cpp
// Whether the token after the conflicting one always tells the actions
// apart in the grammar: then no input is derived both ways here.
bool second_token_decides(int state, const std::vector<action> &actions, int token);

}  // namespace explain
