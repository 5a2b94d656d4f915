// Conflicts explained (-x): for each token in conflict in each state that
// keeps a conflict, a block on standard error that names the competing
// actions, gives an example input that reaches the conflict, and shows how
// each action derives it. When one input has a derivation for two of the
// actions, the block says "ambiguous"; when the actions need different
// left contexts that LALR(1) merges into one state, it says so.
//
// Reads the packed grammar (grammar/), the LR(0) automaton and nullable
// flags (automaton/), and the lookahead rows and resolved conflicts
// (lalr/). All its working data lives in one struct that is released when
// the explanation has been written; it changes nothing that later stages
// read. It sets up the item closure's tables again for its own use (the
// automaton released them) and releases them when done.
#pragma once

// Runs after the conflict summary and before the parser is written.
void explain_conflicts();
