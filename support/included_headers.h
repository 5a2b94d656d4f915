// The headers that a piece of the grammar's C text includes by quoted
// name, read as the C compiler would read them, for the declarations the
// parser file must agree with.
#pragma once

#include <string>

#include "support/c_scan.h"

// Adds to `names.functions` the functions that the headers named in
// `names.includes` declare, and those of the headers they include in
// turn. A header is looked for beside the file that includes it (the text
// itself lies in `directory`), then in each -I directory in order; one
// that is not found is passed over without a word, and each is read once.
void scan_included_headers(file_scope_names &names, const std::string &directory);

// The directory of the grammar file, where its own #include "..." lines
// are looked up: "." for a grammar named without one.
std::string grammar_directory();
