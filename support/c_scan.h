// What a piece of the grammar's C text declares at file scope, for the
// parts of the parser file that must agree with it: the names it declares
// or defines as functions (a name at brace depth 0 followed by '(' or ')',
// or a function-like macro), the names it declares with typedef, and the
// headers it includes by quoted name. Only
// the parser's own names, those beginning with "yy" or "YY", are kept. The
// scan knows comments, string and character constants, preprocessor lines
// and nested braces; a brace of `extern "C" {` does not open a scope.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

struct file_scope_names {
  std::set<std::string> functions;
  std::set<std::string> typedefs;
  // The names of the headers included with #include "name", in order.
  std::vector<std::string> includes;
};

// The names the `size` bytes at `text` declare at file scope, added to
// `names`.
void scan_file_scope(const char *text, std::size_t size, file_scope_names &names);
void scan_file_scope(const std::string &text, file_scope_names &names);

// Whether C names can begin with `prefix`: not empty, letters, digits and
// '_' only, not starting with a digit.
bool can_begin_c_name(const std::string &prefix);
