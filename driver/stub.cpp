// Placeholder driver until the real one lands: just enough to link and run.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "driver/command_line.h"
#include "driver/diagnostics.h"
#include "driver/files.h"

// Holds the run's shared state and moves it from options to streams to output. parse_command_line
// sets the flags and grammar_path, which open_files needs to derive names and open streams. The
// parser stays in a temporary until finish copies it to parser_file_name, and fatal errors also
// exit through finish.
int failure_status, current_line;
const char *grammar_path;
int verbose_flag, defines_flag, no_lines_flag, debug_flag, yacc_flag;
std::string output_option;
int next_argument, report_option_errors = 1;
const char *option_argument;
FILE *grammar_file, *skeleton_file, *report_file, *defines_file, *action_file,
    *attribute_file, *parser_file, *guard_file;
std::string parser_file_name, attribute_file_name, guard_file_name;

void fatal_error(const char *message) {
  // Before a grammar path is known there is no position to name, so the message gets a plain
  // prefix.
  if (grammar_path) std::fprintf(stderr, "\"%s\", line %d: %s\n", grammar_path, current_line, message);
  else std::fprintf(stderr, "fatal error: %s\n", message);
  finish(1);
}
void fatal_format(const char *format, ...) {
  char buffer[4096];
  va_list args;
  va_start(args, format);
  // Longer messages are cut to 4095 characters plus the terminator.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  fatal_error(buffer);
}
void too_many(const char *what) { fatal_format("limit of %d exceeded, too many %s", 32767, what); }
void internal_error(const char *where) { std::fprintf(stderr, "internal error, %s\n", where); std::abort(); }
void memory_exhausted() { std::fputs("quarn: memory exhausted\n", stderr); finish(1); }
// Memory comes back zeroed; a zero size becomes one byte, so a null result can only mean failure.
void *mallocate(std::size_t size) { void *p = std::calloc(1, size ? size : 1); if (!p) memory_exhausted(); return p; }
// A new handler that returned would make operator new retry; this one exits instead.
void install_memory_handler() { std::set_new_handler([] { memory_exhausted(); }); }
void print_usage() { std::exit(0); }
int next_option(int, char **, const char *) { return -1; }
void parse_command_line(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-v")) verbose_flag = 1;
    else if (!std::strcmp(argv[i], "-d")) defines_flag = 1;
    else grammar_path = argv[i];
  }
}
// Without a dot, find gives npos and the whole path is kept; "calc.tab.y" gives "calc".
std::string make_base_name(const std::string &path) { return path.substr(0, path.find('.')); }
FILE *open_file_checked(const char *name, const char *mode) {
  FILE *f = std::fopen(name, mode);
  if (!f) { std::fputs("quarn file open: ", stderr); std::perror(name); finish(2); }
  return f;
}
void open_files() {
  std::string base = make_base_name(grammar_path);
  grammar_file = open_file_checked(grammar_path, "r");
  const char *simple = std::getenv("QUARN_SIMPLE");
  skeleton_file = open_file_checked(simple ? simple : "SIMPLE  .PRS", "r");
  if (verbose_flag) report_file = open_file_checked((base + ".out").c_str(), "w");
  if (defines_flag) defines_file = open_file_checked((base + ".h").c_str(), "w");
  // Temporaries from tmpfile have no name to clean up and vanish at normal exit.
  action_file = std::tmpfile();
  attribute_file = std::tmpfile();
  parser_file = std::tmpfile();
  parser_file_name = base + ".c";
  attribute_file_name = base + ".atr";
  guard_file_name = base + ".grd";
}
void switch_to_semantic_parser() {}
void finish(int status) {
  // A failed run leaves any existing output untouched. The status test also stops recursion: if
  // opening the output fails, finish(2) skips this block.
  if (status == 0 && parser_file) {
    FILE *out = open_file_checked(parser_file_name.c_str(), "w");
    // Writing left the position at the end, and the stream needs repositioning before it can be
    // read.
    std::rewind(parser_file);
    char block[4608];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, parser_file)) > 0) std::fwrite(block, 1, n, out);
    std::fclose(out);
  }
  std::exit(status);
}
