// The option scanner and the settings of one run.
//
// The scanner follows the POSIX conventions with two additions: by default
// operands may stand between options (they are moved behind the options as
// the scan goes), and a variable _POSIX_OPTION_ORDER in the environment
// restores strict order, where the first operand ends the options.
#include "driver/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "support/c_scan.h"
#include "support/diagnostics.h"

int next_argument;  // 0: the scanner has not been initialised yet
const char *option_argument;
int report_option_errors = 1;

namespace {

enum scan_mode { permuting_scan, ordered_scan };

scan_mode mode = permuting_scan;
// Inside an option element: the next letter to take, or nullptr.
const char *cluster_position;
// Operands stepped over by the permuting scan and not yet moved behind the
// options: argv[skipped_first .. skipped_end).
int skipped_first = 1;
int skipped_end = 1;

bool is_operand(const char *element) {
  return element[0] != '-' || element[1] == '\0';
}

// Moves the skipped operands behind the options met since they were
// skipped, keeping the order within both runs, so that the block ends just
// before next_argument.
void move_skipped_block(char **argv) {
  if (skipped_first == skipped_end) {
    skipped_first = skipped_end = next_argument;
    return;
  }
  if (skipped_end == next_argument) return;
  // Rotating [first, next) left by the length of the skipped run swaps the
  // two adjacent runs and keeps the order within each.
  std::rotate(argv + skipped_first, argv + skipped_end, argv + next_argument);
  skipped_first += next_argument - skipped_end;
  skipped_end = next_argument;
}

int end_of_options() {
  if (skipped_first != skipped_end) next_argument = skipped_first;
  return -1;
}

void report_unrecognized(const char *program, char letter) {
  if (!report_option_errors) return;
  int code = static_cast<signed char>(letter);
  if (code >= 32 && code <= 126)
    std::fprintf(stderr, "%s: unrecognized option `-%c'\n", program, letter);
  else
    std::fprintf(stderr, "%s: unrecognized option, character code 0%o\n", program,
                 static_cast<unsigned>(code));
}

// The element at next_argument, "--name" or "--name=argument", looked up
// in the table by its whole name.
int scan_long_option(int argc, char **argv, std::span<const long_option> long_options) {
  const char *name = argv[next_argument++] + 2;
  const char *equals = std::strchr(name, '=');
  const int length = static_cast<int>(equals ? equals - name : std::strlen(name));
  option_argument = nullptr;
  for (const long_option &option : long_options) {
    if (std::strncmp(option.name, name, length) != 0 || option.name[length] != '\0') continue;
    if (equals) {
      if (option.argument == argument_none) {
        if (report_option_errors)
          std::fprintf(stderr, "%s: option `--%.*s' takes no argument\n", argv[0], length, name);
        return '?';
      }
      option_argument = equals + 1;
    } else if (option.argument == argument_required) {
      if (next_argument < argc)
        option_argument = argv[next_argument++];
      else if (report_option_errors)
        std::fprintf(stderr, "%s: no argument for `--%s' option\n", argv[0], name);
    }
    return option.code;
  }
  if (report_option_errors)
    std::fprintf(stderr, "%s: unrecognized option `--%.*s'\n", argv[0], length, name);
  return '?';
}

}  // namespace

void reset_option_scanner() {
  next_argument = 0;
  option_argument = nullptr;
  report_option_errors = 1;
  mode = permuting_scan;
  cluster_position = nullptr;
  skipped_first = skipped_end = 1;
}

int next_option(int argc, char **argv, const char *option_letters,
                std::span<const long_option> long_options) {
  if (next_argument == 0) {
    next_argument = skipped_first = skipped_end = 1;
    cluster_position = nullptr;
    mode = std::getenv("_POSIX_OPTION_ORDER") ? ordered_scan : permuting_scan;
  }

  if (!cluster_position || *cluster_position == '\0') {
    cluster_position = nullptr;
    if (mode == permuting_scan) {
      move_skipped_block(argv);
      while (next_argument < argc && is_operand(argv[next_argument])) ++next_argument;
      skipped_end = next_argument;
    }
    if (next_argument >= argc) return end_of_options();
    if (std::strcmp(argv[next_argument], "--") == 0) {
      ++next_argument;
      move_skipped_block(argv);
      skipped_end = next_argument = argc;
      return end_of_options();
    }
    if (is_operand(argv[next_argument])) return -1;  // ordered scan only
    if (!long_options.empty() && argv[next_argument][1] == '-')
      return scan_long_option(argc, argv, long_options);
    cluster_position = argv[next_argument] + 1;
  }

  char letter = *cluster_position++;
  if (*cluster_position == '\0') ++next_argument;

  const char *known = letter == ':' ? nullptr : std::strchr(option_letters, letter);
  if (!known) {
    report_unrecognized(argv[0], letter);
    return '?';
  }
  if (known[1] != ':') return static_cast<unsigned char>(letter);

  if (*cluster_position != '\0') {
    option_argument = cluster_position;
    ++next_argument;
  } else if (next_argument < argc) {
    option_argument = argv[next_argument++];
  } else {
    if (report_option_errors)
      std::fprintf(stderr, "%s: no argument for `-%c' option\n", argv[0], letter);
    option_argument = nullptr;
  }
  cluster_position = nullptr;
  return static_cast<unsigned char>(letter);
}

namespace {

// Every spelling of every option, short ("-d") or long ("--defines"), with
// what it sets. The scanner's letters and its table of long options are
// made from these rows, so an option is added by adding its row (and its
// usage line). `apply` receives the argument, or nullptr when the option
// came without one.
struct option_spelling {
  const char *spelling;
  option_argument_kind argument;
  void (*apply)(const char *argument);
};

void set_text(std::string &setting, const char *argument) { setting = argument ? argument : ""; }

// A header named by -H or --defines=file; without a name, the derived one.
void request_header(const char *argument) {
  defines_flag = 1;
  set_text(defines_option, argument);
}
void request_graph(const char *argument) {
  graph_flag = 1;
  set_text(graph_option, argument);
}

// A whole number from 1 to a million; anything else stops the run.
void set_direct_state_limit(const char *argument) {
  long value = 0;
  const char *p = argument;
  while (*p >= '0' && *p <= '9' && value <= 1000000) value = value * 10 + (*p++ - '0');
  if (p == argument || *p || value < 1 || value > 1000000)
    fatal_format("--direct-states needs a number from 1 to 1000000, not \"%s\"", argument);
  direct_state_limit = int(value);
}

[[noreturn]] void print_version(const char *) {
  std::printf("quarn %s\n", QUARN_VERSION);
  std::exit(0);
}
[[noreturn]] void print_help(const char *) {
  write_usage(stdout);
  std::exit(0);
}

const option_spelling option_spellings[] = {
    {"-d", argument_none, request_header},
    {"-l", argument_none, [](const char *) { no_lines_flag = 1; }},
    {"-t", argument_none, [](const char *) { debug_flag = 1; }},
    {"-v", argument_none, [](const char *) { verbose_flag = 1; }},
    {"-y", argument_none, [](const char *) { yacc_flag = 1; }},
    {"-x", argument_none, [](const char *) { explain_flag = 1; }},
    {"-g", argument_none, request_graph},
    {"-o", argument_required, [](const char *a) { set_text(output_option, a); }},
    {"-b", argument_required, [](const char *a) { set_text(file_prefix_option, a); }},
    {"-p", argument_required, [](const char *a) { set_text(symbol_prefix_option, a); }},
    {"-V", argument_none, print_version},
    {"-h", argument_none, print_help},
    {"-P", argument_none, [](const char *) { pure_flag = 1; }},
    {"-H", argument_required, request_header},
    {"-I", argument_required,
     [](const char *a) {
       if (a) include_directories.emplace_back(a);
     }},
    {"--defines", argument_optional, request_header},
    {"--output", argument_required, [](const char *a) { set_text(output_option, a); }},
    {"--file-prefix", argument_required, [](const char *a) { set_text(file_prefix_option, a); }},
    {"--name-prefix", argument_required, [](const char *a) { set_text(symbol_prefix_option, a); }},
    {"--verbose", argument_none, [](const char *) { verbose_flag = 1; }},
    {"--debug", argument_none, [](const char *) { debug_flag = 1; }},
    {"--no-lines", argument_none, [](const char *) { no_lines_flag = 1; }},
    {"--yacc", argument_none, [](const char *) { yacc_flag = 1; }},
    {"--graph", argument_optional, request_graph},
    {"--graph-conflicts", argument_none,
     [](const char *) {
       graph_flag = 1;
       graph_conflicts_flag = 1;
     }},
    {"--version", argument_none, print_version},
    {"--help", argument_none, print_help},
    {"--lac", argument_none, [](const char *) { lac_flag = 1; }},
    {"--list-errors", argument_none, [](const char *) { list_errors_flag = 1; }},
    {"--compile-errors", argument_required, [](const char *a) { set_text(compile_errors_path, a); }},
    {"--update-errors", argument_required, [](const char *a) { set_text(update_errors_path, a); }},
    {"--direct", argument_none, [](const char *) { direct_parser = 1; }},
    {"--direct-states", argument_required, set_direct_state_limit},
};

constexpr int long_option_code_base = 256;  // above every letter

bool is_long_spelling(const option_spelling &row) { return row.spelling[1] == '-'; }

}  // namespace

void parse_command_line(int argc, char **argv) {
  verbose_flag = defines_flag = debug_flag = yacc_flag = 0;
  explain_flag = graph_flag = graph_conflicts_flag = pure_flag = direct_parser = 0;
  direct_state_limit = default_direct_state_limit;
  lac_flag = list_errors_flag = 0;
  compile_errors_path.clear();
  update_errors_path.clear();
  output_option.clear();
  file_prefix_option.clear();
  symbol_prefix_option.clear();
  defines_option.clear();
  graph_option.clear();
  include_directories.clear();

  if (argc > 0 && argv[0]) {
    const char *slash = std::strrchr(argv[0], '/');
    const char *name = slash ? slash + 1 : argv[0];
    if (std::strcmp(name, "yacc") == 0) yacc_flag = 1;
  }

  std::string letters;
  std::vector<long_option> long_options;
  const int row_count = static_cast<int>(std::size(option_spellings));
  for (int row = 0; row < row_count; ++row) {
    const option_spelling &option = option_spellings[row];
    if (is_long_spelling(option)) {
      long_options.push_back({option.spelling + 2, option.argument, long_option_code_base + row});
    } else {
      letters += option.spelling[1];
      if (option.argument == argument_required) letters += ':';
    }
  }

  int code;
  while ((code = next_option(argc, argv, letters.c_str(), long_options)) != -1) {
    if (code == '?') continue;  // the scanner has reported it
    const option_spelling *option = nullptr;
    if (code >= long_option_code_base) {
      option = &option_spellings[code - long_option_code_base];
    } else {
      for (const option_spelling &row : option_spellings)
        if (!is_long_spelling(row) && row.spelling[1] == code) option = &row;
    }
    option->apply(option->argument == argument_none ? nullptr : option_argument);
  }

  // The prefix starts C names: it must be able to.
  const std::string &prefix = symbol_prefix_option;
  if (!prefix.empty() && !can_begin_c_name(prefix))
    fatal_format("-p prefix %s cannot begin a C name", prefix.c_str());

  if (next_argument >= argc) fatal_error("grammar file not specified");
  grammar_path = argv[next_argument];
  if (next_argument < argc - 1) std::fputs("quarn: warning: extra arguments ignored\n", stderr);
}
