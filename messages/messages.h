// Messages written per error state: the listing of every state in which
// the parser can find a syntax error, with a shortest sentence that makes
// it do so (--list-errors), the messages file compiled into the parser
// (--compile-errors) and brought up to date (--update-errors). The stage
// reads the automaton, the lookaheads and the resolved conflicts, and
// hands the writer one table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One compiled message: the state that reports the error and the text,
// its lines joined by newlines, with $0 and $expected still in it.
struct error_message {
  int32_t state;
  std::string text;
};

// Ascending states; empty unless --compile-errors gave messages.
extern std::vector<error_message> error_messages;

// The optional stage before write_parser: whatever of the three options
// the command line asked for.
void process_error_messages();
