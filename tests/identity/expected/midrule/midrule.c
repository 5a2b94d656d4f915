
/*  A Quarn parser, made from midrule.y  */

#define YYLSP_NEEDED

#define	NAME	258
#define	INT	259
#define	BEGIN_	260
#define	END_	261
#define	LET	262
#define	IN	263

#line 2 "midrule.y"

#define YYLTYPE_IS_LOCAL 1
/* Counts the open blocks: rule 1 raises it after BEGIN_ and rule 2 lowers it when END_ completes
   the block. */
int depth;
#line 18 "midrule.c"

#ifndef YYSTYPE_IS_DECLARED
/* Set along with the union so that midrule.h, if included later, does not declare it a second
   time. */
#define YYSTYPE_IS_DECLARED 1
#line 6 "midrule.y"
typedef union { int n; char *text; } YYSTYPE;
#line 24 "midrule.c"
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



#define	YYFINAL		28
#define	YYFLAG		-32767
#define	YYNTBASE	14

/* Codes outside 0 to 263 become 21, one more than the last nonterminal. */
#define YYTRANSLATE(x) ((unsigned)(x) <= 263 ? yytranslate[x] : 21)

static const char yytranslate[] = {     0,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,  11,
  12,   2,   2,   2,  13,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   9,   2,
  10,   2,   2,   2,   2,   2,   2,   2,   2,   2,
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
   6,   7,   8
};

static const short yyrline[] = {     0,
  12,  12,  14,  15,  17,  17,  18,  19,  20,  21,
  23,  24,  25
};

static const char * const yytname[] = {     0,
"error","$illegal.","NAME","INT","BEGIN_","END_","LET","IN","';'","'='",
"'('","')'","'-'","block"
};

static const short yyr1[] = {     0,
  15,  14,  16,  16,  18,  19,  17,  17,  17,  17,
  20,  20,  20
};

/* Rules 1, 5 and 6 have length 0 because they stand for actions inside a longer rule. They pop
   nothing, yet each pushes a value that takes up one position in the enclosing rule, which is why
   rule 2 counts 4 and rule 7 counts 8. */
static const short yyr2[] = {     0,
   0,   4,   0,   3,   0,   0,   8,   1,   1,   3,
   1,   3,   2
};

static const short yydefact[] = {   0,
   1,   3,   0,   0,  11,   2,   0,   0,   0,   9,
   0,   8,   0,   5,   0,  13,   4,  10,   0,  12,
   0,   0,   6,   0,   7,   0,   0,   0
};

static const short yydefgoto[] = {    10,
     2,     3,    11,    19,    24,    12
};

/* State 1, entered on BEGIN_, holds YYFLAG, so in the usual walk rule 1 is reduced before the next
   token is read and depth is already raised by then. */
static const short yypact[] = {    12,
-32767,-32767,    -2,     7,-32767,-32767,    16,     3,     9,-32767,
    14,-32767,    13,-32767,    15,-32767,-32767,-32767,    11,-32767,
     9,    18,-32767,     9,-32767,    24,    28,-32767
};

static const short yypgoto[] = {    29,
-32767,-32767,    22,-32767,-32767,    -9
};


#define	YYLAST		30


static const short yytable[] = {  16,
   4,   5,   1,   6,   7,   4,   5,   1,   8,   7,
   9,  22,   5,   8,  25,   9,   1,  13,  14,   8,
  21,   9,  17,  27,  18,  23,  20,  28,  26,  15
};

static const short yycheck[] = {   9,
   3,   4,   5,   6,   7,   3,   4,   5,  11,   7,
  13,  21,   4,  11,  24,  13,   5,  11,   3,  11,
  10,  13,   9,   0,  12,   8,  12,   0,   0,   8
};

/* Pairs of symbol less YYNTBASE and length. A rule with an action stores -(length + 1) instead:
   rule 7 with 8 symbols has -9 and rule 1 with none has -1, while rules 8, 9 and 11 have no action
   and keep 1. */
static const short yyrules[] = {     0,
     0,     1,    -1,     0,    -5,     2,    -1,     2,    -4,     4,
    -1,     5,    -1,     3,    -9,     3,     1,     3,     1,     3,
    -4,     6,     1,     6,    -4,     6,    -3
};

static const short yystates[] = {    12,
     0,-32767,     1,-32767,     3,    -2,     0,     7,     0,-32767,
    11,-32767,     2,    16,     0,     3,     0,     9,     0,-32767,
     9,    14,     0,-32767,     8,    13,     0,-32767,     5,    15,
     0,-32767,    13,-32767,     4,-32767,    10,    11,     0,-32767,
    12,     9,     0,    18,     0,-32767,     6,     9,     0,-32767,
     7,    24,     0,    28,     0,-32767,     0
};

static const short yygotos[] = {    29,
    10,-32767,     2,-32767,     3,    22,    11,-32767,    19,-32767,
    24,    -9,    12
};

static const short yycells[] = {     9,
    16,     3,     4,     4,     5,     5,     1,     6,     6,     7,
     7,     3,     4,     4,     5,     5,     1,    11,     8,     7,
     7,    13,     9,    21,    22,     4,     5,    11,     8,    24,
    25,    13,     9,     5,     1,    11,    13,     3,    14,    11,
     8,    10,    21,    13,     9,     9,    17,     0,    27,    12,
    18,     8,    23,    12,    20,     0,    28,     0,    26,     8,
    15
};
#define YYPURE 1

/* Fixed skeleton of the byte-identity guard: the guard compares what the
   generator writes, so it reads this file instead of the project's
   skeletons, whose text may change for reasons of its own.  */
#line 1 "identity-simple"

/* The actions count back from the top of the stacks: index 0 is the latest symbol, and symbol k of
   a rule with n symbols is at k - n. The location pointer is declared because YYLSP_NEEDED is
   defined at the top. */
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
#line 12 "midrule.y"
{ depth++; ;
    break;}
/* The four symbols are BEGIN_, the value of rule 1, the list and END_, so -1 is the sum of the
   list. */
case 2:
#line 12 "midrule.y"
{ depth--; yyval.n = yyvsp[-1].n; ;
    break;}
/* An empty list starts the sum that rule 4 adds to. */
case 3:
#line 14 "midrule.y"
{ yyval.n = 0; ;
    break;}
/* Index 0 is the closing ';', so the running sum is at -2 and the new item at -1. */
case 4:
#line 15 "midrule.y"
{ yyval.n = yyvsp[-2].n + yyvsp[-1].n; ;
    break;}
/* Runs just after NAME in a LET, while NAME is still on top. Its line number becomes a value of
   its own, which rule 7 finds at -5. */
case 5:
#line 17 "midrule.y"
{ yyval.n = yylsp[0].first_line; ;
    break;}
/* Runs after IN, when NAME lies four places below the top. This fills the slot that rule 7 would
   see at -1; it holds text, so it must not be read as n. */
case 6:
#line 17 "midrule.y"
{ yyval.text = yyvsp[-4].text; ;
    break;}
case 7:
#line 18 "midrule.y"
{ yyval.n = yyvsp[-5].n + yyvsp[-3].n + yyvsp[0].n; ;
    break;}
/* The rule is NAME '(' ')', so -2 is the position of NAME and the value is its starting column. */
case 10:
#line 21 "midrule.y"
{ yyval.n = yylsp[-2].first_column; ;
    break;}
case 12:
#line 24 "midrule.y"
{ yyval.n = yyvsp[-1].n; ;
    break;}
case 13:
#line 25 "midrule.y"
{ yyval.n = -yyvsp[0].n; ;
    break;}
}
#line 238 "midrule.c"
  return 0;
yyerrlab:
  return 1;
}
# line 20 "identity-simple"
/* end of the simple skeleton */
#line 27 "midrule.y"

#line 247 "midrule.c"
