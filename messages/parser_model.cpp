// The parser as written: the rows and defaults that the parse tables
// encode, and the skeleton's parse steps over them.
#include "messages/parser_model.h"

#include <algorithm>
#include <bit>
#include <map>

#include "automaton/bitset.h"
#include "automaton/states.h"
#include "grammar/grammar.h"
#include "lalr/conflict.h"
#include "lalr/lookahead.h"

namespace {

// One state's actions as the table writer chooses them: the reductions
// of its lookahead rows (a token of several rows keeps the earliest
// rule), the shifts over them, the %nonassoc errors over both; then the
// default, which a state that shifts the error token never has: the only
// rule of a consistent state, else the rule with the most tokens (the
// earliest on a tie), whose entries leave the row. Without a default an
// explicit error is the same as no entry.
void build_row(int state, parser_model &model) {
  std::map<int32_t, int32_t> row;
  const reduction_list *reductions = state_reductions[state];
  const shift_list *shifts = state_shifts[state];
  int first_row = lookahead_index[state];
  int end_row = lookahead_index[state + 1];
  bool reduces = reductions && !reductions->rules.empty();
  bool no_default = false;

  if (reduces) {
    int words = set_words(token_count);
    for (int r = end_row - 1; r >= first_row; --r) {
      const bit_word *lookaheads = lookahead_sets.row(r);
      for (int w = 0; w < words; ++w)
        for (bit_word bits = lookaheads[w]; bits; bits &= bits - 1) {
          int token = w * W + std::countr_zero(bits);
          if (token < token_count) row[token] = -lookahead_rule[r];
        }
    }
  }
  if (shifts)
    for (int32_t target : shifts->targets) {
      if (target == 0) continue;
      int symbol = state_symbol[target];
      if (symbol >= token_count) break;
      row[symbol] = target;
      if (symbol == error_symbol_number) no_default = true;
    }
  if (state < int(error_actions.size()))
    for (int32_t token : error_actions[state]) row[token] = parser_model::error_action;

  int default_rule = 0;
  if (reduces && !no_default) {
    if (state_is_consistent[state]) {
      default_rule = reductions->rules.front();
    } else {
      int best_count = 0;
      for (int r = first_row; r < end_row; ++r) {
        int rule = lookahead_rule[r];
        int count = 0;
        for (const auto &[token, action] : row) count += action == -rule;
        if (count > best_count) {
          best_count = count;
          default_rule = rule;
        }
      }
    }
  }
  std::vector<parser_model::entry> &entries = model.rows[state];
  for (const auto &[token, action] : row) {
    if (default_rule && action == -default_rule) continue;
    if (!default_rule && action == parser_model::error_action) continue;
    entries.push_back({token, action});
  }
  model.default_rule[state] = default_rule;
}

}  // namespace

parser_model build_parser_model(bool lookahead_correction) {
  parser_model model;
  model.lookahead_correction = lookahead_correction;
  model.rows.resize(state_count);
  model.default_rule.assign(state_count, 0);
  for (int state = 0; state < state_count; ++state) build_row(state, model);
  return model;
}

int32_t parser_model::action(int state, int token) const {
  const std::vector<entry> &row = rows[state];
  auto found = std::lower_bound(row.begin(), row.end(), token,
                                [](const entry &e, int t) { return e.token < t; });
  if (found != row.end() && found->token == token) return found->action;
  return default_rule[state] ? -default_rule[state] : error_action;
}

int32_t parser_model::goto_state(int state, int nonterminal) const {
  return goto_to_state[map_goto(state, nonterminal)];
}

namespace {

// Pops a rule's right-hand side and pushes the goto's target.
void reduce(const parser_model &model, std::vector<int32_t> &stack, int rule) {
  stack.resize(stack.size() - std::size_t(rule_length(rule)));
  stack.push_back(model.goto_state(stack.back(), rule_lhs[rule]));
}

}  // namespace

void parser_model::settle(std::vector<int32_t> &stack) const {
  while (rows[stack.back()].empty() && default_rule[stack.back()]) reduce(*this, stack, default_rule[stack.back()]);
}

bool parser_model::shifts(const std::vector<int32_t> &stack, int token, std::vector<int32_t> &work,
                          std::vector<int32_t> *consulted) const {
  work.assign(stack.begin(), stack.end());
  for (;;) {
    int state = work.back();
    if (consulted) consulted->push_back(state);
    int32_t a = action(state, token);
    if (a == error_action) return false;
    if (a > 0) return true;
    reduce(*this, work, -a);
  }
}

parser_model::outcome parser_model::run_token(const std::vector<int32_t> &stack, int token,
                                              std::vector<int32_t> &work,
                                              std::vector<int32_t> *consulted,
                                              int32_t &error_state) const {
  // With lookahead correction a token that would not be shifted is an
  // error in the state that read it, before any reduction.
  if (lookahead_correction && !shifts(stack, token, work, consulted)) {
    work.assign(stack.begin(), stack.end());
    error_state = stack.back();
    return detected;
  }
  work.assign(stack.begin(), stack.end());
  for (;;) {
    int state = work.back();
    if (consulted && !lookahead_correction) consulted->push_back(state);
    int32_t a = action(state, token);
    if (a == error_action) {
      error_state = state;
      return detected;
    }
    if (a > 0) {
      if (token == 0) return accepted;
      work.push_back(a);
      settle(work);
      return shifted;
    }
    reduce(*this, work, -a);
  }
}

parser_model::step parser_model::run_token(const std::vector<int32_t> &stack, int token) const {
  step result;
  result.result = run_token(stack, token, result.stack, &result.consulted, result.error_state);
  return result;
}

std::vector<int32_t> parser_model::expected_tokens(const std::vector<int32_t> &stack) const {
  // Only a token in the row of a state that the reductions reach can be
  // shifted: the tokens of the rows met, until no new row is met.
  std::vector<int32_t> candidates;
  std::vector<uint8_t> candidate(std::size_t(token_count), 0);
  std::vector<uint8_t> row_seen(rows.size(), 0);
  std::vector<int32_t> consulted;
  std::vector<int32_t> work;
  auto take_rows = [&](const std::vector<int32_t> &states) {
    for (int32_t s : states) {
      if (row_seen[s]) continue;
      row_seen[s] = 1;
      for (const entry &e : rows[s])
        if (!candidate[e.token]) {
          candidate[e.token] = 1;
          candidates.push_back(e.token);
        }
    }
  };
  // A token in no row takes every default: the states it meets.
  shifts(stack, -1, work, &consulted);
  take_rows(consulted);
  std::vector<int32_t> expected;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    int token = candidates[k];
    consulted.clear();
    bool shifted = shifts(stack, token, work, &consulted);
    take_rows(consulted);
    if (shifted && token != error_symbol_number && token != 2) expected.push_back(token);
  }
  std::sort(expected.begin(), expected.end());
  return expected;
}
