// A grammar and an automaton written out by hand, loaded straight into the
// process-wide tables that conflict resolution and the state report read.
// Tests describe the states and lookahead sets they derived on paper; this
// only stores them where the later stages look for them.
#pragma once

#include <cstdio>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "automaton/states.h"
#include "driver/command_line.h"
#include "grammar/grammar.h"
#include "lalr/conflict.h"
#include "lalr/lookahead.h"
#include "support/diagnostics.h"
#include "support/files.h"
#include "test_files.h"

struct hand_automaton {
  struct hand_rule {
    int lhs;
    std::vector<int> rhs;
    int prec_token;  // -1: the last token decides
  };
  struct hand_state {
    int entry_symbol = 0;
    std::vector<int32_t> kernel;
    std::vector<int32_t> targets;
    std::vector<int32_t> rules;
    std::vector<std::vector<int>> lookaheads;  // one per rule, when rows
  };

  std::vector<std::string> names{"$", "error", "$illegal."};
  std::vector<int32_t> precedence{0, 0, 0}, associativity{0, 0, 0};
  std::vector<std::string> nonterminal_names;
  std::vector<hand_rule> rules;
  std::deque<hand_state> states;

  std::deque<state_core> cores;
  std::deque<shift_list> shifts;
  std::deque<reduction_list> reductions;

  int token(const std::string &name, int level = 0, int assoc = ASSOC_NONE) {
    names.push_back(name);
    precedence.push_back(int32_t(level));
    associativity.push_back(int32_t(assoc));
    return int(names.size()) - 1;
  }
  // Nonterminals are numbered after every token: declare all tokens first.
  int nonterminal(const std::string &name) {
    nonterminal_names.push_back(name);
    return int(names.size() + nonterminal_names.size()) - 1;
  }
  int rule(int lhs, std::initializer_list<int> rhs, int prec_token = -1) {
    rules.push_back({lhs, rhs, prec_token});
    return int(rules.size());
  }
  // Index of the item of `rule` with the dot before position `dot`.
  int item(int rule_number, int dot) const {
    int index = 0;
    for (int r = 1; r < rule_number; ++r) index += int(rules[r - 1].rhs.size()) + 1;
    return index + dot;
  }
  hand_state &state() {
    states.emplace_back();
    return states.back();
  }

  // Packs the grammar, stores the states and their rows, and clears the
  // results of earlier runs.
  void load() {
    token_count = int(names.size());
    nonterminal_count = int(nonterminal_names.size());
    symbol_count = token_count + nonterminal_count;
    symbol_names = names;
    symbol_names.insert(symbol_names.end(), nonterminal_names.begin(), nonterminal_names.end());
    symbol_names.emplace_back();
    symbol_precedence = precedence;
    symbol_precedence.resize(symbol_count, 0);
    symbol_associativity = associativity;
    symbol_associativity.resize(symbol_count, 0);
    error_symbol_number = 1;
    start_symbol = token_count;

    rule_count = int(rules.size());
    rule_items.clear();
    rule_lhs.assign(rule_count + 1, 0);
    rule_rhs_start.assign(rule_count + 1, 0);
    rule_precedence.assign(rule_count + 1, 0);
    rule_associativity.assign(rule_count + 1, 0);
    for (int r = 1; r <= rule_count; ++r) {
      const hand_rule &plan = rules[r - 1];
      rule_lhs[r] = int32_t(plan.lhs);
      rule_rhs_start[r] = int32_t(rule_items.size());
      for (int symbol : plan.rhs) {
        rule_items.push_back(int32_t(symbol));
        if (symbol < token_count) {
          rule_precedence[r] = symbol_precedence[symbol];
          rule_associativity[r] = symbol_associativity[symbol];
        }
      }
      if (plan.prec_token >= 0) {
        rule_precedence[r] = symbol_precedence[plan.prec_token];
        rule_associativity[r] = symbol_associativity[plan.prec_token];
      }
      rule_items.push_back(int32_t(-r));
    }
    item_count = int(rule_items.size());
    rule_items.push_back(0);

    state_count = int(states.size());
    accepting_state = state_count - 1;
    token_set_words = set_words(token_count);
    cores.clear();
    shifts.clear();
    reductions.clear();
    state_cores.assign(state_count, nullptr);
    state_symbol.assign(state_count, 0);
    state_shifts.assign(state_count, nullptr);
    state_reductions.assign(state_count, nullptr);
    state_is_consistent.assign(state_count, 0);
    lookahead_index.assign(state_count + 1, 0);
    lookahead_rule.clear();
    for (int s = 0; s < state_count; ++s) {
      const hand_state &plan = states[s];
      cores.push_back({int32_t(s), int32_t(plan.entry_symbol), plan.kernel});
      state_cores[s] = &cores.back();
      state_symbol[s] = int32_t(plan.entry_symbol);
    }
    int rows = 0;
    for (int s = 0; s < state_count; ++s) {
      const hand_state &plan = states[s];
      if (!plan.targets.empty()) {
        shifts.push_back({int32_t(s), plan.targets});
        state_shifts[s] = &shifts.back();
      }
      if (!plan.rules.empty()) {
        reductions.push_back({int32_t(s), plan.rules});
        state_reductions[s] = &reductions.back();
      }
      // A state needs lookaheads when it has several reductions, or one
      // beside a shift on a token, or when it shifts the error token.
      bool shifts_token = !plan.targets.empty() && state_symbol[plan.targets[0]] < token_count;
      bool shifts_error = false;
      for (int32_t target : plan.targets)
        if (state_symbol[target] == error_symbol_number) shifts_error = true;
      bool gets_rows = !plan.rules.empty() && (plan.rules.size() > 1 || shifts_token);
      lookahead_index[s] = int32_t(rows);
      if (gets_rows) {
        rows += int(plan.rules.size());
        for (int32_t r : plan.rules) lookahead_rule.push_back(r);
      }
      state_is_consistent[s] = !gets_rows && !shifts_error;
    }
    lookahead_index[state_count] = int32_t(rows);
    lookahead_sets = bit_matrix(rows, token_count);
    for (int s = 0; s < state_count; ++s) {
      const hand_state &plan = states[s];
      for (std::size_t k = 0; k < plan.lookaheads.size(); ++k)
        for (int token : plan.lookaheads[k])
          set_member(lookahead_sets.row(lookahead_index[s] + int(k)), token);
    }

    user_token_numbers_used = 0;
    user_token_map.clear();
    max_user_token = 255;
    expected_conflict_count = 0;
    state_has_conflicts.clear();
    error_actions.clear();
    conflicts_found = 0;
    claimed_tokens = bit_set();
    shift_token_set = bit_set();
  }
};

// Captures what the code under test writes to the report file.
struct report_capture {
  report_capture() {
    report_file = test_files::open_stream();
    verbose_flag = 1;
  }
  ~report_capture() {
    if (report_file) std::fclose(report_file);
    report_file = nullptr;
    verbose_flag = 0;
  }
  std::string text() {
    std::fflush(report_file);
    std::rewind(report_file);
    std::string result;
    char block[4096];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, report_file)) > 0) result.append(block, n);
    std::fseek(report_file, 0, SEEK_END);
    return result;
  }
};
