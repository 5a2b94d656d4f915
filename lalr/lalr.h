// LALR(1) lookaheads and conflicts, over the automaton of automaton/ and
// the packed grammar of grammar/: the lookahead sets and the numbering of
// gotos (lookahead.h), and conflict resolution by precedence, the counts
// and their reports (conflict.h).
#pragma once

#include "lalr/conflict.h"
#include "lalr/lookahead.h"
