/* json.y: a JSON validator and pretty-printer.

       json [-q] [file]

   reads one JSON document (RFC 8259, in UTF-8) from the file or the
   standard input and prints it again, one element or member to a line,
   indented by two blanks for each level of nesting.  With -q it only
   checks the document.
   The exit status is 0 for a valid document; an invalid one is reported
   on the standard error stream with the line where it goes wrong, and
   the status is 1.

   The lexer is in lexer.c and reads the token numbers and the value type
   from the token header:

       quarn -d json.y && cc -o json json.c lexer.c
*/

%{
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "json_value.h"

int yylex(void);
void yyerror(const char *message);

static struct json_value *document;
%}

%union {
  struct json_value *value;  /* a value, or a member with its key set */
  char *text;                /* a string or number as written */
}

%token <text> STRING NUMBER
%token JSON_TRUE JSON_FALSE JSON_NULL

%type <value> value array elements object members member

%%

document:   value                   { document = $1; }
          ;

value:      STRING                  { $$ = json_new(JSON_STRING, $1); }
          | NUMBER                  { $$ = json_new(JSON_NUMBER, $1); }
          | JSON_TRUE               { $$ = json_new(JSON_LITERAL, "true"); }
          | JSON_FALSE              { $$ = json_new(JSON_LITERAL, "false"); }
          | JSON_NULL               { $$ = json_new(JSON_LITERAL, "null"); }
          | array
          | object
          ;

array:      '[' ']'                 { $$ = json_new(JSON_ARRAY, NULL); }
          | '[' elements ']'        { $$ = $2; }
          ;

elements:   value                   { $$ = json_append(json_new(JSON_ARRAY, NULL), $1); }
          | elements ',' value      { $$ = json_append($1, $3); }
          ;

object:     '{' '}'                 { $$ = json_new(JSON_OBJECT, NULL); }
          | '{' members '}'         { $$ = $2; }
          ;

members:    member                  { $$ = json_append(json_new(JSON_OBJECT, NULL), $1); }
          | members ',' member      { $$ = json_append($1, $3); }
          ;

member:     STRING ':' value        { $3->key = $1; $$ = $3; }
          ;

%%

/* Every block of the tree comes from json_allocate and is kept on one
   chain, so that json_release frees the whole document, or whatever part
   of it exists when the parse fails. */
union block_header {
  union block_header *next;
  long double alignment;
  void *pointer;
};

static union block_header *blocks;

void *json_allocate(size_t size)
{
  union block_header *block = malloc(sizeof *block + size);

  if (block == NULL) {
    fputs("json: out of memory\n", stderr);
    exit(2);
  }
  block->next = blocks;
  blocks = block;
  return block + 1;
}

static void json_release(void)
{
  while (blocks != NULL) {
    union block_header *next = blocks->next;
    free(blocks);
    blocks = next;
  }
}

struct json_value *json_new(enum json_kind kind, const char *text)
{
  struct json_value *value = json_allocate(sizeof *value);

  value->kind = kind;
  value->text = text;
  value->key = NULL;
  value->first = value->last = value->next = NULL;
  return value;
}

struct json_value *json_append(struct json_value *list, struct json_value *item)
{
  if (list->last != NULL)
    list->last->next = item;
  else
    list->first = item;
  list->last = item;
  return list;
}

void yyerror(const char *message)
{
  json_report(message);
}

static void indent(int depth)
{
  while (depth-- > 0)
    fputs("  ", stdout);
}

/* Writes a value from the current position; nested lines begin with the
   indentation of their depth. */
static void print_value(const struct json_value *value, int depth)
{
  const struct json_value *item;
  int opening, closing;

  if (value->kind != JSON_ARRAY && value->kind != JSON_OBJECT) {
    fputs(value->text, stdout);
    return;
  }
  opening = value->kind == JSON_ARRAY ? '[' : '{';
  closing = value->kind == JSON_ARRAY ? ']' : '}';
  putchar(opening);
  if (value->first == NULL) {
    putchar(closing);
    return;
  }
  putchar('\n');
  for (item = value->first; item != NULL; item = item->next) {
    indent(depth + 1);
    if (item->key != NULL)
      printf("%s: ", item->key);
    print_value(item, depth + 1);
    if (item->next != NULL)
      putchar(',');
    putchar('\n');
  }
  indent(depth);
  putchar(closing);
}

int main(int argc, char **argv)
{
  int quiet = 0;
  int argument = 1;

  if (argument < argc && strcmp(argv[argument], "-q") == 0) {
    quiet = 1;
    ++argument;
  }
  if (argc - argument > 1) {
    fputs("usage: json [-q] [file]\n", stderr);
    return 2;
  }
  json_input = stdin;
  if (argument < argc) {
    json_input = fopen(argv[argument], "r");
    if (json_input == NULL) {
      perror(argv[argument]);
      return 2;
    }
  }
  if (yyparse() != 0) {
    json_release();
    return 1;
  }
  if (!quiet) {
    print_value(document, 0);
    putchar('\n');
  }
  json_release();
  return 0;
}
