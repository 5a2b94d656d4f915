// The calling interface of the parser when the grammar asks for one of its
// own: the parameters of yyparse (%parse-param), the arguments of yylex
// (%lex-param), and what yyerror receives before the message.
#pragma once

class text_buffer;

// Part of the prologue: macros the skeleton reads in place of its plain
// yyparse(void), yylex and yyerror(message). Writes nothing for a grammar
// that declares none of these.
void write_parser_interface(text_buffer &out);
