// The streams of a run: output names, skeleton lookup, temporaries, the
// switch to the semantic-parser files, and finish, which ends every run.
#include "support/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/diagnostics.h"
#include "support/line_directives.h"
#include "support/outputs.h"
#include "support/settings.h"

#ifndef QUARN_SKELETON_RELATIVE_DIR
#define QUARN_SKELETON_RELATIVE_DIR "../share/quarn"
#endif

FILE *grammar_file;
FILE *skeleton_file;
FILE *report_file;
FILE *defines_file;
FILE *action_file;
FILE *attribute_file;
FILE *parser_file;
FILE *guard_file;
FILE *graph_file;

std::string parser_file_name;
std::string attribute_file_name;
std::string attribute_include_name;
std::string guard_file_name;
std::string report_file_name;
std::string defines_file_name;
std::string graph_file_name;
FILE *listing_file;
std::string listing_file_name;
FILE *updated_messages_file;

namespace {

constexpr std::size_t base_name_limit = 8;

// Names of the three temporaries (in the temporary directory), recorded
// so that finish can remove them.
std::string action_temp_name;
std::string attribute_temp_name;
std::string parser_temp_name;
// Set once the attribute stream has become the .atr file.
bool attribute_file_is_atr;
bool semantic_switch_done;
// The skeleton's name as it was opened, for messages about reading it.
std::string skeleton_name;

// Opens a file to read. A directory opens on this host but yields nothing
// but read errors, so it is refused here like any file that cannot be
// opened (errno EISDIR), instead of reading as an empty file.
FILE *open_input(const char *name) {
  FILE *stream = std::fopen(name, "r");
  struct stat status;
  if (stream && fstat(fileno(stream), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(stream);
    errno = EISDIR;
    return nullptr;
  }
  return stream;
}

void close_input(FILE *&stream) {
  if (stream) std::fclose(stream);
  stream = nullptr;
}

const char *name_of(FILE *stream) {
  if (const char *output = output_stream_name(stream)) return output;
  if (stream == parser_file) return parser_temp_name.c_str();
  if (stream == action_file) return action_temp_name.c_str();
  if (stream == attribute_file) return attribute_temp_name.c_str();
  if (stream == skeleton_file) return skeleton_name.c_str();
  if (stream == grammar_file && grammar_path) return grammar_path;
  return "output";
}

std::string executable_directory() {
  std::vector<char> path(256);
  for (;;) {
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return std::string();
    if (static_cast<std::size_t>(length) < path.size()) {
      std::string whole(path.data(), static_cast<std::size_t>(length));
      std::size_t slash = whole.rfind('/');
      return slash == std::string::npos ? std::string() : whole.substr(0, slash);
    }
    path.resize(path.size() * 2);
  }
}

// The skeleton named by the environment variable; else the blank-padded
// name in the current directory; else the copy installed with the program.
// When nothing opens, the failure is the one of the blank-padded name.
FILE *open_skeleton(const char *variable, const char *padded_name, const char *installed_name) {
  if (const char *named = std::getenv(variable)) {
    skeleton_name = named;
    return open_file_checked(named, "r");
  }
  skeleton_name = padded_name;
  if (FILE *local = open_input(padded_name)) return local;
  int error = errno;
  std::string directory = executable_directory();
  if (!directory.empty()) {
    std::string installed =
        directory + "/" QUARN_SKELETON_RELATIVE_DIR "/" + installed_name;
    if (FILE *found = open_input(installed.c_str())) {
      skeleton_name = installed;
      return found;
    }
  }
  errno = error;
  report_open_failure(padded_name);
  finish(2);
}

}  // namespace

std::string make_base_name(const std::string &path) {
  const std::string text = path.empty() ? std::string("ytab    .y  ") : path;
  std::size_t start = text.rfind('\\');
  start = start == std::string::npos ? 0 : start + 1;
  // A dot in a directory part ("./calc.y", "../g/calc.y") does not end the
  // base: only a dot after the last '/' does.
  // The 8-character cut applies to the file name after the last '/'; the
  // directories before it stay whole, so that no output lands outside them.
  std::size_t slash = text.rfind('/');
  std::size_t name_start = (slash == std::string::npos || slash < start) ? start : slash + 1;
  std::size_t dot = text.find('.', name_start);
  std::size_t end = dot == std::string::npos ? text.size() : dot;
  return text.substr(start, name_start - start) +
         text.substr(name_start, std::min(end - name_start, base_name_limit));
}

FILE *open_file_checked(const char *name, const char *mode) {
  FILE *stream = std::strcmp(mode, "r") == 0 ? open_input(name) : std::fopen(name, mode);
  if (!stream) {
    report_open_failure(name);
    finish(2);
  }
  return stream;
}

void check_output(FILE *stream, const char *name) {
  if (stream && !flushed_ok(stream, name ? name : name_of(stream))) finish(2);
}

void check_input(FILE *stream) {
  if (stream && std::ferror(stream)) {
    report_write_failure(name_of(stream), errno);
    finish(2);
  }
}

void close_output(FILE *&stream, const char *name) {
  if (!stream) return;
  FILE *closing = stream;
  bool ok = closed_ok(stream, name ? name : name_of(closing));
  forget_output_stream(closing);
  if (!ok) finish(2);
}

void open_files() {
  std::string base_name;
  if (!output_option.empty())
    base_name = make_base_name(output_option);
  else if (yacc_flag)
    base_name = "ytab";
  else
    base_name = make_base_name(grammar_path ? grammar_path : "");
  // -b names the outputs as POSIX yacc does, from the whole prefix.
  const bool prefixed = !file_prefix_option.empty();
  const std::string &prefix = file_prefix_option;

  protect_outputs_from_signals();
  // A grammar that can be read only once (a pipe) was copied already by
  // the scan ahead of the reading, and is read from that copy.
  if (!grammar_file) grammar_file = open_file_checked(grammar_path ? grammar_path : "", "r");
  skeleton_file = open_skeleton("QUARN_SIMPLE", "SIMPLE  .PRS", "SIMPLE.PRS");
  if (verbose_flag) {
    report_file_name = prefixed ? prefix + ".output" : base_name + ".out";
    report_file = open_output(report_file_name);
  }
  if (graph_flag) {
    if (!graph_option.empty())
      graph_file_name = graph_option;
    else
      graph_file_name = (prefixed ? prefix : base_name) + ".dot";
    graph_file = open_output(graph_file_name);
  }
  if (list_errors_flag) {
    listing_file_name = (prefixed ? prefix : base_name) + ".messages";
    listing_file = open_output(listing_file_name);
  }
  if (!update_errors_path.empty()) updated_messages_file = open_output(update_errors_path);
  if (defines_flag) {
    if (!defines_option.empty())
      defines_file_name = defines_option;
    else
      defines_file_name = prefixed ? prefix + ".tab.h" : base_name + ".h";
    defines_file = open_output(defines_file_name);
  }
  action_file = make_temporary("ac", action_temp_name);
  attribute_file = make_temporary("at", attribute_temp_name);
  parser_file = make_temporary("ta", parser_temp_name);

  if (!output_option.empty())
    parser_file_name = output_option;
  else
    parser_file_name = prefixed ? prefix + ".tab.c" : base_name + ".c";
  attribute_file_name = (prefixed ? prefix : base_name) + ".atr";
  guard_file_name = (prefixed ? prefix : base_name) + ".grd";
  // An #include is found beside the file that holds it: under -b, where
  // the parser, the .grd and the .atr share a directory, the .atr is
  // included by its own name.
  attribute_include_name = attribute_file_name;
  std::size_t slash = attribute_file_name.rfind('/');
  if (prefixed && slash != std::string::npos &&
      parser_file_name.compare(0, slash + 1, attribute_file_name, 0, slash + 1) == 0 &&
      parser_file_name.find('/', slash + 1) == std::string::npos)
    attribute_include_name = attribute_file_name.substr(slash + 1);
}

void switch_to_semantic_parser() {
  // A second "%semantic_parser" changes nothing: reopening the .atr file
  // would throw away the attribute text already written to it.
  if (semantic_switch_done) return;
  semantic_switch_done = true;

  close_input(skeleton_file);
  skeleton_file = open_skeleton("QUARN_HAIRY", "HAIRY   .PRS", "HAIRY.PRS");

  // Read back too, for the line counts of its "#line" directives.
  FILE *atr = open_output(attribute_file_name);
  // Rewinding forgets write errors, so the temporary is checked first.
  check_output(attribute_file, attribute_temp_name.c_str());
  std::rewind(attribute_file);
  if (!copy_attribute_blocks(attribute_file, atr, attribute_file_name)) {
    report_write_failure(attribute_temp_name.c_str(), errno);
    finish(2);
  }
  std::fclose(attribute_file);
  attribute_file = atr;
  attribute_file_is_atr = true;

  guard_file = open_output(guard_file_name);
}

void finish(int status) {
  // From here on the run ends here: a signal may no longer cut it short
  // between moving one output into place and the next.
  block_ending_signals();
  // Write errors are checked only for a run that would otherwise succeed.
  int result = status;
  auto close_checked = [&](FILE *&stream, const char *name) {
    if (!stream) return;
    if (result == 0) {
      if (!closed_ok(stream, name)) result = 2;
    } else {
      std::fclose(stream);
      stream = nullptr;
    }
  };

  close_checked(action_file, action_temp_name.c_str());
  remove_temporary(action_temp_name);
  if (!attribute_file_is_atr) close_checked(attribute_file, attribute_temp_name.c_str());
  remove_temporary(attribute_temp_name);
  close_input(grammar_file);
  close_input(skeleton_file);
  if (!close_output_streams(result == 0)) result = 2;
  report_file = graph_file = defines_file = guard_file = nullptr;
  listing_file = updated_messages_file = nullptr;
  if (attribute_file_is_atr) attribute_file = nullptr;

  if (result == 0) {
    if (!commit_outputs(parser_file_name, parser_file, parser_temp_name)) result = 2;
  } else {
    discard_outputs();
  }
  // A failed run keeps the parser temporary for study.
  if (result == 0 && parser_file) {
    std::fclose(parser_file);
    parser_file = nullptr;
    remove_temporary(parser_temp_name);
  }
  std::exit(result);
}
