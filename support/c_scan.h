// What a piece of the grammar's C text declares at file scope, for the
// parts of the parser file that must agree with it: whether it declares or
// defines a function of a given name, and whether it declares a type name
// with typedef. The scan knows comments, string and character constants,
// preprocessor lines and nested braces; a brace of `extern "C" {` does not
// open a scope.
#pragma once

#include <string>

// True when `text` declares or defines the function `name` at file scope
// (the name at brace depth 0 followed by '(' or ')'), or defines it as a
// function-like macro.
bool declares_function(const std::string &text, const char *name);

// True when `text` declares `name` with typedef at file scope.
bool declares_typedef(const std::string &text, const char *name);
