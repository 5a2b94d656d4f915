// Staged outputs, the temporaries, and their removal on every way a run
// can end: finish, a fatal error, or a signal.
#include "support/outputs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/diagnostics.h"
#include "support/files.h"

namespace {

constexpr std::size_t copy_block_size = 4608;

// One file that the signal handler removes. The list only grows, and an
// entry is complete before it is linked in, so the handler may walk it at
// any moment; an entry is switched off once its file is gone or has
// become a final output.
struct cleanup_entry {
  cleanup_entry *next;
  volatile sig_atomic_t live;
  // A staging file beside a final name, which even an abort removes: the
  // temporaries of an internal error stay for study, but no output
  // directory is left holding a half-written file.
  bool beside_output;
  char *name;
};

cleanup_entry *volatile cleanup_head;

// One output of the run.
struct output_record {
  std::string final_name;
  // Where the text is written during the run: beside the final name, or
  // (for a direct output) in the temporary directory. Empty for a parser
  // copied straight from its temporary.
  std::string staging_name;
  cleanup_entry *cleanup = nullptr;
  FILE *stream = nullptr;
  // Copied into the final name at the end instead of renamed onto it.
  bool direct = false;
};

// The working state of this module: every output opened so far, in order.
struct output_set {
  std::vector<output_record> records;
};

output_set outputs;

const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void remove_files_on_signal(int signal_number) {
  for (cleanup_entry *entry = cleanup_head; entry; entry = entry->next)
    if (entry->live && (signal_number != SIGABRT || entry->beside_output)) unlink(entry->name);
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// Holds the ending signals back while a file is made and registered, so
// that no signal can come between the two and leave the file behind.
class signals_held {
 public:
  signals_held() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : ending_signals) sigaddset(&held, signal_number);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~signals_held() {
    int error = errno;
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
    errno = error;
  }
  signals_held(const signals_held &) = delete;
  signals_held &operator=(const signals_held &) = delete;

 private:
  sigset_t previous_;
};

cleanup_entry *register_cleanup(const std::string &name, bool beside_output) {
  auto *entry = static_cast<cleanup_entry *>(mallocate(sizeof(cleanup_entry)));
  entry->name = static_cast<char *>(mallocate(name.size() + 1));
  std::memcpy(entry->name, name.c_str(), name.size() + 1);
  entry->beside_output = beside_output;
  entry->live = 1;
  entry->next = cleanup_head;
  cleanup_head = entry;
  return entry;
}

void remove_registered(cleanup_entry *&entry) {
  if (!entry) return;
  if (entry->live) {
    entry->live = 0;
    std::remove(entry->name);
  }
  entry = nullptr;
}

// mkstemp on the pattern; the name made is stored in `name' and known to
// the signal handler before any signal can arrive. -1 with errno set when
// no file can be made.
int make_registered(std::string pattern, bool beside_output, std::string &name,
                    cleanup_entry *&entry) {
  signals_held held;
  int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) return -1;
  name = pattern;
  entry = register_cleanup(name, beside_output);
  return descriptor;
}

std::string directory_part(const std::string &path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

mode_t default_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

enum class staging { beside, direct, failed };

// Decides how an output reaches its final name and, when it can be renamed
// onto it, makes its staging file beside it (with the mode of the file it
// replaces). A regular (or new) final file is replaced by a rename; any
// other kind (a device, a pipe, a symbolic link), and a regular file in a
// directory where nothing can be made, is written directly at the end. On
// failure errno holds the reason, reported under the final name.
staging stage_beside(output_record &record, int &descriptor) {
  const char *final_name = record.final_name.c_str();
  struct stat status;
  bool exists = lstat(final_name, &status) == 0;
  bool regular = exists && S_ISREG(status.st_mode);
  if (exists && S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return staging::failed;
  }
  // A write-protected file is not replaced behind its protection.
  if (regular && access(final_name, W_OK) != 0) return staging::failed;
  if (exists && !regular) return staging::direct;
  descriptor = make_registered(directory_part(record.final_name) + "qoXXXXXX", true,
                               record.staging_name, record.cleanup);
  if (descriptor >= 0) {
    fchmod(descriptor, regular ? (status.st_mode & 07777) : default_file_mode());
    return staging::beside;
  }
  // A new file where none can be made: the directory is missing or may
  // not be written, and that is the failure to open the output.
  return exists ? staging::direct : staging::failed;
}

// Copies the rest of one stream into another in blocks; tells whether the
// read side ended without an error. The reason of the first failed write
// is kept in write_error: the stream's error flag outlives it, but errno
// does not, and a later flush or close would report no reason at all.
bool copy_stream(FILE *from, FILE *to, int &write_error) {
  std::vector<char> buffer(copy_block_size);
  std::size_t count;
  while ((count = std::fread(buffer.data(), 1, copy_block_size, from)) > 0) {
    errno = 0;
    if (std::fwrite(buffer.data(), 1, count, to) != count && !write_error)
      write_error = errno ? errno : EIO;
  }
  return !std::ferror(from);
}

// Copies `from' (read back from its start) into the open stream `to' and
// closes `to'; reports a failed read under from_name and a failed write
// under to_name.
bool copy_and_close(FILE *from, const char *from_name, FILE *to, const char *to_name) {
  std::rewind(from);
  int write_error = 0;
  bool ok = copy_stream(from, to, write_error);
  if (!ok) report_write_failure(from_name, errno);
  if (write_error) {
    if (ok) report_write_failure(to_name, write_error);
    std::fclose(to);
    return false;
  }
  return closed_ok(to, to_name) && ok;
}

// The parser's text is in its temporary: copied now into a staging file
// beside the final name, or left for the direct copy.
bool stage_parser(output_record &parser, FILE *source, const std::string &source_name) {
  if (!flushed_ok(source, source_name.c_str())) return false;
  int descriptor = -1;
  staging how = stage_beside(parser, descriptor);
  if (how == staging::failed) {
    report_open_failure(parser.final_name.c_str());
    return false;
  }
  if (how == staging::direct) {
    parser.direct = true;
    return true;
  }
  FILE *stream = fdopen(descriptor, "w");
  if (!stream) {
    int error = errno;
    close(descriptor);
    errno = error;
    report_open_failure(parser.final_name.c_str());
    return false;
  }
  return copy_and_close(source, source_name.c_str(), stream, parser.final_name.c_str());
}

// A direct output is copied into its final name, opened for writing only
// now; the parser's source is its temporary, any other output's its
// staging file in the temporary directory.
bool copy_direct(const output_record &record, FILE *parser_source,
                 const std::string &parser_source_name) {
  FILE *from = parser_source;
  const std::string *from_name = &parser_source_name;
  if (!record.staging_name.empty()) {
    from = std::fopen(record.staging_name.c_str(), "r");
    from_name = &record.staging_name;
    if (!from) {
      report_open_failure(record.staging_name.c_str());
      return false;
    }
  }
  FILE *to = std::fopen(record.final_name.c_str(), "w");
  bool ok;
  if (!to) {
    report_open_failure(record.final_name.c_str());
    ok = false;
  } else {
    ok = copy_and_close(from, from_name->c_str(), to, record.final_name.c_str());
  }
  if (from != parser_source) std::fclose(from);
  return ok;
}

}  // namespace

void report_open_failure(const char *name) {
  std::fputs("quarn file open: ", stderr);
  std::perror(name);
}

void report_write_failure(const char *name, int error) {
  std::fprintf(stderr, "quarn: %s: %s\n", name, std::strerror(error ? error : EIO));
}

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

std::string temporary_directory() {
  std::string directory;
  const char *named = std::getenv("TMPDIR");
  if (named && *named) {
    directory = named;
  } else {
#ifdef P_tmpdir
    directory = P_tmpdir;
#else
    directory = "/tmp";
#endif
  }
  while (!directory.empty() && directory.back() == '/') directory.pop_back();
  return directory;
}

void protect_outputs_from_signals() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = remove_files_on_signal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : ending_signals) {
    struct sigaction previous;
    if (sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
      continue;
    sigaction(signal_number, &action, nullptr);
  }
  sigaction(SIGABRT, &action, nullptr);
  signal(SIGXFSZ, SIG_IGN);
}

FILE *make_temporary(const char *prefix, std::string &recorded_name) {
  std::string pattern = temporary_directory() + "/" + prefix + "XXXXXX";
  cleanup_entry *entry = nullptr;
  int descriptor = make_registered(pattern, false, recorded_name, entry);
  if (descriptor < 0) {
    report_open_failure(pattern.c_str());
    finish(2);
  }
  FILE *stream = fdopen(descriptor, "w+");
  if (!stream) {
    int error = errno;
    close(descriptor);
    remove_registered(entry);
    errno = error;
    report_open_failure(recorded_name.c_str());
    finish(2);
  }
  return stream;
}

void remove_temporary(const std::string &name) {
  for (cleanup_entry *entry = cleanup_head; entry; entry = entry->next) {
    if (entry->live && name == entry->name) {
      cleanup_entry *found = entry;
      remove_registered(found);
      return;
    }
  }
}

FILE *open_output(const std::string &final_name) {
  output_record record;
  record.final_name = final_name;
  int descriptor = -1;
  staging how = stage_beside(record, descriptor);
  if (how == staging::failed) {
    report_open_failure(final_name.c_str());
    finish(2);
  }
  if (how == staging::direct) {
    record.direct = true;
    descriptor = make_registered(temporary_directory() + "/qoXXXXXX", false,
                                 record.staging_name, record.cleanup);
    if (descriptor < 0) {
      report_open_failure((temporary_directory() + "/qoXXXXXX").c_str());
      finish(2);
    }
  }
  record.stream = fdopen(descriptor, "w+");
  if (!record.stream) {
    int error = errno;
    close(descriptor);
    remove_registered(record.cleanup);
    errno = error;
    report_open_failure(final_name.c_str());
    finish(2);
  }
  outputs.records.push_back(record);
  return record.stream;
}

const char *output_stream_name(FILE *stream) {
  if (!stream) return nullptr;
  for (const output_record &record : outputs.records)
    if (record.stream == stream) return record.final_name.c_str();
  return nullptr;
}

void forget_output_stream(FILE *stream) {
  for (output_record &record : outputs.records)
    if (record.stream == stream) record.stream = nullptr;
}

bool close_output_streams(bool check) {
  bool ok = true;
  for (output_record &record : outputs.records) {
    if (!record.stream) continue;
    if (check && ok) {
      ok = closed_ok(record.stream, record.final_name.c_str());
    } else {
      std::fclose(record.stream);
      record.stream = nullptr;
    }
  }
  return ok;
}

bool commit_outputs(const std::string &parser_name, FILE *parser_source,
                    const std::string &parser_source_name) {
  bool ok = true;
  if (parser_source) {
    output_record parser;
    parser.final_name = parser_name;
    ok = stage_parser(parser, parser_source, parser_source_name);
    outputs.records.push_back(parser);
  }
  // Every text is complete before any final file changes. The direct
  // copies go first: they are the ones that can fail half-way (a device,
  // a full disk), and a failure there leaves the renamed outputs untouched.
  for (const output_record &record : outputs.records)
    if (ok && record.direct) ok = copy_direct(record, parser_source, parser_source_name);
  for (output_record &record : outputs.records) {
    if (!ok || record.direct) continue;
    if (std::rename(record.staging_name.c_str(), record.final_name.c_str()) != 0) {
      report_write_failure(record.final_name.c_str(), errno);
      ok = false;
    } else if (record.cleanup) {
      record.cleanup->live = 0;
    }
  }
  discard_outputs();
  return ok;
}

void discard_outputs() {
  for (output_record &record : outputs.records) remove_registered(record.cleanup);
}

void block_ending_signals() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal_number : ending_signals) sigaddset(&held, signal_number);
  sigprocmask(SIG_BLOCK, &held, nullptr);
}
