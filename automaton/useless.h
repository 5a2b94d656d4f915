// Nonterminals that derive no string of tokens, and rules that no
// derivation of a sentence uses, each reported by a warning at its line.
#pragma once

#include <cstdint>
#include <vector>

// Indexed by symbol number: 1 for every token and for every nonterminal
// that derives some string of tokens.
extern std::vector<uint8_t> productive_flags;
// Indexed by rule number: 1 when some derivation of a sentence from the
// start symbol uses the rule.
extern std::vector<uint8_t> useful_rules;

// Runs after the derivation lists are built; warns on standard error.
void find_useless_rules();
