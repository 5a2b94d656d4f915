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

namespace {

constexpr std::size_t copy_block_size = 4608;
constexpr std::size_t base_name_limit = 8;

// Names of the three temporaries, recorded so that finish can remove them.
std::string action_temp_name;
std::string attribute_temp_name;
std::string parser_temp_name;
// Set once the attribute stream has become the .atr file.
bool attribute_file_is_atr;
bool semantic_switch_done;
// The skeleton's name as it was opened, for messages about reading it.
std::string skeleton_name;

void report_open_failure(const char *name) {
  std::fputs("quarn file open: ", stderr);
  std::perror(name);
}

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

void report_write_failure(const char *name, int error) {
  std::fprintf(stderr, "quarn: %s: %s\n", name, std::strerror(error ? error : EIO));
}

// Flushes an output stream and tells whether every write so far reached
// the file; reports the failure otherwise.
bool flushed_ok(FILE *stream, const char *name) {
  errno = 0;
  int flushed = std::fflush(stream);
  int error = errno;
  if (flushed == 0 && !std::ferror(stream)) return true;
  report_write_failure(name, error);
  return false;
}

bool closed_ok(FILE *&stream, const char *name) {
  bool ok = flushed_ok(stream, name);
  errno = 0;
  if (std::fclose(stream) != 0 && ok) {
    report_write_failure(name, errno);
    ok = false;
  }
  stream = nullptr;
  return ok;
}

void close_input(FILE *&stream) {
  if (stream) std::fclose(stream);
  stream = nullptr;
}

const char *name_of(FILE *stream) {
  if (stream == parser_file) return parser_temp_name.c_str();
  if (stream == action_file) return action_temp_name.c_str();
  if (stream == attribute_file)
    return attribute_file_is_atr ? attribute_file_name.c_str() : attribute_temp_name.c_str();
  if (stream == guard_file) return guard_file_name.c_str();
  if (stream == report_file) return report_file_name.c_str();
  if (stream == defines_file) return defines_file_name.c_str();
  if (stream == graph_file) return graph_file_name.c_str();
  if (stream == skeleton_file) return skeleton_name.c_str();
  if (stream == grammar_file && grammar_path) return grammar_path;
  return "output";
}

// A fresh temporary in the current directory, created exclusively so that
// no other file can be opened or clobbered in its place.
FILE *open_temporary(const char *pattern, std::string &recorded_name) {
  std::vector<char> name(pattern, pattern + std::strlen(pattern) + 1);
  int descriptor = mkstemp(name.data());
  if (descriptor < 0) {
    report_open_failure(pattern);
    finish(2);
  }
  FILE *stream = fdopen(descriptor, "w+");
  if (!stream) {
    int error = errno;
    close(descriptor);
    std::remove(name.data());
    errno = error;
    report_open_failure(name.data());
    finish(2);
  }
  recorded_name = name.data();
  return stream;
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

// Copies the rest of one stream into another in blocks; tells whether the
// read side ended without an error. The reason of the first failed write
// is kept in *write_error: the stream's error flag outlives it, but errno
// does not, and a later flush or close would report no reason at all.
bool copy_stream(FILE *from, FILE *to, char *buffer, int *write_error = nullptr) {
  std::size_t count;
  while ((count = std::fread(buffer, 1, copy_block_size, from)) > 0) {
    errno = 0;
    if (std::fwrite(buffer, 1, count, to) != count && write_error && !*write_error)
      *write_error = errno ? errno : EIO;
  }
  return !std::ferror(from);
}

mode_t default_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes the parser temporary to its final name. A regular (or new) final
// file is replaced only after the whole text has been written to a fresh
// file beside it, so a failed copy leaves the old file or none; any other
// kind of file (a device, a pipe, a symbolic link) is written directly.
bool copy_parser_to_final_name() {
  if (!flushed_ok(parser_file, parser_temp_name.c_str())) return false;
  const char *final_name = parser_file_name.c_str();
  char *buffer = static_cast<char *>(mallocate(copy_block_size));

  struct stat status;
  bool exists = lstat(final_name, &status) == 0;
  // A write-protected final file is not replaced behind its protection:
  // opening it directly fails and is reported as for any other output.
  bool replace = !exists || (S_ISREG(status.st_mode) && access(final_name, W_OK) == 0);
  std::string staging;
  FILE *out = nullptr;
  if (replace) {
    std::size_t slash = parser_file_name.rfind('/');
    staging = slash == std::string::npos ? std::string() : parser_file_name.substr(0, slash + 1);
    staging += "qpXXXXXX";
    int descriptor = mkstemp(staging.data());
    if (descriptor >= 0) {
      fchmod(descriptor, exists ? (status.st_mode & 07777) : default_file_mode());
      out = fdopen(descriptor, "w");
      if (!out) {
        close(descriptor);
        std::remove(staging.c_str());
      }
    }
    // Where no file can be made beside it (a directory we may not write,
    // a missing directory), the final name is written directly, and a
    // failure to open it is reported under that name.
    if (!out) replace = false;
  }
  if (!out) out = open_file_checked(final_name, "w");

  std::rewind(parser_file);
  int write_error = 0;
  bool ok = copy_stream(parser_file, out, buffer, &write_error);
  if (!ok) report_write_failure(parser_temp_name.c_str(), errno);
  std::free(buffer);
  if (write_error) {
    if (ok) report_write_failure(final_name, write_error);
    std::fclose(out);
    ok = false;
  } else if (!closed_ok(out, final_name)) {
    ok = false;
  }
  if (replace) {
    if (ok && std::rename(staging.c_str(), final_name) != 0) {
      report_write_failure(final_name, errno);
      ok = false;
    }
    if (!ok) std::remove(staging.c_str());
  }
  return ok;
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
  if (stream && !closed_ok(stream, name ? name : name_of(stream))) finish(2);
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

  grammar_file = open_file_checked(grammar_path ? grammar_path : "", "r");
  skeleton_file = open_skeleton("QUARN_SIMPLE", "SIMPLE  .PRS", "SIMPLE.PRS");
  if (verbose_flag) {
    report_file_name = prefixed ? prefix + ".output" : base_name + ".out";
    report_file = open_file_checked(report_file_name.c_str(), "w");
  }
  if (graph_flag) {
    if (!graph_option.empty())
      graph_file_name = graph_option;
    else
      graph_file_name = (prefixed ? prefix : base_name) + ".dot";
    graph_file = open_file_checked(graph_file_name.c_str(), "w");
  }
  if (defines_flag) {
    if (!defines_option.empty())
      defines_file_name = defines_option;
    else
      defines_file_name = prefixed ? prefix + ".tab.h" : base_name + ".h";
    defines_file = open_file_checked(defines_file_name.c_str(), "w");
  }
  action_file = open_temporary("acXXXXXX", action_temp_name);
  attribute_file = open_temporary("atXXXXXX", attribute_temp_name);
  parser_file = open_temporary("taXXXXXX", parser_temp_name);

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
  FILE *atr = open_file_checked(attribute_file_name.c_str(), "w+");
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

  guard_file = open_file_checked(guard_file_name.c_str(), "w+");
}

void finish(int status) {
  // Write errors are checked only for a run that would otherwise succeed;
  // a failed run keeps what it wrote, and its status.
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

  if (action_file) {
    close_checked(action_file, action_temp_name.c_str());
    std::remove(action_temp_name.c_str());
  }
  if (attribute_file) {
    close_checked(attribute_file, name_of(attribute_file));
    std::remove(attribute_temp_name.c_str());
  }
  close_checked(guard_file, guard_file_name.c_str());
  close_input(grammar_file);
  close_input(skeleton_file);
  close_checked(report_file, report_file_name.c_str());
  close_checked(graph_file, graph_file_name.c_str());
  close_checked(defines_file, defines_file_name.c_str());

  if (result == 0 && parser_file) {
    if (copy_parser_to_final_name()) {
      std::fclose(parser_file);
      parser_file = nullptr;
      std::remove(parser_temp_name.c_str());
    } else {
      result = 2;
    }
  }
  std::exit(result);
}
