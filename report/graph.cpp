// The -g graph: the automaton as a Graphviz digraph. Each state is a box
// labelled with its number, its kernel items as the report writes them and
// its actions other than transitions: the reductions with their lookahead
// tokens as the report lists them, the tokens %nonassoc made errors, and,
// for a state that keeps a conflict, the tokens in conflict (the box is
// then red). Each transition is an edge labelled with its symbol; a shift
// of the error token is dashed, and the accepting state has a double
// border. With --graph-conflicts only the states around the conflicts are
// drawn (report/graph_focus.cpp chooses them) and the rest is one node.
// The file is written in pieces, so a large automaton costs no more than
// its text.
#include <string>
#include <vector>

#include "automaton/bitset.h"
#include "grammar/grammar.h"
#include "lalr/conflict.h"
#include "lalr/lookahead.h"
#include "report/graph_focus.h"
#include "report/report.h"
#include "support/files.h"
#include "support/settings.h"
#include "support/text_buffer.h"

namespace {

// Text inside a double-quoted DOT string: quotes and backslashes escaped,
// lines ended by "\l" (left-justified).
struct dot_text {
  text_buffer &out;
  void character(char c) {
    if (c == '"' || c == '\\') out.character('\\');
    out.character(c);
  }
  void text(const char *s) {
    while (*s) character(*s++);
  }
  void text(const std::string &s) {
    for (char c : s) character(c);
  }
  void number(int value, int width) { out.number(value, width); }
  void end_line() { out.text("\\l"); }
};

// One reduction of a state as the report lists it: the tokens it is taken
// on (none listed for the default reduction, which the report gives as
// $default), and the tokens it loses to a shift or to an earlier rule.
struct graph_reduction {
  int rule = 0;
  bool by_default = false;
  std::vector<int> tokens;
  std::vector<int> lost;
};

// The actions of the state being drawn, besides its transitions; the sets
// are the working space of every state in turn.
struct state_actions {
  std::vector<graph_reduction> reductions;
  std::vector<int> conflict_tokens;  // ascending
  bit_set claimed;
  bit_set conflicting;

  state_actions() : claimed(token_count), conflicting(token_count) {}

  void collect(int state) {
    reductions.clear();
    conflict_tokens.clear();
    const reduction_list *rules = state_reductions[state];
    if (!rules) return;
    if (state_is_consistent[state]) {
      reductions.push_back({rules->rules[0], true, {}, {}});
      return;
    }
    claimed.clear();
    conflicting.clear();
    if (const shift_list *shifts = state_shifts[state])
      for (int32_t target : shifts->targets) {
        if (target == 0) continue;
        if (state_symbol[target] >= token_count) break;
        set_member(claimed.data(), state_symbol[target]);
      }
    const int default_row = reported_default_row(state);
    for (int row = lookahead_index[state]; row < lookahead_index[state + 1]; ++row) {
      graph_reduction reduction;
      reduction.rule = lookahead_rule[row];
      reduction.by_default = row == default_row;
      const bit_word *lookaheads = lookahead_sets.row(row);
      for (int word = 0; word < token_set_words; ++word) {
        bit_word tokens = lookaheads[word];
        while (tokens) {
          int token = word * W + __builtin_ctzll(tokens);
          tokens &= tokens - 1;
          if (test_member(claimed.data(), token)) {
            reduction.lost.push_back(token);
            set_member(conflicting.data(), token);
          } else if (!reduction.by_default) {
            reduction.tokens.push_back(token);
          }
        }
      }
      set_union(claimed.data(), lookaheads, token_set_words);
      reductions.push_back(std::move(reduction));
    }
    for (int word = 0; word < token_set_words; ++word)
      for (bit_word tokens = conflicting.words[word]; tokens; tokens &= tokens - 1)
        conflict_tokens.push_back(word * W + __builtin_ctzll(tokens));
  }
};

// "head T1 T2 ...": token names after a head, the line broken before it
// grows past about 72 characters.
void write_token_line(dot_text &label, const char *head, const std::vector<int> &tokens,
                      const char *tail = "") {
  label.text(head);
  std::size_t width = std::char_traits<char>::length(head);
  for (int token : tokens) {
    const std::string &name = symbol_names[token];
    if (width > 8 && width + name.size() > 72) {
      label.end_line();
      label.text("    ");
      width = 4;
    }
    label.character(' ');
    label.text(name);
    width += name.size() + 1;
  }
  label.text(tail);
  label.end_line();
}

void write_reduction_head(dot_text &label, int rule, bool lost) {
  label.text(lost ? "[reduce " : "reduce ");
  label.number(rule, 0);
  label.text(" (");
  label.text(symbol_names[rule_lhs[rule]]);
  label.text(lost ? ")] on" : ") on");
}

void write_state_node(text_buffer &out, state_actions &actions, int state) {
  out.text("  s");
  out.number(state, 0);
  out.text(" [label=\"state ");
  out.number(state, 0);
  if (state == accepting_state) out.text(" (accept)");
  dot_text label{out};
  label.end_line();
  if (const state_core *core = state_cores[state])
    for (int32_t item : core->kernel) {
      append_kernel_item(label, item);
      label.end_line();
    }

  actions.collect(state);
  for (const graph_reduction &reduction : actions.reductions) {
    // A reduction that loses every token it has is only listed as lost.
    if (reduction.by_default) {
      write_reduction_head(label, reduction.rule, false);
      label.text(" $default");
      label.end_line();
    } else if (!reduction.tokens.empty()) {
      write_reduction_head(label, reduction.rule, false);
      write_token_line(label, "", reduction.tokens);
    }
    if (!reduction.lost.empty()) {
      write_reduction_head(label, reduction.rule, true);
      write_token_line(label, "", reduction.lost);
    }
  }
  std::vector<int> errors;
  for (int32_t token : error_actions[state])
    if (token != 0) errors.push_back(token);
  if (!errors.empty()) write_token_line(label, "error on", errors, " (nonassociative)");
  const bool conflicted = !actions.conflict_tokens.empty();
  if (conflicted) write_token_line(label, "conflict on", actions.conflict_tokens);

  out.character('"');
  if (conflicted) out.text(", color=red, fontcolor=red, penwidth=2");
  if (state == accepting_state) out.text(", peripheries=2");
  out.text("];\n");
}

void write_edge(text_buffer &out, int state, int target) {
  out.text("  s");
  out.number(state, 0);
  out.text(" -> s");
  out.number(target, 0);
  out.text(" [label=\"");
  dot_text label{out};
  const int symbol = state_symbol[target];
  label.text(symbol_names[symbol]);
  out.character('"');
  if (symbol == error_symbol_number) out.text(", style=dashed, color=blue, fontcolor=blue");
  out.text("];\n");
}

// The transitions of a drawn state: to drawn states as themselves, the
// others counted into one edge to the summary node.
void write_state_edges(text_buffer &out, int state, const std::vector<uint8_t> *shown) {
  const shift_list *shifts = state_shifts[state];
  if (!shifts) return;
  int hidden = 0;
  for (int32_t target : shifts->targets) {
    if (target == 0) continue;  // a shift removed by precedence
    if (shown && !(*shown)[target]) {
      ++hidden;
      continue;
    }
    write_edge(out, state, target);
  }
  if (hidden == 0) return;
  out.text("  s");
  out.number(state, 0);
  out.text(" -> others [label=\"");
  out.number(hidden, 0);
  out.text(hidden == 1 ? " transition\"" : " transitions\"");
  out.text(", style=dotted];\n");
}

// The summary of the states a conflict graph leaves out, and one edge per
// drawn state that some of them enter.
void write_summary(text_buffer &out, const std::vector<uint8_t> &shown) {
  int hidden_states = 0;
  std::vector<int> entries(std::size_t(state_count), 0);
  for (int state = 0; state < state_count; ++state) {
    if (shown[state]) continue;
    ++hidden_states;
    if (const shift_list *shifts = state_shifts[state])
      for (int32_t target : shifts->targets)
        if (target != 0 && shown[target]) ++entries[target];
  }
  if (hidden_states == 0) return;
  out.text("  others [label=\"");
  out.number(hidden_states, 0);
  if (!conflicts_found)
    out.text(hidden_states == 1 ? " state, no conflict" : " states, no conflict");
  else
    out.text(hidden_states == 1 ? " other state" : " other states");
  out.text("\", shape=ellipse, style=dashed];\n");
  for (int target = 0; target < state_count; ++target) {
    if (entries[target] == 0) continue;
    out.text("  others -> s");
    out.number(target, 0);
    out.text(" [label=\"");
    out.number(entries[target], 0);
    out.text(entries[target] == 1 ? " transition\"" : " transitions\"");
    out.text(", style=dotted];\n");
  }
}

}  // namespace

void write_automaton_graph() {
  std::vector<uint8_t> focus;
  if (graph_conflicts_flag) focus = choose_conflict_focus();
  const std::vector<uint8_t> *shown = graph_conflicts_flag ? &focus : nullptr;

  text_buffer out;
  out.text("digraph automaton {\n  node [shape=box, fontname=\"monospace\"];\n");
  state_actions actions;
  for (int state = 0; state < state_count; ++state) {
    if (shown && !(*shown)[state]) continue;
    write_state_node(out, actions, state);
    write_state_edges(out, state, shown);
    if (out.size() >= 1 << 16) out.flush_in_pieces(graph_file);
  }
  if (shown) write_summary(out, *shown);
  out.text("}\n");
  out.flush_in_pieces(graph_file);
}
