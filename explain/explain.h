// Conflicts explained (-x): for each token in conflict in each state that
// keeps a conflict, a block on standard error that names the competing
// actions, gives an example input that reaches the conflict, and shows how
// each action derives it. When one input has a derivation for two of the
// actions, the block says "ambiguous" and gives that input in tokens only;
// when the actions need different left contexts that LALR(1) merges into
// one state, it says so; when the token after the conflicting one always
// tells the actions apart, it says that two tokens of lookahead are needed.
// Verdicts are decided on the grammar itself: precedence settles conflicts
// in the parser, but it changes neither the language nor the contexts.
//
// Reads the packed grammar (grammar/), the LR(0) automaton, nullable and
// productive flags (automaton/), and the lookahead rows and resolved
// conflicts (lalr/). All its working data lives in one struct that is
// released when the explanation has been written; it changes nothing that
// later stages read. It sets up the item closure's tables again for its
// own use (the automaton released them) and releases them when done.
//
// The folder: tables.cpp (item and state tables, the grammar's own
// transitions and lookaheads), trees.cpp (derivation trees and their
// text), derivations.cpp (derivations grown over a prefix), prefixes.cpp
// (the shortest prefix that allows two actions), two_tokens.cpp (whether
// the second token decides), blocks.cpp (the text of each conflict);
// search.h holds what they share.
#pragma once

// With -x, runs before conflict resolution: keeps the transitions and
// lookaheads that precedence is about to remove.
void keep_unresolved_tables();
// Runs after the conflict summary and before the parser is written.
void explain_conflicts();
