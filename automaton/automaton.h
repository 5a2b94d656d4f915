// The LR(0) automaton, built from the packed grammar of grammar/: the
// derivation lists and nullable nonterminals (derivations.h), item closure
// (closure.h), the states with their transitions and reductions
// (states.h), and the useless nonterminals and rules (useless.h), over the
// bit sets of bitset.h.
#pragma once

#include "automaton/bitset.h"
#include "automaton/closure.h"
#include "automaton/derivations.h"
#include "automaton/states.h"
#include "automaton/useless.h"
