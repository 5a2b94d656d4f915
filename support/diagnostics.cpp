// Diagnostics, the allocator and the usage text: every way a run reports an
// error, and the point where a run without arguments stops.
#include "support/diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "support/files.h"

int failure_status;
int current_line;
const char *grammar_path;

namespace {

// Fatal messages are composed here first; the messages of this program fit
// easily, but one that embeds a long identifier is composed whole on the
// heap instead of being cut.
constexpr std::size_t message_buffer_size = 200;

const char *const usage_lines[] = {
    "QUARN\t\t\t\t(Jan. 7, 1989)",
    "\tusage:\tquarn -{dlvty} <infile.Y> [-o <outfile.ext>]",
    "\t-d\tgenerate token definition file",
    "\t-l\tfilter #line directives from output file",
    "\t-v\tVerbose.  generate state machine statistics file",
    "\t-t\tdebugging Trace enabled",
    "\t-y\tYacc compatibility. produce files named YTAB.?",
    "\t-o\tOutput filename",
    "\t-b\tfile prefix: name the outputs prefix.tab.c, prefix.tab.h, prefix.output",
    "\t-p\tsymbol prefix: external names start with it instead of yy",
    "\t-x\texplain each conflict with an example input",
    "\t-g\twrite the automaton as a Graphviz graph (.dot)",
    "\t-V\tprint the version and exit",
    "\t-h\tprint this usage text and exit",
    "\t-P\tpure parser: reentrant, yylex gets the value (and location) by pointer",
    "\t-H\theader filename: as -d, writing the token definitions to the file named",
    "\t-I\tdirectory searched, after the grammar's, for headers the grammar includes",
    "\t--defines[=file]\tas -d; with a file, as -H",
    "\t--output=file\tas -o",
    "\t--file-prefix=prefix\tas -b",
    "\t--name-prefix=prefix\tas -p",
    "\t--verbose\tas -v",
    "\t--debug\tas -t",
    "\t--no-lines\tas -l",
    "\t--yacc\tas -y",
    "\t--graph[=file]\tas -g; with a file, the graph's name",
    "\t--version\tas -V",
    "\t--help\tas -h",
    "\t--lac\tlookahead correction: a syntax error is found before the reductions it would make",
    "\t--list-errors\twrite each error state with a shortest sentence into base.messages",
    "\t--compile-errors file\tcompile the messages of a .messages file into the parser",
    "\t--update-errors file\tbring a .messages file up to date with the grammar",
    "\t--graph-conflicts\tas -g, drawing only the states around the conflicts",
    "\t--direct\twrite the parser as code instead of tables (a %semantic_parser stays table-driven)",
    "\t--direct-states=N\twith --direct, at most N states as code, the others in tables (default 600)",
};

void new_handler() { memory_exhausted(); }

}  // namespace

void fatal_error(const char *message) {
  if (grammar_path)
    std::fprintf(stderr, "\"%s\", line %d: %s\n", grammar_path, current_line, message);
  else
    std::fprintf(stderr, "fatal error: %s\n", message);
  finish(1);
}

void fatal_format(const char *format, ...) {
  char buffer[message_buffer_size];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length < 0) {  // an encoding error: report what was composed
    va_end(again);
    buffer[sizeof buffer - 1] = '\0';
    fatal_error(buffer);
  }
  if (static_cast<std::size_t>(length) < sizeof buffer) {
    va_end(again);
    fatal_error(buffer);
  }
  std::vector<char> whole(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(whole.data(), whole.size(), format, again);
  va_end(again);
  fatal_error(whole.data());
}

void warning_format(const char *format, ...) {
  std::fprintf(stderr, "%s:%d:  warning:  ", grammar_path, current_line);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}

void too_many(const char *what, long long count) {
  std::fprintf(stderr, "quarn: limit of %lld exceeded, too many %s (%lld)\n", count_limit, what, count);
  finish(1);
}

void internal_error(const char *where) {
  std::fprintf(stderr, "internal error, %s\n", where);
  std::abort();
}

void memory_exhausted() {
  // finish releases nothing and allocates nothing once the run has failed,
  // so it is safe to call from the middle of a failed allocation.
  std::fputs("quarn: memory exhausted\n", stderr);
  finish(1);
}

void *mallocate(std::size_t size) {
  void *block = std::calloc(size ? size : 1, 1);
  if (!block) memory_exhausted();
  return block;
}

void install_memory_handler() { std::set_new_handler(new_handler); }

void write_usage(FILE *stream) {
  for (const char *line : usage_lines) std::fprintf(stream, "%s\n", line);
}

void print_usage() {
  write_usage(stderr);
  std::exit(0);
}
