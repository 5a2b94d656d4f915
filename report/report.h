// The -v state report: the conflicts, the token types and every state with
// its items and actions, read from the automaton of automaton/, the
// lookaheads and resolved conflicts of lalr/ and the packed grammar.
#pragma once

void write_state_report();
