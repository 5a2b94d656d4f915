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
// All suffixes explored: past this, no further reduction is proved.
constexpr long total_budget = 4000000;

struct suffix_hash {
  std::size_t operator()(const std::vector<int32_t> &suffix) const {
    uint64_t hash = 0xcbf29ce484222325u;
    for (int32_t state : suffix) hash = (hash ^ uint32_t(state)) * 0x100000001b3u;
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
  std::unordered_map<std::vector<int32_t>, int8_t, suffix_hash> answers;
  long budget = 0;
  long total = 0;
  int nesting = 0;

  bool safe(const std::vector<int32_t> &suffix);
  bool explore(const std::vector<int32_t> &suffix);
};

safety_work *work;

bool safety_work::safe(const std::vector<int32_t> &suffix) {
  auto [slot, fresh] = answers.try_emplace(suffix, int8_t(2));
  if (!fresh) return slot->second == 1;
  bool result = false;
  if (--budget >= 0 && ++total <= total_budget && nesting < deepest_nesting) {
    ++nesting;
    result = explore(suffix);
    --nesting;
  }
  // The slot may have moved while exploring.
  answers[suffix] = int8_t(result);
  return result;
}

bool safety_work::explore(const std::vector<int32_t> &suffix) {
  int32_t action = model.action(suffix.back(), token);
  if (action == parser_model::error_action) return false;
  if (action > 0) return true;
  int rule = -action;
  std::size_t length = std::size_t(rule_length(rule));
  if (length < suffix.size()) {
    std::vector<int32_t> next(suffix.begin(), suffix.end() - std::ptrdiff_t(length));
    next.push_back(model.goto_state(next.back(), rule_lhs[rule]));
    if (next.size() > kept_suffix) next.erase(next.begin());
    return safe(next);
  }
  const std::vector<int32_t> &below = predecessors[std::size_t(suffix.front())];
  if (below.empty() || suffix.size() >= longest_suffix) return false;
  std::vector<int32_t> longer(suffix.size() + 1);
  std::copy(suffix.begin(), suffix.end(), longer.begin() + 1);
  for (int32_t state : below) {
    longer[0] = state;
    if (!safe(longer)) return false;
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
  for (int token = 0; token < token_count; ++token) {
    const std::vector<safety_work::question> &asked = work->questions[std::size_t(token)];
    if (asked.empty()) continue;
    work->token = token;
    work->answers.clear();
    for (const safety_work::question &q : asked) {
      work->budget = question_budget;
      bool proved = work->safe({q.state});
      if (q.by_default) {
        if (proved) lac_safety.default_tokens[std::size_t(q.state)].push_back(int32_t(token));
      } else if (!proved) {
        int rule = -work->model.action(q.state, token);
        lac_safety.checked_rules[std::size_t(rule)] = 1;
      }
    }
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
