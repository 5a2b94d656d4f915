// The LR(0) automaton, built from the packed grammar of grammar/: the
// derivation lists and nullable nonterminals (derivations.h), item closure
// (closure.h) and the states with their transitions and reductions
// (states.h), over the bit sets of bitset.h.
#pragma once

#include "automaton/bitset.h"
#include "automaton/closure.h"
#include "automaton/derivations.h"
#include "automaton/states.h"
