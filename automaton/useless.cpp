// A nonterminal is productive when one of its rules holds only tokens and
// productive nonterminals; a rule is useful when it is productive and its
// left side can be reached from the start symbol through useful rules. A
// rule that is not useful can never be reduced on any input, whatever the
// automaton holds for it.
#include "automaton/useless.h"

#include <string>

#include "automaton/derivations.h"
#include "grammar/grammar.h"
#include "support/diagnostics.h"

std::vector<uint8_t> productive_flags;
std::vector<uint8_t> useful_rules;

namespace {

bool rule_is_productive(int rule) {
  for (int item = rule_rhs_start[rule]; rule_items[item] > 0; ++item)
    if (!productive_flags[rule_items[item]]) return false;
  return true;
}

void find_productive() {
  productive_flags.assign(std::size_t(symbol_count), 0);
  for (int token = 0; token < token_count; ++token) productive_flags[token] = 1;
  for (bool changed = true; changed;) {
    changed = false;
    for (int rule = 1; rule <= rule_count; ++rule)
      if (!productive_flags[rule_lhs[rule]] && rule_is_productive(rule)) {
        productive_flags[rule_lhs[rule]] = 1;
        changed = true;
      }
  }
}

void find_useful() {
  useful_rules.assign(std::size_t(rule_count) + 1, 0);
  if (!productive_flags[start_symbol]) return;
  std::vector<uint8_t> reached(std::size_t(symbol_count), 0);
  std::vector<int32_t> pending{int32_t(start_symbol)};
  reached[start_symbol] = 1;
  while (!pending.empty()) {
    int symbol = pending.back();
    pending.pop_back();
    for (const int32_t *rule = derivation_lists(symbol); *rule >= 0; ++rule) {
      if (!rule_is_productive(*rule)) continue;
      useful_rules[*rule] = 1;
      for (int item = rule_rhs_start[*rule]; rule_items[item] > 0; ++item) {
        int x = rule_items[item];
        if (x >= token_count && !reached[x]) {
          reached[x] = 1;
          pending.push_back(int32_t(x));
        }
      }
    }
  }
}

std::string rule_text(int rule) {
  std::string text = symbol_names[rule_lhs[rule]] + ":";
  if (rule_length(rule) == 0) text += " /* empty */";
  for (int item = rule_rhs_start[rule]; rule_items[item] > 0; ++item)
    text += " " + symbol_names[rule_items[item]];
  return text;
}

// A warning at a line of the grammar rather than where reading stopped.
template <typename... Args>
void warn_at(int line, const char *format, Args... args) {
  int reading_line = current_line;
  current_line = line;
  warning_format(format, args...);
  current_line = reading_line;
}

}  // namespace

void find_useless_rules() {
  find_productive();
  find_useful();
  // A symbol used but never defined has no rules and already failed the
  // run; every rule that holds it would only repeat that error.
  if (failure_status != 0) return;
  for (int symbol = token_count; symbol < symbol_count; ++symbol) {
    if (productive_flags[symbol]) continue;
    const int32_t *rules = derivation_lists(symbol);
    warn_at(*rules >= 0 ? rule_line[*rules] : current_line,
            "nonterminal %s derives no string of tokens", symbol_names[symbol].c_str());
  }
  for (int rule = 1; rule <= rule_count; ++rule)
    if (!useful_rules[rule])
      warn_at(rule_line[rule], "rule %d (%s) can never be reduced", rule, rule_text(rule).c_str());
}
