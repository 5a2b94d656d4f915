#include "test_files.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace test_files {
namespace {

// Passes the directory to a death test's child that runs the program anew.
constexpr const char *inherited_variable = "QUARN_UNIT_TEST_FILES";

std::string temporary_root() {
  const char *named = std::getenv("TMPDIR");
  std::string root = named && *named ? named : "/tmp";
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// Removes a directory and everything below it.
void remove_tree(const std::string &path) {
  if (DIR *listing = opendir(path.c_str())) {
    while (const dirent *entry = readdir(listing)) {
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
        continue;
      std::string inner = path + "/" + entry->d_name;
      if (unlink(inner.c_str()) != 0) remove_tree(inner);
    }
    closedir(listing);
  }
  rmdir(path.c_str());
}

// Made when the program starts; removed by the process that made it, when
// it ends (a forked death-test child shares the object but not the pid).
struct session {
  std::string path;
  pid_t owner = 0;

  session() {
    if (const char *inherited = std::getenv(inherited_variable)) {
      path = inherited;
      return;
    }
    std::string pattern = temporary_root() + "/quarn-unit-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
      std::perror(pattern.c_str());
      std::abort();
    }
    path = name.data();
    owner = getpid();
    setenv(inherited_variable, path.c_str(), 1);
  }

  ~session() {
    if (owner == getpid()) remove_tree(path);
  }

  session(const session &) = delete;
  session &operator=(const session &) = delete;
};

session &the_session() {
  static session files;
  return files;
}

// Made before main, in the program itself rather than in the first death
// test's child that asks for a file.
const session &made_at_start = the_session();

int make_descriptor(const char *stem, std::string &name) {
  std::string pattern = the_session().path + "/" + stem + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  int descriptor = mkstemp(buffer.data());
  if (descriptor < 0) {
    std::perror(pattern.c_str());
    std::abort();
  }
  name = buffer.data();
  return descriptor;
}

}  // namespace

const std::string &directory() { return the_session().path; }

std::string make_file(const char *stem) {
  std::string name;
  close(make_descriptor(stem, name));
  return name;
}

FILE *open_stream() {
  std::string name;
  int descriptor = make_descriptor("stream", name);
  unlink(name.c_str());
  FILE *stream = fdopen(descriptor, "w+");
  if (!stream) std::abort();
  return stream;
}

}  // namespace test_files
