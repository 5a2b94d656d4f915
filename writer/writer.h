// The parser writer: tables, compressed action and goto tables, the
// skeleton with the actions, and the grammar's trailing text.
#pragma once

// Last stage before finish: completes the parser file.
void write_parser();
