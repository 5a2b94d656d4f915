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

// The long options, taken out of argv before the letters are scanned;
// "--" ends them as it ends the letters. Returns the arguments left.
int take_long_options(int argc, char **argv) {
  int kept = 1;
  bool options_ended = false;
  for (int k = 1; k < argc; ++k) {
    if (!options_ended && std::strcmp(argv[k], "--") == 0) options_ended = true;
    if (!options_ended && std::strcmp(argv[k], "--direct") == 0) {
      direct_parser = 1;
      continue;
    }
    argv[kept++] = argv[k];
  }
  for (int k = kept; k < argc; ++k) argv[k] = nullptr;
  return kept;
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

int next_option(int argc, char **argv, const char *option_letters) {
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

void parse_command_line(int argc, char **argv) {
  verbose_flag = defines_flag = debug_flag = yacc_flag = 0;
  explain_flag = graph_flag = direct_parser = 0;
  output_option.clear();
  file_prefix_option.clear();
  symbol_prefix_option.clear();

  if (argc > 0 && argv[0]) {
    const char *slash = std::strrchr(argv[0], '/');
    const char *name = slash ? slash + 1 : argv[0];
    if (std::strcmp(name, "yacc") == 0) yacc_flag = 1;
  }

  argc = take_long_options(argc, argv);
  int letter;
  while ((letter = next_option(argc, argv, "yvdltxgo:b:p:")) != -1) {
    switch (letter) {
      case 'd': defines_flag = 1; break;
      case 'l': no_lines_flag = 1; break;
      case 't': debug_flag = 1; break;
      case 'v': verbose_flag = 1; break;
      case 'y': yacc_flag = 1; break;
      case 'x': explain_flag = 1; break;
      case 'g': graph_flag = 1; break;
      case 'o': output_option = option_argument ? option_argument : ""; break;
      case 'b': file_prefix_option = option_argument ? option_argument : ""; break;
      case 'p': symbol_prefix_option = option_argument ? option_argument : ""; break;
      default: break;  // '?': the scanner has reported it
    }
  }

  // The prefix starts C names: it must be able to.
  const std::string &prefix = symbol_prefix_option;
  if (!prefix.empty() && !can_begin_c_name(prefix))
    fatal_format("-p prefix %s cannot begin a C name", prefix.c_str());

  if (next_argument >= argc) fatal_error("grammar file not specified");
  grammar_path = argv[next_argument];
  if (next_argument < argc - 1) std::fputs("quarn: warning: extra arguments ignored\n", stderr);
}
