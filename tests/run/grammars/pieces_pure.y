/* %destructor, %printer and %initial-action in a pure parser with
   locations and a parameter of its own, under -p: the pieces see @$ and
   the parameter, the initial action runs at the start of every parse (it
   sets the column the lexer starts from and resets the counts), and the
   trace prints the values of the tokens it reads and drops and of the
   symbols it pops. */
%{
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct counts {
  const char *input;
  int allocated;
  int released;
};
%}
%pure-parser
%locations
%parse-param { struct counts *counts }
%lex-param { struct counts *counts }
%union { char *text; }
%{
static int yylex(YYSTYPE *value, YYLTYPE *location, struct counts *counts);
static void yyerror(YYLTYPE *location, struct counts *counts, const char *message);
static void release(struct counts *counts, char *text)
{
  ++counts->released;
  free(text);
}
%}
%token <text> WORD
%type <text> word
%destructor { printf("drop token %s at %d\n", $$, @$.first_column); release(counts, $$); } WORD
%destructor { printf("drop word %s at %d\n", $<text>$, @$.first_column); release(counts, $$); } <text>
%printer { fprintf(yyo, "%s@%d", $$, @$.first_column); } WORD
%printer { fprintf(yyo, "word %s", $$); } <text>
%initial-action { @$.last_column = 10; counts->allocated = counts->released = 0; }
%%
start   : /* empty */
        | start word '.'        { printf("word %s at %d\n", $2, @2.first_column); release(counts, $2); }
        | start error '.'       { yyerrok; }
        ;
word    : WORD                  { $$ = $1; }
        ;
%%
static int yylex(YYSTYPE *value, YYLTYPE *location, struct counts *counts)
{
  size_t length = 0;
  while (*counts->input == ' ') {
    ++counts->input;
    ++location->last_column;
  }
  location->first_column = location->last_column;
  if (*counts->input == '\0')
    return 0;
  if (*counts->input >= 'a' && *counts->input <= 'z') {
    while (counts->input[length] >= 'a' && counts->input[length] <= 'z')
      ++length;
    ++counts->allocated;
    value->text = (char *) malloc(length + 1);
    memcpy(value->text, counts->input, length);
    value->text[length] = '\0';
    counts->input += length;
    location->last_column += (int) length;
    return WORD;
  }
  ++location->last_column;
  return *counts->input++;
}

static void yyerror(YYLTYPE *location, struct counts *counts, const char *message)
{
  (void) counts;
  printf("error at %d: %s\n", location->first_column, message);
}

/* Two parses of the same input, each with its own counts. With a second
   argument the second parse is traced into a file, and the trace's lines
   about tokens read and dropped, which carry the printer's output, are
   copied to standard output, and those about symbols popped without their
   state numbers. */
static void parse(const char *input, int trace)
{
  struct counts counts;
  char line[256];
  FILE *log;
  int status;
  counts.input = input;
  counts.allocated = counts.released = -1;
  if (trace) {
    if (!freopen("trace.log", "w", stderr))
      return;
    yydebug = 1;
  }
  status = yyparse(&counts);
  printf("status %d, allocated %d, released %d\n", status, counts.allocated, counts.released);
  if (!trace)
    return;
  yydebug = 0;
  fflush(stderr);
  log = fopen("trace.log", "r");
  if (!log)
    return;
  while (fgets(line, sizeof line, log))
    if (strncmp(line, "Reading", 7) == 0 || strncmp(line, "Error: discarding", 17) == 0) {
      fputs(line, stdout);
    } else if (strncmp(line, "Error: popping", 14) == 0) {
      const char *value = strstr(line, " = ");
      printf("Error: popping%s", value ? value : "\n");
    }
  fclose(log);
}

int main(int argc, char **argv)
{
  const char *input = argc > 1 ? argv[1] : "";
  parse(input, 0);
  parse(input, argc > 2);
  return 0;
}
