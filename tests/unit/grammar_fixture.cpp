/*
 * Turns a compact grammar text into the packed global tables that the automaton stages read, and
 * runs those stages for tests. load_grammar splits the text into words, collects names and rules,
 * then numbers tokens before nonterminals and overwrites the tables of the grammar before. It must
 * run first, since run_automaton, run_lookaheads and symbol_number work on the last grammar
 * loaded. The other helpers list token sets as numbers or names and generate a grammar text of a
 * chosen size.
 */
#include "grammar_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <stdexcept>

#include "automaton/derivations.h"
#include "automaton/states.h"
#include "grammar/grammar.h"
#include "lalr/lookahead.h"

namespace {

std::map<std::string, int> numbers;

// A literal keeps its quotes, so a quoted '|' stays a symbol and is not taken for the separator,
// and a quoted blank is one word.
std::vector<std::string> split_words(const std::string &text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = text[i];
    if (std::isspace(c)) {
      ++i;
    } else if (c == '\'') {
      std::size_t end = text.find('\'', i + 1);
      if (end == std::string::npos) throw std::runtime_error("unclosed literal");
      words.push_back(text.substr(i, end - i + 1));
      i = end + 1;
    } else if (c == ':' || c == '|' || c == ';') {
      words.push_back(std::string(1, char(c)));
      ++i;
    } else {
      std::size_t end = i;
      while (end < text.size() && !std::isspace((unsigned char)text[end]) && text[end] != ':' &&
             text[end] != '|' && text[end] != ';' && text[end] != '\'')
        ++end;
      words.push_back(text.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

}  // namespace

void load_grammar(const std::string &text) {
  std::vector<std::string> words = split_words(text);
  std::vector<std::string> nonterminals, tokens = {"$", "error", "$illegal."};
  std::string start;
  std::set<std::string> named(tokens.begin(), tokens.end());
  auto known = [&named](const std::string &name) {
    return named.count(name) != 0;
  };
  auto add = [&named](std::vector<std::string> &list, const std::string &name) {
    list.push_back(name);
    named.insert(name);
  };

  // Declarations come first; rules follow.
  std::size_t w = 0;
  while (w < words.size() && words[w][0] == '%') {
    std::string keyword = words[w++];
    // A name followed by a colon is a left side and ends the declarations: in "%start s s: w" the
    // first s is the start symbol and the second opens the rule.
    while (w < words.size() && words[w][0] != '%' && (w + 1 >= words.size() || words[w + 1] != ":")) {
      if (keyword == "%nterm" && !known(words[w])) add(nonterminals, words[w]);
      if (keyword == "%token" && !known(words[w])) add(tokens, words[w]);
      if (keyword == "%start") start = words[w];
      ++w;
    }
  }
  struct rule {
    std::string lhs;
    std::vector<std::string> rhs;
  };
  std::vector<rule> rules;
  std::string lhs;
  for (; w < words.size(); ++w) {
    const std::string &word = words[w];
    if (w + 1 < words.size() && words[w + 1] == ":") {
      lhs = word;
      if (!known(lhs)) add(nonterminals, lhs);
      rules.push_back({lhs, {}});
      ++w;
    } else if (word == "|") {
      rules.push_back({lhs, {}});
    } else if (word == ";") {
      lhs.clear();
    } else {
      if (lhs.empty()) throw std::runtime_error("symbol outside a rule: " + word);
      rules.back().rhs.push_back(word);
    }
  }
  // Only now are all left sides known. In "s: w ; w: 'x' ;" w is used before its rule, and adding
  // tokens while reading would have made it a token.
  for (const rule &r : rules)
    for (const std::string &s : r.rhs)
      if (!known(s)) add(tokens, s);

  numbers.clear();
  token_count = int(tokens.size());
  nonterminal_count = int(nonterminals.size());
  symbol_count = token_count + nonterminal_count;
  symbol_names.assign(std::size_t(symbol_count) + 1, "");
  for (int i = 0; i < token_count; ++i) numbers[tokens[i]] = i, symbol_names[i] = tokens[i];
  for (int i = 0; i < nonterminal_count; ++i)
    numbers[nonterminals[i]] = token_count + i, symbol_names[token_count + i] = nonterminals[i];
  symbol_precedence.assign(std::size_t(symbol_count), 0);
  symbol_associativity.assign(std::size_t(symbol_count), 0);

  rule_count = int(rules.size());
  rule_lhs.assign(std::size_t(rule_count) + 1, 0);
  rule_rhs_start.assign(std::size_t(rule_count) + 1, 0);
  rule_precedence.assign(std::size_t(rule_count) + 1, 0);
  rule_associativity.assign(std::size_t(rule_count) + 1, 0);
  rule_line.assign(std::size_t(rule_count) + 1, 0);
  rule_items.clear();
  // Each right side is followed by its negated rule number, which both ends it and names the rule.
  // For "s: 'x' 'y' | ;" the tokens are 3 and 4, so the items are 3 4 -1 -2 and the right sides
  // start at 0 and 3. Rules count from 1 because a negated 0 would look like symbol 0.
  for (int r = 1; r <= rule_count; ++r) {
    rule_lhs[r] = int32_t(numbers[rules[r - 1].lhs]);
    rule_rhs_start[r] = int32_t(rule_items.size());
    for (const std::string &s : rules[r - 1].rhs) rule_items.push_back(int32_t(numbers[s]));
    rule_items.push_back(int32_t(-r));
  }
  // Taken before the closing 0 is added, so the count leaves that entry out.
  item_count = int(rule_items.size());
  rule_items.push_back(0);
  start_symbol = start.empty() ? (rules.empty() ? token_count : numbers[rules[0].lhs]) : numbers[start];
  error_symbol_number = 1;
  max_user_token = 255;
  user_token_numbers_used = 0;
  user_token_map.clear();
}

int symbol_number(const std::string &name) {
  // Indexing the map instead would add an unknown name with number 0, which belongs to $.
  auto it = numbers.find(name);
  if (it == numbers.end()) throw std::runtime_error("unknown symbol " + name);
  return it->second;
}

void run_automaton() {
  build_derivations();
  find_nullable();
  build_lr0_states();
}

void run_lookaheads() {
  run_automaton();
  compute_lalr_lookaheads();
}

std::vector<int> set_members(const bit_word *row, int members) {
  std::vector<int> out;
  for (int i = 0; i < members; ++i)
    if (test_member(row, i)) out.push_back(i);
  return out;
}

std::string token_names(const std::vector<int> &tokens) {
  std::string out;
  for (int t : tokens) {
    if (!out.empty()) out += ' ';
    out += symbol_names[t];
  }
  return out;
}

// For n = 2 the text is "S: A0 | A1; A0: a0 | a1 A0; A1: a1 | a0 A1;", which has 2 + 2 * 2 = 6
// rules.
std::string subset_grammar(int n) {
  std::string text = "S:";
  for (int i = 0; i < n; ++i) text += (i ? " | A" : " A") + std::to_string(i);
  text += ";";
  for (int i = 0; i < n; ++i) {
    text += " A" + std::to_string(i) + ": a" + std::to_string(i);
    for (int j = 0; j < n; ++j)
      if (j != i) text += " | a" + std::to_string(j) + " A" + std::to_string(i);
    text += ";";
  }
  return text;
}
