// The option scanner and the settings it produces.
#pragma once

#include <string>

extern int verbose_flag;   // -v: write the state report
extern int defines_flag;   // -d: write the token-definition header
extern int no_lines_flag;  // -l: no #line directives
extern int debug_flag;     // -t: the parser defines YYDEBUG
extern int yacc_flag;      // -y, or invoked as "yacc": base name "ytab"
extern std::string output_option;  // -o argument, empty when absent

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
