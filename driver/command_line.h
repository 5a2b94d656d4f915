// The top of the program: the option scanner, which fills in the settings
// of support/settings.h from the argument vector. Only driver/main.cpp,
// which runs every stage in order, includes it.
#pragma once

#include "support/settings.h"

// Option scanner state (one scanner per process).
extern int next_argument;
extern const char *option_argument;
extern int report_option_errors;

// Returns the next option letter, '?' for an unrecognized one, or -1 when
// the options are exhausted (next_argument then indexes the first operand).
int next_option(int argc, char **argv, const char *option_letters);
// Returns the scanner to its state at program start (for tests that scan
// several argument vectors in one process).
void reset_option_scanner();

// Sets the settings and grammar_path from the argument vector, or ends the
// run ("grammar file not specified").
void parse_command_line(int argc, char **argv);
