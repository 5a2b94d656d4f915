
/*  A Quarn parser, made from json.y  */

#define	STRING	258
#define	NUMBER	259
#define	JSON_TRUE	260
#define	JSON_FALSE	261
#define	JSON_NULL	262

#line 19 "json.y"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "json_value.h"

int yylex(void);
void yyerror(const char *message);

/* Root of the finished tree, set by rule 1 when the whole text has been reduced. It points into
   the blocks that json_release frees, so it must not be used after that call. */
static struct json_value *document;
#line 23 "json.c"

#ifndef YYSTYPE_IS_DECLARED
#define YYSTYPE_IS_DECLARED 1
#line 32 "json.y"
/* STRING and NUMBER tokens carry text; everything built from them carries value. The two share
   storage, so an action must read the member that was set for its symbol. */
typedef union {
  struct json_value *value;  /* a value, or a member with its key set */
  char *text;                /* a string or number as written */
} YYSTYPE;
#line 32 "json.c"
#endif

#if !defined(YYLTYPE) && !defined(YYLTYPE_IS_DECLARED)
typedef
  struct yyltype
    {
      int timestamp;
      int first_line;
      int first_column;
      int last_line;
      int last_column;
      char *text;
   }
  yyltype;

#define YYLTYPE yyltype
#define YYLTYPE_IS_DECLARED 1
#define YYLTYPE_IS_TRIVIAL 1
#endif

#define	YYACCEPT	return(0)
#define	YYABORT	return(1)
#define	YYERROR	goto yyerrlab
#include <stdio.h>

#ifndef __STDC__
#define const
#endif



/* The accepting state: after a complete document in state 26, end of input leads to 27 and then
   here, so further text after the first value is a syntax error. */
#define	YYFINAL		28
#define	YYFLAG		-32767
#define	YYNTBASE	14

/* Gives 21, one past the last nonterminal, for any code outside 0 to 262; the cast covers negative
   codes. The argument is evaluated twice. */
#define YYTRANSLATE(x) ((unsigned)(x) <= 262 ? yytranslate[x] : 21)

static const char yytranslate[] = {     0,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,  10,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,  13,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   8,   2,   9,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,  11,   2,  12,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   1,   2,   3,   4,   5,
   6,   7
};

static const short yyrline[] = {     0,
  44,  47,  48,  49,  50,  51,  52,  53,  56,  57,
  60,  61,  64,  65,  68,  69,  72
};

static const char * const yytname[] = {     0,
"error","$illegal.","STRING","NUMBER","JSON_TRUE","JSON_FALSE","JSON_NULL","'['","']'","','",
"'{'","'}'","':'","document"
};

static const short yyr1[] = {     0,
  14,  15,  15,  15,  15,  15,  15,  15,  16,  16,
  17,  17,  18,  18,  19,  19,  20
};

/* Lengths of the right sides, from which the yyvsp offsets follow. Rule 17, a member, has three
   symbols: the key at -2, the ':' at -1 and the value at 0. */
static const short yyr2[] = {     0,
   1,   1,   1,   1,   1,   1,   1,   1,   2,   3,
   1,   3,   2,   3,   1,   3,   3
};

static const short yydefact[] = {   0,
   2,   3,   4,   5,   6,   0,   0,   1,   7,   8,
   9,  11,   0,   0,  13,   0,  15,  10,   0,   0,
   0,  14,  12,  17,  16,   0,   0,   0
};

static const short yydefgoto[] = {    26,
     8,     9,    13,    10,    16,    17
};

/* State 6, after '[', has offset 0, so ']' finds an entry at index 9 and [] is accepted. State 19,
   after a comma, has offset 12; ']' then finds none, and with no default rule [1,] is a syntax
   error. */
static const short yypact[] = {    12,
-32767,-32767,-32767,-32767,-32767,     0,    -2,-32767,-32767,-32767,
-32767,-32767,    18,   -11,-32767,    14,-32767,-32767,    12,    12,
     9,-32767,-32767,-32767,-32767,    21,    22,-32767
};

static const short yypgoto[] = {-32767,
    -6,-32767,-32767,-32767,-32767,     4
};


#define	YYLAST		28


static const short yytable[] = {  12,
  14,  20,   1,   2,   3,   4,   5,   6,  11,  15,
   7,  14,  23,  24,   1,   2,   3,   4,   5,   6,
  27,  28,   7,  21,  25,  22,  18,  19
};

static const short yycheck[] = {   6,
   3,  13,   3,   4,   5,   6,   7,   8,   9,  12,
  11,   3,  19,  20,   3,   4,   5,   6,   7,   8,
   0,   0,  11,  10,  21,  12,   9,  10
};

static const short yyrules[] = {     0,
     0,     0,    -2,     1,    -2,     1,    -2,     1,    -2,     1,
    -2,     1,    -2,     1,     1,     1,     1,     2,    -3,     2,
    -4,     3,    -2,     3,    -4,     4,    -3,     4,    -4,     5,
    -2,     5,    -4,     6,    -4
};

static const short yystates[] = {    12,
     0,-32767,     2,-32767,     3,-32767,     4,-32767,     5,-32767,
     6,     0,     0,    -2,     0,-32767,     1,-32767,     7,-32767,
     8,-32767,     9,-32767,    11,    18,     0,   -11,     0,-32767,
    13,    14,     0,-32767,    15,-32767,    10,    12,     0,    12,
     0,     9,     0,-32767,    14,-32767,    12,-32767,    17,-32767,
    16,    21,     0,    22,     0,-32767,     0
};

static const short yygotos[] = {-32767,
    26,    -6,     8,-32767,     9,-32767,    13,-32767,    10,-32767,
    16,     4,    17
};

static const short yycells[] = {     6,
    12,     3,    14,    13,    20,     3,     1,     4,     2,     5,
     3,     6,     4,     7,     5,     8,     6,     9,    11,    12,
    15,    11,     7,     3,    14,    19,    23,    20,    24,     3,
     1,     4,     2,     5,     3,     6,     4,     7,     5,     8,
     6,     0,    27,     0,    28,    11,     7,    10,    21,    21,
    25,    12,    22,     9,    18,    10,    19
};
#ifndef YYLEX_DECLARED
#define YYLEX_DECLARED 1
#endif
#ifndef YYERROR_DECLARED
#define YYERROR_DECLARED 1
#endif
#define YYPURE 1

/* Fixed skeleton of the byte-identity guard: the guard compares what the
   generator writes, so it reads this file instead of the project's
   skeletons, whose text may change for reasons of its own.  */
#line 1 "identity-simple"

/* The actions build the tree from the bottom up, so the parts of an array or object exist before
   the whole. Rules 7 and 8, by which an array or object becomes a value, have no case and rely on
   the default that passes the first value on. */
int
yyparse()
{
  int yyn;
  YYSTYPE yyval;
  YYSTYPE *yyvsp;
#ifdef YYLSP_NEEDED
  YYLTYPE *yylsp;
#endif
 /* the actions of the rules */

  switch (yyn) {

case 1:
#line 44 "json.y"
{ document = yyvsp[0].value; ;
    break;}
case 2:
#line 47 "json.y"
{ yyval.value = json_new(JSON_STRING, yyvsp[0].text); ;
    break;}
case 3:
#line 48 "json.y"
{ yyval.value = json_new(JSON_NUMBER, yyvsp[0].text); ;
    break;}
/* The text is a string constant, so literals need no storage of their own and print_value can
   write them just like numbers. */
case 4:
#line 49 "json.y"
{ yyval.value = json_new(JSON_LITERAL, "true"); ;
    break;}
case 5:
#line 50 "json.y"
{ yyval.value = json_new(JSON_LITERAL, "false"); ;
    break;}
case 6:
#line 51 "json.y"
{ yyval.value = json_new(JSON_LITERAL, "null"); ;
    break;}
case 9:
#line 56 "json.y"
{ yyval.value = json_new(JSON_ARRAY, NULL); ;
    break;}
/* The list built between the brackets already is the array node, so it is passed up unchanged. */
case 10:
#line 57 "json.y"
{ yyval.value = yyvsp[-1].value; ;
    break;}
/* The first element creates the array, and rule 12 appends each later one to the same node. For
   [1, 2] this rule runs for 1 and rule 12 for 2, which keeps the order of the text. */
case 11:
#line 60 "json.y"
{ yyval.value = json_append(json_new(JSON_ARRAY, NULL), yyvsp[0].value); ;
    break;}
case 12:
#line 61 "json.y"
{ yyval.value = json_append(yyvsp[-2].value, yyvsp[0].value); ;
    break;}
case 13:
#line 64 "json.y"
{ yyval.value = json_new(JSON_OBJECT, NULL); ;
    break;}
case 14:
#line 65 "json.y"
{ yyval.value = yyvsp[-1].value; ;
    break;}
/* Works like the array rules, but the items are members that already had their key set by rule 17. */
case 15:
#line 68 "json.y"
{ yyval.value = json_append(json_new(JSON_OBJECT, NULL), yyvsp[0].value); ;
    break;}
case 16:
#line 69 "json.y"
{ yyval.value = json_append(yyvsp[-2].value, yyvsp[0].value); ;
    break;}
/* A member has no node of its own: the key is written into the value, which then becomes an item
   of the object. The key is a pointer to the token's text, so that text must last as long as the
   tree. */
case 17:
#line 72 "json.y"
{ yyvsp[0].value->key = yyvsp[-2].text; yyval.value = yyvsp[0].value; ;
    break;}
}
#line 272 "json.c"
  return 0;
yyerrlab:
  return 1;
}
# line 20 "identity-simple"
/* end of the simple skeleton */
#line 75 "json.y"


/* Every block of the tree comes from json_allocate and is kept on one
   chain, so that json_release frees the whole document, or whatever part
   of it exists when the parse fails. */
union block_header {
  /* Links the blocks while they are in use. The other two members only raise the size and
     alignment of the union, so that the memory right after a header is aligned for a long double
     or a pointer as well. */
  union block_header *next;
  long double alignment;
  void *pointer;
};

/* Newest block first; NULL when nothing is allocated. */
static union block_header *blocks;

/* Returns size bytes placed behind a hidden header. The result is never NULL, because a failed
   malloc ends the program with status 2, so callers need no check. It must not be passed to free,
   since it does not point to the start of the block. */
void *json_allocate(size_t size)
{
  union block_header *block = malloc(sizeof *block + size);

  if (block == NULL) {
    fputs("json: out of memory\n", stderr);
    exit(2);
  }
  block->next = blocks;
  blocks = block;
  /* Steps over one whole header, to the first byte the caller may use. */
  return block + 1;
}

/* Frees the nodes without walking the tree, so it works equally well on a partial one. The chain
   ends up empty, and a second call does nothing. */
static void json_release(void)
{
  while (blocks != NULL) {
    /* The link lies inside the block about to be freed, so it has to be read first. */
    union block_header *next = blocks->next;
    free(blocks);
    blocks = next;
  }
}

/* Makes a node that is in no list yet. The text is kept as a pointer and not copied, so it must
   outlive the node; arrays and objects pass NULL, as their text is never read. */
struct json_value *json_new(enum json_kind kind, const char *text)
{
  struct json_value *value = json_allocate(sizeof *value);

  value->kind = kind;
  value->text = text;
  value->key = NULL;
  value->first = value->last = value->next = NULL;
  return value;
}

/* Adds an item at the end in constant time by means of the last pointer. The item's next must
   still be NULL, as json_new leaves it, and an item can be in only one list because it has a
   single link. The list is returned so that an action can store the result directly. */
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

/* Two spaces for each level; a depth of 0 writes nothing. */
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

  /* Scalars are written exactly as their text stands, with no quoting or conversion here. */
  if (value->kind != JSON_ARRAY && value->kind != JSON_OBJECT) {
    fputs(value->text, stdout);
    return;
  }
  opening = value->kind == JSON_ARRAY ? '[' : '{';
  closing = value->kind == JSON_ARRAY ? ']' : '}';
  putchar(opening);
  /* An empty array or object stays on one line, as [] or {}. */
  if (value->first == NULL) {
    putchar(closing);
    return;
  }
  putchar('\n');
  for (item = value->first; item != NULL; item = item->next) {
    indent(depth + 1);
    /* Only members of an object have a key; array elements keep the NULL from json_new. */
    if (item->key != NULL)
      printf("%s: ", item->key);
    /* The nested value starts on the line already indented, right after any key, and recursion
       goes as deep as the document is nested. */
    print_value(item, depth + 1);
    /* The comma goes between items only, so none follows the last one. */
    if (item->next != NULL)
      putchar(',');
    putchar('\n');
  }
  /* The closing bracket lines up with the line that opened the value. No newline follows it,
     because the caller may still have to add a comma. */
  indent(depth);
  putchar(closing);
}

/* Parses one document and prints it with indentation unless -q is given. The exit status is 0 on
   success, 1 when the parse fails and 2 for a usage error, a file that cannot be opened or a lack
   of memory. */
int main(int argc, char **argv)
{
  int quiet = 0;
  int argument = 1;

  if (argument < argc && strcmp(argv[argument], "-q") == 0) {
    quiet = 1;
    ++argument;
  }
  /* At most one argument may remain after the option: with -q and one file, argc is 3 and argument
     is 2, which leaves 1. The option is recognised only in first place. */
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
    /* A failed parse may leave finished parts of the tree behind; the chain reaches them even
       though document was never set to them. */
    json_release();
    return 1;
  }
  if (!quiet) {
    print_value(document, 0);
    putchar('\n');
  }
  /* Must come after the printing, since it frees the tree that document points to. */
  json_release();
  return 0;
}
#line 411 "json.c"
