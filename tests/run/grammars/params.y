/* A pure parser with a context of its own: %parse-param hands yyparse the
   input and takes its result back, %lex-param passes the same context to
   the lexer, and %locations gives yyerror the error's location first. */
%pure-parser
%locations
%error-verbose
%parse-param { struct context *ctx }
%lex-param { struct context *ctx }
%{
#include <stdio.h>

struct context {
  const char *input;
  int column;
  int result;
  int errors;
};
%}
%union { int number; }
%{
int yylex(YYSTYPE *value, YYLTYPE *location, struct context *ctx);
void yyerror(YYLTYPE *location, struct context *ctx, const char *message);
%}
%token <number> NUM
%type <number> sum
%left "+" '-'
%%
line    : sum                   { ctx->result = $1; }
        ;
sum     : NUM
        | sum "+" sum           { $$ = $1 + $3; }
        | sum '-' sum           { $$ = $1 - $3; }
        | "(" sum ")"           { $$ = $2; }
        ;
%%
int yylex(YYSTYPE *value, YYLTYPE *location, struct context *ctx)
{
  while (ctx->input[ctx->column] == ' ')
    ++ctx->column;
  location->first_line = location->last_line = 1;
  location->first_column = ctx->column;
  if (ctx->input[ctx->column] == '\0') {
    location->last_column = ctx->column;
    return 0;
  }
  if (ctx->input[ctx->column] >= '0' && ctx->input[ctx->column] <= '9') {
    value->number = 0;
    while (ctx->input[ctx->column] >= '0' && ctx->input[ctx->column] <= '9')
      value->number = value->number * 10 + ctx->input[ctx->column++] - '0';
    location->last_column = ctx->column;
    return NUM;
  }
  location->last_column = ctx->column + 1;
  return ctx->input[ctx->column++];
}

void yyerror(YYLTYPE *location, struct context *ctx, const char *message)
{
  ++ctx->errors;
  printf("%d-%d: %s\n", location->first_column, location->last_column, message);
}

/* Two contexts, one for each argument, parsed one after the other. */
int main(int argc, char **argv)
{
  struct context first = {0, 0, -1, 0};
  struct context second = {0, 0, -1, 0};
  int status;

  if (argc != 3)
    return 3;
  first.input = argv[1];
  second.input = argv[2];
  status = yyparse(&first);
  status |= yyparse(&second) << 1;
  printf("%d %d, %d %d\n", first.result, first.errors, second.result, second.errors);
  return status;
}
