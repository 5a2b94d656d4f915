// Shortest sentences into the error states: a breadth-first search over
// the stacks at which the parser reads, each reached by the shortest
// sentence that leads to it.
#include "messages/error_states.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "automaton/states.h"
#include "grammar/grammar.h"
#include "lalr/lookahead.h"

namespace {

// The top states of a stack, the topmost last, padded with -1.
using stack_context = std::array<int32_t, 3>;

// FNV-1a over a sequence of states.
template <class States> std::size_t states_hash(const States &states) {
  std::size_t h = 1469598103934665603ull;
  for (int32_t s : states) h = (h ^ std::size_t(uint32_t(s))) * 1099511628211ull;
  return h;
}

struct context_hash {
  std::size_t operator()(const stack_context &context) const { return states_hash(context); }
};

// The working state of one search, released when it returns.
struct error_search {
  const parser_model &model;
  struct node {
    std::vector<int32_t> stack;
    int32_t parent;
    int32_t token;
  };
  std::vector<node> nodes;
  // Node indices, hashed and compared by their whole stacks.
  struct stack_hash {
    const std::vector<node> *nodes;
    std::size_t operator()(int32_t index) const { return states_hash((*nodes)[std::size_t(index)].stack); }
  };
  struct stack_equal {
    const std::vector<node> *nodes;
    bool operator()(int32_t a, int32_t b) const {
      return (*nodes)[std::size_t(a)].stack == (*nodes)[std::size_t(b)].stack;
    }
  };
  std::unordered_set<int32_t, stack_hash, stack_equal> distinct{64, stack_hash{&nodes}, stack_equal{&nodes}};
  std::unordered_map<stack_context, int32_t, context_hash> seen;
  // How many stacks, and how many states in all, the search keeps apart
  // before the coarse merge begins.
  std::size_t cells = 0;
  std::size_t exact_budget = 0;
  static constexpr std::size_t exact_cells = 4000000;
  std::vector<error_state_entry> found;  // per state; state -1: none yet
  int missing = 0;                       // states that may report an error, without a sentence
  std::vector<uint8_t> candidate;        // per token: in the list of the node at hand
  std::vector<uint8_t> row_taken;        // per state: its row's tokens are listed

  error_search(const parser_model &m, std::size_t exact) : model(m), exact_budget(exact) {}

  std::vector<int32_t> sentence_of(int32_t index, int32_t last) const {
    std::vector<int32_t> tokens;
    if (last != 0) tokens.push_back(last);
    for (int32_t k = index; k > 0; k = nodes[k].parent) tokens.push_back(nodes[k].token);
    std::reverse(tokens.begin(), tokens.end());
    return tokens;
  }

  // A state can report an error when a token finds no action in it: it
  // reads (it has a row) and, without lookahead correction, has no
  // default or an explicit error.
  // Only a state that a path of transitions without the error token (and
  // without the end of input, whose shift accepts) leads to can be
  // reached by a sentence.
  std::vector<uint8_t> reachable_by_sentences() const {
    std::vector<uint8_t> reached(model.rows.size(), 0);
    std::vector<int32_t> work{0};
    reached[0] = 1;
    while (!work.empty()) {
      int32_t state = work.back();
      work.pop_back();
      const shift_list *shifts = state_shifts[state];
      if (!shifts) continue;
      for (int32_t target : shifts->targets) {
        if (target == 0 || reached[target]) continue;
        int symbol = state_symbol[target];
        if (symbol == error_symbol_number || symbol == 0) continue;
        reached[target] = 1;
        work.push_back(target);
      }
    }
    return reached;
  }

  // With lookahead correction an error is found where a token is read:
  // in state 0 or a state a token's shift enters, or in one that the
  // reductions without a lookahead lead to from there.
  std::vector<uint8_t> reading_states(const std::vector<uint8_t> &reached) const {
    std::vector<uint8_t> reading(model.rows.size(), 0);
    std::vector<int32_t> work{0};
    reading[0] = 1;
    for (int32_t s = 1; s < int32_t(model.rows.size()); ++s)
      if (reached[s] && state_symbol[s] < token_count) {
        reading[s] = 1;
        work.push_back(s);
      }
    while (!work.empty()) {
      int32_t state = work.back();
      work.pop_back();
      int rule = model.default_rule[state];
      if (!model.rows[state].empty() || rule == 0) continue;
      int lhs = rule_lhs[rule];
      for (int g = goto_index[lhs]; g < goto_index[lhs + 1]; ++g) {
        int32_t target = goto_to_state[g];
        if (reading[target] || !reached[target]) continue;
        reading[target] = 1;
        work.push_back(target);
      }
    }
    return reading;
  }

  void count_possible_states() {
    found.resize(model.rows.size());
    std::vector<uint8_t> reached = reachable_by_sentences();
    if (model.lookahead_correction) reached = reading_states(reached);
    for (std::size_t s = 0; s < model.rows.size(); ++s) {
      const auto &row = model.rows[s];
      if (row.empty() || !reached[s]) continue;
      bool can_fail = model.lookahead_correction || model.default_rule[s] == 0;
      for (const auto &e : row) can_fail = can_fail || e.action == parser_model::error_action;
      missing += can_fail;
    }
  }

  // A stack already met is not explored again: the parser does the same
  // from it, and it was reached by a sentence no longer. Stacks that
  // differ only below their top are kept apart, since a reduction may
  // uncover any state of them and the lookahead check there decides
  // where the error is found. Once `exact_budget` stacks are kept, or
  // their states come to `exact_cells` in all (a search that follows one
  // ever deeper recursion gets there soon, since each of its stacks is
  // one longer than the last), a stack
  // whose top three states agree with those of one added past the budget
  // is taken as that one, which keeps the search finite but may miss a
  // state that only a deeper difference reaches.
  void add(const std::vector<int32_t> &stack, int32_t parent, int32_t token) {
    nodes.push_back({stack, parent, token});
    int32_t index = int32_t(nodes.size() - 1);
    if (!distinct.insert(index).second) {
      nodes.pop_back();
      return;
    }
    if (nodes.size() <= exact_budget && cells + stack.size() <= exact_cells) {
      cells += stack.size();
      return;
    }
    cells = exact_cells + 1;
    stack_context context;
    context.fill(-1);
    std::size_t kept = std::min(stack.size(), context.size());
    std::copy(stack.end() - std::ptrdiff_t(kept), stack.end(), context.end() - std::ptrdiff_t(kept));
    if (!seen.emplace(context, index).second) {
      distinct.erase(index);
      nodes.pop_back();
    }
  }

  void record(int32_t index, int32_t token, int32_t state, const std::vector<int32_t> &stack) {
    error_state_entry &entry = found[state];
    if (entry.state >= 0) return;
    entry.state = state;
    entry.tokens = sentence_of(index, token);
    entry.at_end = token == 0;
    entry.expected = model.expected_tokens(stack);
    --missing;
  }

  // Tries on the node's stack every token that can act differently from
  // the others: those of the rows that the tokens meet, in the order they
  // are met, and one token that is in none of them, for all the rest.
  std::vector<int32_t> work, consulted, tokens, rows_met;
  void expand(int32_t index) {
    tokens.clear();
    rows_met.clear();
    auto take = [&]() {
      for (int32_t s : consulted) {
        if (row_taken[s]) continue;
        row_taken[s] = 1;
        rows_met.push_back(s);
        for (const auto &e : model.rows[s])
          if (!candidate[e.token]) {
            candidate[e.token] = 1;
            tokens.push_back(e.token);
          }
      }
      consulted.clear();
    };
    const std::vector<int32_t> stack = nodes[index].stack;
    consulted.clear();
    model.shifts(stack, -1, work, &consulted);
    take();
    auto try_token = [&](int32_t token) {
      int32_t state = -1;
      parser_model::outcome result = model.run_token(stack, token, work, &consulted, state);
      take();
      if (result == parser_model::detected)
        record(index, token, state, work);
      else if (result == parser_model::shifted)
        add(work, index, token);
    };
    for (std::size_t k = 0; k < tokens.size(); ++k)
      if (tokens[k] != error_symbol_number && tokens[k] != 2) try_token(tokens[k]);
    int32_t other = -1;
    for (int32_t t = 0; t < token_count && other < 0; ++t)
      if (t != error_symbol_number && t != 2 && !candidate[t]) other = t;
    if (other >= 0) try_token(other);
    for (int32_t t : tokens) candidate[t] = 0;
    for (int32_t s : rows_met) row_taken[s] = 0;
  }

  void run(std::size_t budget) {
    count_possible_states();
    candidate.assign(std::size_t(token_count), 0);
    row_taken.assign(model.rows.size(), 0);
    std::vector<int32_t> start{0};
    model.settle(start);
    add(start, -1, -1);
    for (std::size_t next = 0; next < nodes.size() && missing > 0 && next < budget; ++next)
      expand(int32_t(next));
  }
};

}  // namespace

std::vector<error_state_entry> find_error_states(const parser_model &model, std::size_t node_budget,
                                                 std::size_t exact_budget) {
  error_search search(model, exact_budget);
  search.run(node_budget);
  std::vector<error_state_entry> entries;
  for (error_state_entry &entry : search.found)
    if (entry.state >= 0) entries.push_back(std::move(entry));
  return entries;
}

sentence_run run_sentence(const parser_model &model, const std::vector<int32_t> &tokens) {
  sentence_run run;
  std::vector<int32_t> stack{0};
  model.settle(stack);
  for (std::size_t k = 0; k <= tokens.size(); ++k) {
    int32_t token = k < tokens.size() ? tokens[k] : 0;
    parser_model::step step = model.run_token(stack, token);
    if (step.result == parser_model::accepted) {
      run.result = sentence_run::accepted;
      return run;
    }
    if (step.result == parser_model::detected) {
      if (k + 1 < tokens.size()) {
        run.result = sentence_run::early_error;
        run.error_position = k;
        return run;
      }
      run.result = sentence_run::error_at_end;
      run.at_end = token == 0;
      run.state = step.error_state;
      run.expected = model.expected_tokens(step.stack);
      return run;
    }
    stack = std::move(step.stack);
  }
  run.result = sentence_run::accepted;  // not reached: the end is shifted or an error
  return run;
}

namespace {

// The next word of a sentence: a quoted literal (with its escapes) or a
// run of non-blank characters.
std::string_view next_word(std::string_view &text) {
  std::size_t k = 0;
  while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
  text.remove_prefix(k);
  if (text.empty()) return text;
  std::size_t end = 0;
  if (text[0] == '\'' || text[0] == '"') {
    char quote = text[0];
    end = 1;
    while (end < text.size() && text[end] != quote) end += text[end] == '\\' ? 2 : 1;
    end = std::min(end + 1, text.size());
  } else {
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
  }
  std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

}  // namespace

bool read_sentence(const std::string &text, std::vector<int32_t> &tokens, std::string &unknown) {
  tokens.clear();
  std::string_view rest = text;
  std::string_view first = next_word(rest);
  if (first == "%empty" && next_word(rest).empty()) return true;
  rest = text;
  for (std::string_view word = next_word(rest); !word.empty(); word = next_word(rest)) {
    int32_t token = -1;
    // A token by its name or by its alias, as the rules may write it.
    for (int t = 3; t < token_count && token < 0; ++t)
      if (symbol_names[t] == word || (std::size_t(t) < token_aliases.size() && token_aliases[t] == word)) token = t;
    if (token < 0) {
      unknown = std::string(word);
      return false;
    }
    tokens.push_back(token);
  }
  return true;
}

std::string write_sentence(const std::vector<int32_t> &tokens) {
  if (tokens.empty()) return "%empty";
  std::string text;
  for (int32_t t : tokens) {
    if (!text.empty()) text += ' ';
    text += symbol_names[t];
  }
  return text;
}
