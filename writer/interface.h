// The calling interface of the parser when the grammar asks for one of its
// own: the parameters of yyparse (%parse-param), the arguments of yylex
// (%lex-param), and what yyerror receives before the message.
#pragma once

#include <cstdio>

class text_buffer;

// Part of the prologue: macros the skeleton reads in place of its plain
// yyparse(void), yylex and yyerror(message). Writes nothing for a grammar
// that declares none of these.
void write_parser_interface(text_buffer &out);

// The macros that grammars written for byacc declare and call these
// functions with, once, each inside "#ifndef": YYPARSE_DECL() and
// YYLEX_DECL() expand to the declarators of yyparse and yylex as the
// parser defines and calls them, YYERROR_DECL() to yyerror's with the
// message as `const char *s`, YYERROR_CALL(msg) to the call of yyerror
// inside yyparse. A macro whose bit (byacc_macro_names) is set in
// `defined_by_grammar` is left to the grammar.
void write_byacc_macros(std::FILE *out, unsigned defined_by_grammar);
