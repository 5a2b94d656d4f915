// The parser's code for the grammar's %destructor, %printer and
// %initial-action pieces. A skeleton names the places: a line "%piece
// NAME" is replaced by the piece's code, and the lines between "%if NAME"
// and "%else" or "%endif" are kept only when the grammar declared pieces
// of that kind ("%else" to "%endif" only when it did not). Without the
// grammar's pieces every such line is dropped, so the parser file is what
// it would be without them.
//
//   destructor      static void yydestruct(int yytype, YYSTYPE *yyvaluep,
//                   [YYLTYPE *yylocationp,] %parse-param...), and
//                   YYDESTRUCT(type, value pointer, location pointer),
//                   which calls it from inside yyparse
//   printer         under YYDEBUG, yyprint_value(FILE *yyo, ...) with the
//                   same parameters, writing " = " and the value of a
//                   symbol that has a printer, and YYPRINT_VALUE(type,
//                   value pointer, location pointer)
//   initial-action  the %initial-action code, with $$ as yylval and @$ as
//                   yylloc (then copied to the bottom of the location
//                   stack)
//
// Another writer of a parser emits the same functions with
// write_destructor_function and write_printer_function.
#pragma once

#include <cstdio>
#include <string>

bool code_piece_present(const std::string &name);
// The code of the place `name` to the parser file.
void write_code_piece_place(const std::string &name);
void write_destructor_function(FILE *out, const std::string &out_name);
void write_printer_function(FILE *out, const std::string &out_name);
