/* The document tree of the JSON example, shared by the grammar's actions
   and the lexer. */
#ifndef JSON_VALUE_H
#define JSON_VALUE_H

#include <stdio.h>

enum json_kind { JSON_STRING, JSON_NUMBER, JSON_LITERAL, JSON_ARRAY, JSON_OBJECT };

struct json_value {
  enum json_kind kind;
  const char *text;        /* scalars: the text as written */
  char *key;               /* members of an object: the key as written */
  struct json_value *first, *last;   /* arrays and objects: their items */
  struct json_value *next;           /* the next item of the same list */
};

void *json_allocate(size_t size);
struct json_value *json_new(enum json_kind kind, const char *text);
struct json_value *json_append(struct json_value *list, struct json_value *item);

/* The lexer's side: the input, and the report of an error at the place
   the lexer has reached. */
extern FILE *json_input;
void json_report(const char *message);

#endif
