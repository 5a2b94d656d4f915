
/*  A Quarn parser, made from clash.y  */

#define	ID	258
#define	NUM	259
#define	IF	260
#define	THEN	261
#define	ELSE	262
#define	WHILE	263
#define	DO	264
#define	EQ	265


#if !defined(YYLTYPE) && !defined(YYLTYPE_IS_DECLARED)
/* The guard lets a YYLTYPE defined earlier take the place of this type. Setting
   YYLTYPE_IS_DECLARED below keeps a second copy of the same guarded block from defining the struct
   again. */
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
/* The label yyerrlab lies inside yyparse, so YYERROR works only in code placed there, such as a
   rule action. YYACCEPT and YYABORT return from whatever function they are written in. */
#define	YYERROR	goto yyerrlab
#if !defined(YYSTYPE) && !defined(YYSTYPE_IS_DECLARED)
/* Semantic values are plain int unless a YYSTYPE was defined before this point. */
#define YYSTYPE int
#endif
#include <stdio.h>

#ifndef __STDC__
#define const
#endif



/* The accepting state. State 37 follows a complete prog: yypact[37] is 45 and yytable[45] gives 38
   on end of input, then yypact[38] is 52 and yytable[52] gives 39. */
#define	YYFINAL		39
/* Marks an entry with nothing to look up. In yypact it means the state takes its default reduction
   without needing a token; in yytable it means the token is a syntax error. */
#define	YYFLAG		-32767
/* Symbols below 18 are tokens and those from 18 on are nonterminals, so yydefgoto and yypgoto are
   indexed by the symbol number minus 18. */
#define	YYNTBASE	18

/* Turns a token code from the lexer into the internal number that the tables use. The unsigned
   cast makes a negative code huge, so it gets 23, one past the last symbol, and never indexes the
   array. The argument is evaluated twice and must have no side effects. */
#define YYTRANSLATE(x) ((unsigned)(x) <= 265 ? yytranslate[x] : 23)

/* A character stands at its own code: '(' is 40 and entry 40 is 15, the place of '(' in yytname.
   Named tokens start at 258, so ID becomes 3. Characters the grammar does not use map to 2,
   $illegal. */
static const char yytranslate[] = {     0,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,  15,
  16,   2,  11,  17,  14,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,  12,   2,
  13,   2,   2,   2,   2,   2,   2,   2,   2,   2,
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
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   1,   2,   3,   4,   5,
   6,   7,   8,   9,  10
};

static const short yyrline[] = {     0,
   7,   9,  10,  12,  13,  14,  15,  16,  17,  19,
  20,  21,  22,  23,  24,  25,  27,  28,  29
};

static const char * const yytname[] = {     0,
"error","$illegal.","ID","NUM","IF","THEN","ELSE","WHILE","DO","EQ",
"'+'","';'","'='","'-'","'('","')'","','","prog"
};

static const short yyr1[] = {     0,
  18,  19,  19,  20,  20,  20,  20,  20,  20,  21,
  21,  21,  21,  21,  21,  21,  22,  22,  22
};

/* Number of symbols on the right side of each rule, which is how many states a reduction pops.
   Rule 9 has length 0, so it pops nothing and an empty statement is accepted. */
static const short yyr2[] = {     0,
   1,   1,   3,   4,   6,   4,   3,   1,   0,   3,
   3,   3,   1,   1,   3,   4,   1,   3,   1
};

/* Rule to reduce by in each state when yypact and yytable offer no action for the token; 0 means
   there is no such rule and the token is an error. */
static const short yydefact[] = {   9,
  13,  14,   0,   0,   0,   1,   2,   8,   0,   0,
  13,   0,   0,   0,   9,   0,   0,   0,   7,  13,
  17,   0,   9,   9,  15,   3,  10,  11,  12,  16,
   0,   4,   6,  18,   9,   5,   0,   0,   0
};

static const short yydefgoto[] = {    37,
     6,     7,     8,    22
};

/* Offset of each state's row in yytable. State 0 has 14, so ID, number 3, looks at index 17:
   yycheck[17] is 3, the entry belongs to this row, and yytable[17] moves to state 1. */
static const short yypact[] = {    14,
    12,-32767,     1,     1,     1,    -2,-32767,    32,     1,     5,
     6,    20,    30,    22,    14,     1,     1,     1,    32,     6,
    32,    33,    14,    14,-32767,-32767,    37,    10,    32,-32767,
     1,    28,-32767,    32,    14,-32767,    45,    52,-32767
};

/* Offsets for the move after a reduction, added to the uncovered state. For symbol 20 above state
   23 the index is -12 + 23 = 11; yycheck[11] is 23, so yytable[11] gives state 32. When the check
   fails, yydefgoto is used. */
static const short yypgoto[] = {-32767,
-32767,   -12,    -3,-32767
};


#define	YYLAST		52


/* Conflicts are settled in these entries. In state 32, after IF, a condition, THEN and a
   statement, ELSE gives 28 + 7 = 35 and a shift to state 35, so an ELSE joins the nearest IF. In
   state 27 a second EQ finds YYFLAG at index 47, so EQ cannot be chained. */
static const short yytable[] = {  12,
  13,  14,  26,  11,   2,  19,  21,  20,   2,  15,
  32,  33,  27,  28,  29,   5,   1,   2,   3,   5,
  10,   4,  36,  18,   9,  23,  10,  34,   5,  16,
  17,  16,  17,  18,  35,  18,   0,  25,  24,  16,
  17,  16,  17,  18,  38,  18,-32767,  17,  30,  31,
  18,  39
};

/* Rows overlap in yytable, so each entry names its owner here: the token for an action, the state
   for a move after a reduction. An entry may be used only if its owner matches. */
static const short yycheck[] = {   3,
   4,   5,  15,   3,   4,   9,  10,   3,   4,  12,
  23,  24,  16,  17,  18,  15,   3,   4,   5,  15,
  15,   8,  35,  14,  13,   6,  15,  31,  15,  10,
  11,  10,  11,  14,   7,  14,  -1,  16,   9,  10,
  11,  10,  11,  14,   0,  14,  10,  11,  16,  17,
  14,   0
};

static const short yyrules[] = {     0,
     0,     0,     1,     1,     1,     1,     3,     2,     4,     2,
     6,     2,     4,     2,     3,     2,     1,     2,     0,     3,
     3,     3,     3,     3,     3,     3,     1,     3,     1,     3,
     3,     3,     4,     4,     1,     4,     3,     4,     1
};

static const short yystates[] = {    14,
     9,    12,    13,-32767,    14,     1,     0,     1,     0,     1,
     0,    -2,     1,-32767,     2,    32,     8,     1,     0,     5,
     0,     6,    13,    20,     0,    30,     0,    22,     0,    14,
     9,     1,     0,     1,     0,     1,     0,    32,     7,     6,
    13,    32,    17,    33,     0,    14,     9,    14,     9,-32767,
    15,-32767,     3,    37,    10,    10,    11,    32,    12,-32767,
    16,     1,     0,    28,     4,-32767,     6,    32,    18,    14,
     9,-32767,     5,    45,     0,    52,     0,-32767,     0
};

static const short yygotos[] = {-32767,
    37,-32767,     6,   -12,     7,    -3,     8,-32767,    22
};

static const short yycells[] = {     3,
    12,     4,    13,     5,    14,    15,    26,     3,    11,     4,
     2,     9,    19,    10,    21,     3,    20,     4,     2,    12,
    15,    23,    32,    24,    33,    16,    27,    17,    28,    18,
    29,    15,     5,     3,     1,     4,     2,     5,     3,    15,
     5,    15,    10,     8,     4,    35,    36,    14,    18,    13,
     9,     6,    23,    15,    10,    31,    34,    15,     5,    10,
    16,    11,    17,    10,    16,    11,    17,    14,    18,     7,
    35,    14,    18,    -1,     0,    16,    25,     9,    24,    10,
    16,    11,    17,    10,    16,    11,    17,    14,    18,     0,
    38,    14,    18,    10,-32767,    11,    17,    16,    30,    17,
    31,    14,    18,     0,    39
};
#define YYPURE 1

/* Fixed skeleton of the byte-identity guard: the guard compares what the
   generator writes, so it reads this file instead of the project's
   skeletons, whose text may change for reasons of its own.  */
#line 1 "identity-simple"

/* The grammar has no actions of its own, so the switch holds no cases. The function returns 0 at
   its end and 1 through yyerrlab. */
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

}
#line 203 "clash.c"
  return 0;
yyerrlab:
  return 1;
}
# line 20 "identity-simple"
/* end of the simple skeleton */
#line 31 "clash.y"
#line 211 "clash.c"
