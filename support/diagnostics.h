// Diagnostics, exit statuses and memory exhaustion: the ways a run reports
// an error and ends.
#pragma once

#include <cstddef>
#include <cstdio>

// Status the complete run ends with; set to 1 by the rules reader when a
// symbol is used but never defined.
extern int failure_status;
// 1-based line of the grammar file at which reading stands (0 before).
extern int current_line;
// The grammar file's name as the command line spells it, or nullptr.
extern const char *grammar_path;

// Report a fatal message ("\"%s\", line %d: %s\n" once the grammar is
// named, "fatal error: %s\n" before) and end the run with status 1.
[[noreturn]] void fatal_error(const char *message);
[[noreturn]] void fatal_format(const char *format, ...)
    __attribute__((format(printf, 1, 2)));
// A warning about the grammar: "<grammar>:<line>:  warning:  " and the
// formatted text, on standard error; the status stays as it is.
void warning_format(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The largest number of symbols, rules, items, states, gotos, lookahead
// rows or table cells: what an int index of the generated tables reaches.
inline constexpr long long count_limit = 2147483647;
// "quarn: limit of 2147483647 exceeded, too many <what> (<count>)\n" and
// finish(1). The count says how far past the limit the grammar went; the
// line at which reading stands has nothing to do with it.
[[noreturn]] void too_many(const char *what, long long count);
// "internal error, <where>\n" and abort(): no file is closed or removed.
[[noreturn]] void internal_error(const char *where);
// "quarn: memory exhausted\n" and finish(1).
[[noreturn]] void memory_exhausted();

// Zero-filled block that is never missing (ends the run on exhaustion).
void *mallocate(std::size_t size);

// Route every failed C++ allocation to memory_exhausted().
void install_memory_handler();

// Writes the usage text to `stream`.
void write_usage(FILE *stream);
// Writes the usage text to standard error and exits with status 0: the
// end of a run without arguments.
[[noreturn]] void print_usage();
