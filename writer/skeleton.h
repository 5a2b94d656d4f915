// The parser file's text after its tables: the skeleton with the actions
// inserted, and the grammar's trailing text.
#pragma once

class text_buffer;

// Steps 14 to 16 of write_parser: the pure line, the skeleton with the
// actions, and the grammar's trailing text.
void write_skeleton_and_epilogue(text_buffer &out);
// True when a skeleton line is a "#line" directive (dropped under -l).
bool is_line_directive(const char *line);
