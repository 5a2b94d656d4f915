// The safe reductions of lac_reductions.h.
//
// A stack is known by its top states only, the suffix; below it lies any
// path of the automaton into the suffix's first state. The token's action
// in the top state decides: a shift is safe, an error is not, and a
// reduction pops the suffix and pushes the goto's target. When the
// reduction pops more states than the suffix knows, the suffix grows by
// each predecessor of its first state in turn (the states with a
// transition into it), and the reduction is safe only if it is safe on
// every one. The paths of the automaton include every stack the parser
// can reach, so a proof over them holds for the parser; the other way
// round it may fail to prove a reduction that is safe (a path that no
// input reaches), which only costs a check at run time.
#include "writer/lac_reductions.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory_resource>
#include <unordered_map>

#include "automaton/bitset.h"
#include "automaton/states.h"
#include "grammar/grammar.h"
#include "lalr/lookahead.h"
#include "messages/parser_model.h"

lac_safe_reductions lac_safety;

namespace {

// A suffix longer than this drops its first state (the proof then holds
// for more stacks, so it stays sound); one that must grow past
// longest_suffix to pop a rule is not proved.
constexpr std::size_t kept_suffix = 8;
constexpr std::size_t longest_suffix = 12;
// Suffixes explored for one question, and nested explorations; past
// either the answer is "not proved".
constexpr long question_budget = 5000;
constexpr int deepest_nesting = 400;
// All suffixes explored: past this, no further reduction is proved. The
// tokens are taken in the order of their questions, the most first: a
// token that many states reduce on is the one that a parse meets most.
constexpr long total_budget = 1000000;
// The most safe default tokens a state's row takes.
constexpr std::size_t most_default_tokens = 16;

// A suffix: its states, bottom first.
struct suffix {
  int32_t states[longest_suffix];
  uint32_t length;
  int32_t top() const { return states[length - 1]; }
  bool operator==(const suffix &other) const {
    return length == other.length &&
           std::equal(states, states + length, other.states);
  }
};

struct suffix_hash {
  std::size_t operator()(const suffix &key) const {
    uint64_t hash = 0xcbf29ce484222325u ^ key.length;
    for (uint32_t k = 0; k < key.length; ++k) hash = (hash ^ uint32_t(key.states[k])) * 0x100000001b3u;
    return std::size_t(hash ^ hash >> 31);
  }
};

struct safety_work {
  parser_model model;
  // Per state: the states with a transition into it.
  std::vector<std::vector<int32_t>> predecessors;
  // Per token: the states in which it calls for a reduction, and whether
  // that reduction is the default (else an entry of the row).
  struct question {
    int32_t state;
    bool by_default;
  };
  std::vector<std::vector<question>> questions;

  // The answers for the token being asked about, by suffix: 1 safe,
  // 0 not proved, 2 being explored (a cycle, not proved).
  int token = 0;
  std::pmr::unordered_map<suffix, int8_t, suffix_hash> *answers = nullptr;
  long budget = 0;
  long total = 0;
  int nesting = 0;

  bool safe(const suffix &key);
  bool reduce(const suffix &key, int rule);
};

safety_work *work;

bool safety_work::safe(const suffix &key) {
  // A shift or an error on top is answered at once, without a memo.
  int32_t action = model.action(key.top(), token);
  if (action == parser_model::error_action) return false;
  if (action > 0) return true;
  auto [slot, fresh] = answers->try_emplace(key, int8_t(2));
  if (!fresh) return slot->second == 1;
  bool result = false;
  if (--budget >= 0 && ++total <= total_budget && nesting < deepest_nesting) {
    ++nesting;
    result = reduce(key, -action);
    --nesting;
  }
  // Nodes of an unordered_map stay where they are while it grows.
  slot->second = int8_t(result);
  return result;
}

bool safety_work::reduce(const suffix &key, int rule) {
  uint32_t length = uint32_t(rule_length(rule));
  suffix next;
  if (length < key.length) {
    // Pop, push the goto's target, and keep at most kept_suffix states.
    uint32_t kept = key.length - length;
    uint32_t first = kept + 1 > kept_suffix ? kept + 1 - uint32_t(kept_suffix) : 0;
    std::copy(key.states + first, key.states + kept, next.states);
    next.length = kept - first;
    next.states[next.length] = model.goto_state(key.states[kept - 1], rule_lhs[rule]);
    ++next.length;
    return safe(next);
  }
  const std::vector<int32_t> &below = predecessors[std::size_t(key.states[0])];
  if (below.empty() || key.length >= longest_suffix) return false;
  std::copy(key.states, key.states + key.length, next.states + 1);
  next.length = key.length + 1;
  for (int32_t state : below) {
    next.states[0] = state;
    if (!safe(next)) return false;
  }
  return true;
}

// The tokens of the default rule's lookahead rows in a state.
template <class Visit>
void default_lookaheads(int state, int rule, Visit &&visit) {
  for (int row = lookahead_index[state]; row < lookahead_index[state + 1]; ++row) {
    if (lookahead_rule[row] != rule) continue;
    const bit_word *lookaheads = lookahead_sets.row(row);
    for (int w = 0; w < token_set_words; ++w)
      for (bit_word bits = lookaheads[w]; bits; bits &= bits - 1) {
        int token = w * W + std::countr_zero(bits);
        if (token < token_count) visit(token);
      }
  }
}

// A token the analysis leaves alone: the error token, which recovery
// shifts by its own path, and the end of input where the grammar names
// it, which the parser looks up under either number.
bool unanalysed(int token) {
  if (token == error_symbol_number) return true;
  return end_token_alias > 0 && (token == 0 || token == end_token_alias);
}

void gather_questions() {
  const parser_model &model = work->model;
  work->questions.assign(std::size_t(token_count), {});
  work->predecessors.assign(std::size_t(state_count), {});
  for (int state = 0; state < state_count; ++state) {
    if (const shift_list *shifts = state_shifts[state])
      for (int32_t target : shifts->targets)
        if (target) work->predecessors[std::size_t(target)].push_back(int32_t(state));
    const std::vector<parser_model::entry> &row = model.rows[std::size_t(state)];
    if (row.empty()) continue;  // reduces without reading
    for (const parser_model::entry &entry : row) {
      if (entry.action >= 0 || entry.action == parser_model::error_action) continue;
      if (unanalysed(entry.token))
        lac_safety.checked_rules[std::size_t(-entry.action)] = 1;
      else
        work->questions[std::size_t(entry.token)].push_back({int32_t(state), false});
    }
    int rule = model.default_rule[std::size_t(state)];
    if (rule == 0) continue;
    default_lookaheads(state, rule, [&](int token) {
      if (unanalysed(token) || model.action(state, token) != -rule) return;
      auto found = std::lower_bound(row.begin(), row.end(), token,
                                    [](const parser_model::entry &e, int t) { return e.token < t; });
      if (found != row.end() && found->token == token) return;
      work->questions[std::size_t(token)].push_back({int32_t(state), true});
    });
  }
}

void answer_questions() {
  std::vector<int32_t> order;
  for (int token = 0; token < token_count; ++token)
    if (!work->questions[std::size_t(token)].empty()) order.push_back(int32_t(token));
  std::stable_sort(order.begin(), order.end(), [](int32_t a, int32_t b) {
    return work->questions[std::size_t(a)].size() > work->questions[std::size_t(b)].size();
  });
  for (int32_t token : order) {
    const std::vector<safety_work::question> &asked = work->questions[std::size_t(token)];
    if (asked.empty()) continue;
    work->token = token;
    // The answers' nodes come from one pool, released at once.
    std::pmr::monotonic_buffer_resource pool;
    std::pmr::unordered_map<suffix, int8_t, suffix_hash> answers(&pool);
    work->answers = &answers;
    for (const safety_work::question &q : asked) {
      work->budget = question_budget;
      suffix start;
      start.states[0] = q.state;
      start.length = 1;
      bool proved = work->safe(start);
      if (q.by_default) {
        if (proved) lac_safety.default_tokens[std::size_t(q.state)].push_back(int32_t(token));
      } else if (!proved) {
        int rule = -work->model.action(q.state, token);
        lac_safety.checked_rules[std::size_t(rule)] = 1;
      }
    }
    work->answers = nullptr;
  }
  // A state with many safe tokens is one that ends a whole construct (a
  // statement before any keyword that may start the next one): the parse
  // meets it once a construct, not once a token, and its row would grow
  // by every one of them. Such states keep their check.
  for (std::vector<int32_t> &tokens : lac_safety.default_tokens) {
    if (tokens.size() > most_default_tokens)
      tokens.clear();
    else
      std::sort(tokens.begin(), tokens.end());
  }
}

}  // namespace

void find_lac_safe_reductions() {
  lac_safety.default_tokens.assign(std::size_t(state_count), {});
  lac_safety.checked_rules.assign(std::size_t(rule_count + 1), 0);
  safety_work local;
  work = &local;
  local.model = build_parser_model(true);
  gather_questions();
  answer_questions();
  lac_safety.any_checked_rule =
      std::find(lac_safety.checked_rules.begin(), lac_safety.checked_rules.end(), 1) !=
      lac_safety.checked_rules.end();
  work = nullptr;
}

void release_lac_safe_reductions() {
  std::vector<std::vector<int32_t>>().swap(lac_safety.default_tokens);
  std::vector<uint8_t>().swap(lac_safety.checked_rules);
}
