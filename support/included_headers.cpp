// Reading the headers that the grammar's C text includes: see
// included_headers.h.
#include "support/included_headers.h"

#include <sys/stat.h>

#include <cstdio>
#include <deque>
#include <set>
#include <utility>

#include "support/diagnostics.h"
#include "support/settings.h"

namespace {

std::string directory_of(const std::string &path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string joined(const std::string &directory, const std::string &name) {
  if (!name.empty() && name[0] == '/') return name;
  if (directory.empty() || directory == ".") return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

bool is_regular_file(const std::string &path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The whole content of a header, or false when it cannot be read.
bool read_header(const std::string &path, std::string &text) {
  std::FILE *stream = std::fopen(path.c_str(), "rb");
  if (!stream) return false;
  char block[8192];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, stream)) > 0) text.append(block, got);
  bool ok = !std::ferror(stream);
  std::fclose(stream);
  return ok;
}

// The header's path as the compiler finds it, or "" when it finds none.
std::string find_header(const std::string &name, const std::string &including_directory) {
  if (!name.empty() && name[0] == '/') return is_regular_file(name) ? name : "";
  std::string beside = joined(including_directory, name);
  if (is_regular_file(beside)) return beside;
  for (const std::string &directory : include_directories) {
    std::string candidate = joined(directory, name);
    if (is_regular_file(candidate)) return candidate;
  }
  return "";
}

}  // namespace

void scan_included_headers(file_scope_names &names, const std::string &directory) {
  // Headers still to read, each with the directory of the file that
  // includes it; a header already read is not read again, which also ends
  // a cycle of headers that include each other.
  std::deque<std::pair<std::string, std::string>> pending;
  for (const std::string &name : names.includes) pending.emplace_back(name, directory);
  std::set<std::string> read;
  while (!pending.empty()) {
    auto [name, including_directory] = std::move(pending.front());
    pending.pop_front();
    std::string path = find_header(name, including_directory);
    if (path.empty() || !read.insert(path).second) continue;
    std::string text;
    if (!read_header(path, text)) continue;
    // Only the functions count: what a header declares decides whether the
    // parser declares yyerror and yylex itself.
    file_scope_names found;
    scan_file_scope(text, found);
    names.functions.insert(found.functions.begin(), found.functions.end());
    for (const std::string &nested : found.includes) pending.emplace_back(nested, directory_of(path));
  }
}

std::string grammar_directory() { return directory_of(grammar_path ? grammar_path : ""); }
