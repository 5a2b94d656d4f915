// The "#line" directives of the generated files. Each block of the
// grammar's text copied into an output is preceded by a directive naming
// the grammar and followed by one naming the output itself at its own next
// line, so that compilers and debuggers place the generated code in the
// output. With -l no directive is written at all.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// `name` as a C string literal, quotes included, with '"' and '\' escaped.
std::string quoted_file_name(const std::string &name);

// The grammar's path quoted so.
const std::string &quoted_grammar_path();

// "#line LINE "NAME"\n" naming the grammar, unless -l.
void write_grammar_line(FILE *out, int line);

// A directive naming `out` itself, as `name`, at the line after the
// directive; a line left open is ended first. `out` must be readable.
void write_line_back(FILE *out, const std::string &name);

// Offsets in the attribute temporary where a block of the grammar's text
// ends; the copy of the temporary writes a directive back there.
extern std::vector<long> attribute_block_ends;

// Copies the rest of `from` to `to` (named `to_name`), writing a directive
// back after each of attribute_block_ends, and forgets the offsets. Tells
// whether the read side ended without an error.
bool copy_attribute_blocks(FILE *from, FILE *to, const std::string &to_name);
