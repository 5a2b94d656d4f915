// The top of the program: the option scanner, which fills in the settings
// of support/settings.h from the argument vector. Only driver/main.cpp,
// which runs every stage in order, includes it.
#pragma once

#include <span>

#include "support/settings.h"

// Option scanner state (one scanner per process).
extern int next_argument;
extern const char *option_argument;
extern int report_option_errors;

// How a long option takes its argument: never, always (after '=' or as the
// next element), or only when written "--name=argument".
enum option_argument_kind { argument_none, argument_required, argument_optional };

// One long option, "--name", and the value next_option returns for it.
struct long_option {
  const char *name;  // without the leading "--"
  option_argument_kind argument;
  int code;
};

// Returns the next option letter, '?' for an unrecognized one, or -1 when
// the options are exhausted (next_argument then indexes the first operand).
// With a table of long options, an element "--name" or "--name=argument"
// is looked up in it by its whole name and its code returned; without one,
// such an element is a cluster of letters like any other.
int next_option(int argc, char **argv, const char *option_letters,
                std::span<const long_option> long_options = {});
// Returns the scanner to its state at program start (for tests that scan
// several argument vectors in one process).
void reset_option_scanner();

// Sets the settings and grammar_path from the argument vector, or ends the
// run ("grammar file not specified").
void parse_command_line(int argc, char **argv);
