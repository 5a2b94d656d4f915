
/*  A Quarn parser, made from literals.y  */

#define	WORD	300
/* NUMBER takes 258 although WORD sits at 300. Code 259 belongs to LINE.END, which gets no macro
   because its name is not a C identifier. */
#define	NUMBER	258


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
#if !defined(YYSTYPE) && !defined(YYSTYPE_IS_DECLARED)
#define YYSTYPE int
#endif
#include <stdio.h>

#ifndef __STDC__
#define const
#endif



#define	YYFINAL		28
/* Marks an empty slot in the tables. It lies far below the real offsets and state numbers, so it
   cannot be mistaken for one. */
#define	YYFLAG		-32767
#define	YYNTBASE	18

/* The cast turns a negative code into a huge one, so negative codes and those above 300 both yield
   20, one past the last symbol, without touching the array. */
#define YYTRANSLATE(x) ((unsigned)(x) <= 300 ? yytranslate[x] : 20)

/* Maps external token codes to the symbol numbers used by the other tables; 2 stands for a code
   the grammar does not know. Newline (10) becomes 6, NUMBER (258) becomes 4 and WORD (300) becomes
   3. */
static const char yytranslate[] = {     0,
  11,   2,   2,   2,   2,   2,   2,   2,   7,   6,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,  10,   2,   2,   2,   2,   9,   2,
   2,   2,   2,  16,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,  14,
   2,  15,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   8,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,  13,   2,  17,   2,  12,   2,   2,   2,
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
   2,   2,   2,   2,   2,   1,   2,   4,   5,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   3
};

static const short yyrline[] = {     0,
   9,  10,  11,  13,  14,  15,  16,  17,  18,  19,
  20
};

static const char * const yytname[] = {     0,
"error","$illegal.","WORD","NUMBER","LINE.END","'\\n'","'\\t'","'\\\\'","'\\''","'\"'",
"'\\001'","'\\177'","'{'","'<'","'>'","','","'}'","list"
};

/* yyr1 names the symbol a rule produces and yyr2 how many symbols it pops. Rule numbers start at
   1; rule 4 pops one symbol and produces 19. */
static const short yyr1[] = {     0,
  18,  18,  18,  19,  19,  19,  19,  19,  19,  19,
  19
};

static const short yyr2[] = {     0,
   1,   3,   3,   1,   3,   3,   3,   3,   3,   3,
   3
};

static const short yydefact[] = {   0,
   4,   0,   0,   0,   0,   0,   0,   1,   0,   0,
   0,   0,   0,   0,   0,   0,   0,   5,   6,   7,
  11,   8,   3,   2,   9,  10,   0,   0
};

static const short yydefgoto[] = {     7,
     8
};

/* Row offset of each state in yytable, where YYFLAG means take the rule in yydefact without a
   lookahead. In the usual walk, WORD (3) in state 0 gives 10 + 3 = 13; yycheck[13] is 3, so
   yytable[13] leads to state 1, which reduces by rule 4. */
static const short yypact[] = {    10,
-32767,     2,     7,    12,    14,    10,     0,    -7,    13,    15,
    17,    16,    -5,    10,    10,    10,    10,-32767,-32767,-32767,
-32767,-32767,    -7,    -7,    11,    11,    22,-32767
};

/* Row offsets for nonterminals, added to the state uncovered by the pop. Symbol 19 over state 14
   gives slot 2, whose yycheck is 14, so the next state is 23; over state 0 the index is negative
   and yydefgoto supplies 8. */
static const short yypgoto[] = {    23,
   -12
};


#define	YYLAST		29


/* The two YYFLAG entries are deliberate errors: in states 25 and 26 a further '<' or '>' is
   refused instead of reducing, so these comparisons do not chain. */
static const short yytable[] = {  27,
  14,  23,  24,  25,  26,  14,  16,  17,   9,  10,
  15,  22,   1,   2,  11,  15,  18,   3,  12,   4,
   5,  28,   6,  19,-32767,-32767,  20,  21,  13
};

static const short yycheck[] = {   0,
   6,  14,  15,  16,  17,   6,  14,  15,   7,   3,
  16,  17,   3,   4,   3,  16,   4,   8,   5,  10,
  11,   0,  13,   9,  14,  15,  10,  12,   6
};

/* Pairs of yyr1 less YYNTBASE and yyr2, so rule 4 is 1, 1. */
static const short yyrules[] = {     0,
     0,     0,     1,     0,     3,     0,     3,     1,     1,     1,
     3,     1,     3,     1,     3,     1,     3,     1,     3,     1,
     3,     1,     3
};

/* Pairs of yypact and yydefact by state; state 8 is -7, 1. The same facts stand in two places and
   must change together. */
static const short yystates[] = {    10,
     0,-32767,     4,     2,     0,     7,     0,    12,     0,    14,
     0,    10,     0,     0,     0,    -7,     1,    13,     0,    15,
     0,    17,     0,    16,     0,    -5,     0,    10,     0,    10,
     0,    10,     0,    10,     0,-32767,     5,-32767,     6,-32767,
     7,-32767,    11,-32767,     8,    -7,     3,    -7,     2,    11,
     9,    11,    10,    22,     0,-32767,     0
};

static const short yygotos[] = {    23,
     7,   -12,     8
};

/* Pairs of yycheck and yytable by slot, so slot 13 is 3, 1. */
static const short yycells[] = {     0,
    27,     6,    14,    14,    23,    15,    24,    16,    25,    17,
    26,     6,    14,    14,    16,    15,    17,     7,     9,     3,
    10,    16,    15,    17,    22,     3,     1,     4,     2,     3,
    11,    16,    15,     4,    18,     8,     3,     5,    12,    10,
     4,    11,     5,     0,    28,    13,     6,     9,    19,    14,
-32767,    15,-32767,    10,    20,    12,    21,     6,    13
};
#define YYPURE 1

/* Fixed skeleton of the byte-identity guard: the guard compares what the
   generator writes, so it reads this file instead of the project's
   skeletons, whose text may change for reasons of its own.  */
#line 1 "identity-simple"

/* No rule of this grammar has an action, so the switch has no cases. */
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
#line 184 "literals.c"
  return 0;
yyerrlab:
  return 1;
}
# line 20 "identity-simple"
/* end of the simple skeleton */
#line 22 "literals.y"
#line 192 "literals.c"
