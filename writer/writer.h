// The parser writer: the prologue and grammar tables (tables.cpp), the
// compressed action and goto tables (compress.h), the parse records that
// the simple skeleton's loop reads (records.h), and the skeleton with the
// actions and the grammar's trailing text (skeleton.h). It reads the packed
// grammar, the automaton, the lookaheads and resolved conflicts of lalr/,
// and the texts the reader left in the temporaries.
#pragma once

// Last stage before finish: completes the parser file.
void write_parser();
