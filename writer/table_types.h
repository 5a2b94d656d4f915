// The element type of each table of the parser file, chosen in one place.
// A table keeps the type it has always had (char for a small token
// translation, short for the others) while every value it holds fits that
// type; a table that holds a larger value is written as int. So a grammar
// within the 16-bit bounds gets the parser it always got, and a larger one
// gets tables that hold its numbers, each no wider than it must be.
#pragma once

#include <cstdint>

#include "support/text_buffer.h"

// Set once a table has been written wider than short: the skeleton's state
// stack and position arrays must then be as wide (skeleton.cpp).
extern bool tables_widened;

// True when a count of the grammar or the automaton (symbols, rules,
// items, states) is past the 16-bit bounds.
bool parser_is_wide();

// The flag value of yypact, yypgoto and yytable (YYFLAG): -32767 within
// the 16-bit bounds; for a larger grammar a value below minus every rule
// number (so that no reduction reads as the flag), and below minus every
// token and state (so that the flag plus either is negative, which the
// skeletons' cell tests count on).
int table_flag();

// The type for a table whose values run from `least` to `most`, given
// the type it has within the 16-bit bounds ("char" or "short").
const char *table_type(const char *narrow, int64_t least, int64_t most);

// write_number_table with the element type chosen by table_type from the
// table's own values.
template <class ValueOf>
void write_sized_table(text_buffer &out, const char *narrow, const char *name, int last_index,
                       int head_width, int width, ValueOf &&value_of) {
  int64_t least = 0;
  int64_t most = 0;
  for (int k = 0; k <= last_index; ++k) {
    int64_t value = value_of(k);
    if (value < least) least = value;
    if (value > most) most = value;
  }
  write_number_table(out, table_type(narrow, least, most), name, last_index, head_width, width,
                     value_of);
}
