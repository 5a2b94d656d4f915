// The -v state report: the conflicts, the token types and every state with
// its items and actions, read from the automaton of automaton/, the
// lookaheads and resolved conflicts of lalr/ and the packed grammar.
#pragma once

#include "grammar/grammar.h"

void write_state_report();

// One kernel item as the report writes it, "lhs  ->  before . after   (rule)",
// without the indent and the newline, into any sink with text(),
// character() and number().
template <class Sink>
void append_kernel_item(Sink &out, int item) {
  int end = item;
  while (rule_items[end] > 0) ++end;
  int rule = -rule_items[end];
  out.text(symbol_names[rule_lhs[rule]]);
  out.text("  ->  ");
  for (int position = rule_rhs_start[rule]; position < item; ++position) {
    out.text(symbol_names[rule_items[position]]);
    out.character(' ');
  }
  out.character('.');
  for (int position = item; position < end; ++position) {
    out.character(' ');
    out.text(symbol_names[rule_items[position]]);
  }
  out.text("   (");
  out.number(rule, 0);
  out.character(')');
}
// -g: the automaton as a Graphviz digraph in graph_file: one node per
// state with its kernel items, one edge per transition.
void write_automaton_graph();
