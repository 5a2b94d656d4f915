// The declarations of grammars written for newer yaccs (but those that
// name the outputs, which the fuzzer's model of the file names leaves out).
%require "3.2"
%code top { /* top */ }
%define api.pure full
%define parse.error verbose
%define api.value.type {int}
%define api.token.prefix {TOK_}
%define parse.trace
%define lr.type lalr
%code requires { struct context; }
%code provides { int provided(void); }
%code { static int plain; }
%param { struct context *ctx }
%TOKEN NUM
%token END 0 "end of file"
%Left '+'
%expect 0
%%
input : %empty
      | input line ;
      ;
line  : expr '\n'               { $$ = $1; } // it's done
      | error '\n'              { yyerrok; }
      | error YYEOF             { YYABORT; }
      ;
expr  : expr '+' expr           { $$ = $1 + $3; // a } in here
                                }
      | %prec '+' %empty        { $$ = 0; }
      | NUM
      ;
