// Whether two tokens of lookahead settle a conflict: the parser is
// simulated over every stack at once, on the grammar's own transitions and
// lookaheads (precedence removes shifts and reductions that the grammar
// allows, and a continuation it hides would make the answer false), so
// the tokens found can follow at least wherever any one input lets them.
#include <algorithm>

#include "explain/search.h"
#include "lalr/lookahead.h"

namespace explain {

namespace {

// The states from which `length` transitions lead to `state`.
std::vector<int32_t> states_back(int state, int length) {
  std::vector<int32_t> layer{int32_t(state)};
  for (int k = 0; k < length; ++k) {
    std::vector<int32_t> below;
    for (int32_t q : layer) {
      spend(long(work->grammar_predecessors[q].size()) + 1);
      for (int32_t p : work->grammar_predecessors[q]) below.push_back(p);
    }
    std::sort(below.begin(), below.end());
    below.erase(std::unique(below.begin(), below.end()), below.end());
    layer.swap(below);
  }
  return layer;
}

// The parser reduces by `rule` in `state`: the states it can go to, with
// any stack that leads to `state`.
void after_reduction(int state, int rule, std::vector<int32_t> &into) {
  for (int32_t p : states_back(state, rule_length(rule))) {
    int target = grammar_transition(p, rule_lhs[rule]);
    if (target >= 0) into.push_back(int32_t(target));
  }
}

// Starting in `state` with `token` next (-1: any token), the parser
// reduces while it can; collects the states that shift the token into
// `shifted`, or, for any token, every token some state acts on into
// `acted`. Over every stack at once, so the result holds at least what
// any one input can give.
void simulate(std::vector<int32_t> start, int token, std::vector<int32_t> *shifted, bit_set *acted) {
  std::vector<uint8_t> seen(std::size_t(state_count), 0);
  std::vector<int32_t> work_list;
  for (int32_t q : start)
    if (!seen[q]) seen[q] = 1, work_list.push_back(q);
  while (!work_list.empty() && !bound_spent()) {
    int q = work_list.back();
    work_list.pop_back();
    std::vector<int32_t> next;
    spend(1 + long(work->grammar_targets[q].size()));
    if (token >= 0) {
      int target = grammar_transition(q, token);
      if (target >= 0) shifted->push_back(int32_t(target));
    } else {
      for (int32_t target : work->grammar_targets[q])
        if (state_symbol[target] < token_count) set_member(acted->data(), state_symbol[target]);
    }
    if (state_is_consistent[q]) {
      if (const reduction_list *reductions = state_reductions[q])
        after_reduction(q, reductions->rules[0], next);
    } else {
      for (int row = lookahead_index[q]; row < lookahead_index[q + 1]; ++row) {
        if (token < 0)
          set_union(acted->data(), work->grammar_lookaheads.row(row), token_set_words);
        else if (test_member(work->grammar_lookaheads.row(row), token))
          after_reduction(q, lookahead_rule[row], next);
      }
    }
    for (int32_t n : next)
      if (!seen[n]) seen[n] = 1, work_list.push_back(n);
  }
}

// The tokens that can come right after `token` once the action is taken.
bit_set tokens_after(int state, action a, int token) {
  std::vector<int32_t> shifted;
  if (a.rule == 0) {
    shifted.push_back(int32_t(grammar_transition(state, token)));
  } else {
    std::vector<int32_t> start;
    after_reduction(state, a.rule, start);
    simulate(start, token, &shifted, nullptr);
  }
  bit_set acted(token_count);
  simulate(shifted, -1, nullptr, &acted);
  return acted;
}

}  // namespace

bool second_token_decides(int state, const std::vector<action> &actions, int token) {
  if (token == 0) return false;
  std::vector<bit_set> after;
  for (action a : actions) after.push_back(tokens_after(state, a, token));
  for (std::size_t i = 0; i < after.size(); ++i)
    for (std::size_t j = i + 1; j < after.size(); ++j)
      if (sets_intersect(after[i].data(), after[j].data(), token_set_words)) return false;
  // A simulation cut short by the bound proves nothing.
  return !bound_spent();
}

}  // namespace explain
