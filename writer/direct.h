// The parser written as code (--direct, %define api.parser direct): each
// state becomes a block that tests the lookahead with a switch and jumps to
// the code of its shift or reduction, each nonterminal a switch on the
// uncovered state. The blocks are derived from the parse records, the same
// numbers the table parser reads, so that both take the same action on
// every token; the skeleton's own code (stack growth, error recovery, the
// action switch, acceptance) is shared, and the machine returns into it
// for everything but the common steps.
#pragma once

class text_buffer;

// --direct asks for the machine; the semantic parser stays table-driven.
bool writes_direct_machine();
// Keeps the automaton's nonterminal transitions, before the table writer
// releases them.
void keep_direct_gotos();
// Takes the action and goto rows from the parse records, before these are
// written and released.
void gather_direct_machine();
// Whether the machine, once written, shifts into states that it leaves to
// the table parser's loop (in a grammar too large to be written as code in
// whole).
bool direct_machine_shifts_in_table();
// Whether it goes to such states through the table parser's goto.
bool direct_machine_goes_to_table();
// The machine at the skeleton's "%machine" line: the dispatch on the state
// number, the state blocks, the reductions and the gotos. Releases what
// gather_direct_machine took.
void write_direct_machine(text_buffer &out);
// In place of the action switch of the table parser's reduction: a jump
// to the machine's own code of each action.
void write_direct_action_switch(text_buffer &out);
