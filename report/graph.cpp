// The -g graph: the automaton as a Graphviz digraph. Each state is a box
// labelled with its number and its kernel items as the report writes
// them; each transition is an edge labelled with its symbol. States that
// keep a conflict are drawn in red, the accepting state with a double
// border. The file is written in pieces, so a large automaton costs no
// more than its text.
#include <string>

#include "grammar/grammar.h"
#include "lalr/conflict.h"
#include "lalr/lookahead.h"
#include "report/report.h"
#include "support/files.h"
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
};

void write_state_node(text_buffer &out, int state) {
  out.text("  s");
  out.number(state, 0);
  out.text(" [label=\"state ");
  out.number(state, 0);
  if (state == accepting_state) out.text(" (accept)");
  out.text("\\l");
  dot_text label{out};
  if (const state_core *core = state_cores[state])
    for (int32_t item : core->kernel) {
      append_kernel_item(label, item);
      out.text("\\l");
    }
  out.character('"');
  if (state_has_conflicts[state]) out.text(", color=red, fontcolor=red, penwidth=2");
  if (state == accepting_state) out.text(", peripheries=2");
  out.text("];\n");
}

void write_state_edges(text_buffer &out, int state) {
  const shift_list *shifts = state_shifts[state];
  if (!shifts) return;
  dot_text label{out};
  for (int32_t target : shifts->targets) {
    if (target == 0) continue;  // a shift removed by precedence
    out.text("  s");
    out.number(state, 0);
    out.text(" -> s");
    out.number(target, 0);
    out.text(" [label=\"");
    label.text(symbol_names[state_symbol[target]]);
    out.text("\"];\n");
  }
}

}  // namespace

void write_automaton_graph() {
  text_buffer out;
  out.text("digraph automaton {\n  node [shape=box, fontname=\"monospace\"];\n");
  for (int state = 0; state < state_count; ++state) {
    write_state_node(out, state);
    write_state_edges(out, state);
    if (out.size() >= 1 << 16) out.flush_in_pieces(graph_file);
  }
  out.text("}\n");
  out.flush_in_pieces(graph_file);
}
