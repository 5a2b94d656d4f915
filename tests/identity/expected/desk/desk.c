
/*  A Quarn parser, made from desk.y  */

#define	NUMBER	258
#define	REGISTER	259
#define	PRINT	260
#define	CLEAR	261
#define	NEG	262

#line 2 "desk.y"

#include <stdlib.h>
/* One value per register, indexed by slot, so a slot must lie between 0 and 25. Static storage
   starts all of them at zero. */
double memory[26];
int yylex(void);
void yyerror(const char *);
#line 17 "desk.c"

#ifndef YYSTYPE_IS_DECLARED
#define YYSTYPE_IS_DECLARED 1
#line 8 "desk.y"
/* A REGISTER token carries slot, while NUMBER tokens and expressions carry number. Each action
   must read the member that was stored for its symbol, since both share the same storage. */
typedef union {
  double number;
  int slot;
} YYSTYPE;
#line 26 "desk.c"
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



/* End of input leads from state 1 to 35 and from there to this state, which accepts. */
#define	YYFINAL		36
#define	YYFLAG		-32767
#define	YYNTBASE	19

/* Codes above 262 and negative ones, which the cast turns into large values, give 22, one past the
   last nonterminal. The argument is used twice, so it must not have side effects. */
#define YYTRANSLATE(x) ((unsigned)(x) <= 262 ? yytranslate[x] : 22)

static const char yytranslate[] = {     0,
   2,   2,   2,   2,   2,   2,   2,   2,   2,  15,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,  12,   2,   2,  17,
  18,  10,   8,   2,   9,   2,  11,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,  16,   2,
   7,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,  13,   2,   2,   2,   2,   2,   2,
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
   6,  14
};

static const short yyrline[] = {     0,
  22,  23,  25,  26,  27,  28,  29,  31,  32,  33,
  34,  35,  36,  37,  38,  39,  40,  41
};

/* Symbol names by internal number. The position of a name matches the value in yytranslate: '^' is
   character 94, entry 94 is 13, and name 13 is '^'. */
static const char * const yytname[] = {     0,
"error","$illegal.","NUMBER","REGISTER","PRINT","CLEAR","'='","'+'","'-'","'*'",
"'/'","'%'","'^'","NEG","'\\n'","';'","'('","')'","session"
};

static const short yyr1[] = {     0,
  19,  19,  20,  20,  20,  20,  20,  21,  21,  21,
  21,  21,  21,  21,  21,  21,  21,  21
};

/* Right side lengths, which also fix the yyvsp offsets in the actions: the last symbol is at 0 and
   the first at 1 minus the length. Rule 5 has four symbols, so its expression, the second one, is
   at -2. */
static const short yyr2[] = {     0,
   0,   2,   1,   2,   4,   2,   2,   1,   1,   3,
   3,   3,   3,   3,   3,   3,   2,   3
};

/* Default rule for each state. State 0 reduces by rule 1, the empty session, before a token is
   needed, so empty input is accepted. */
static const short yydefact[] = {   1,
   0,   0,   8,   9,   0,   0,   0,   3,   0,   2,
   0,   7,   0,   0,   6,  17,   0,   0,   0,   0,
   0,   0,   0,   4,  10,   0,  18,  11,  12,  13,
  14,  15,  16,   5,   0,   0
};

static const short yydefgoto[] = {     1,
    10,    11
};

/* State 16, a minus sign followed by an expression, holds YYFLAG and reduces at once whatever
   comes next. Unary minus therefore binds tighter than '^', and -2 ^ 2 is (-2) ^ 2 = 4. */
static const short yypact[] = {-32767,
    19,   -14,-32767,    -4,    23,   -10,    23,-32767,    23,-32767,
    53,-32767,    23,    44,-32767,-32767,    33,    23,    23,    23,
    23,    23,    23,-32767,    61,    -9,-32767,    -1,    -1,    -6,
    -6,    -6,    -6,-32767,    21,-32767
};

static const short yypgoto[] = {-32767,
-32767,    -5
};


#define	YYLAST		74


/* Precedence is built into the rows. In state 28, after a sum, '*' gives -1 + 10 = 9 and a shift
   to state 20, while '+' finds no entry and the sum is reduced first. In state 33, after a power,
   another '^' is shifted, so 2 ^ 3 ^ 2 means 2 ^ 9 = 512. */
static const short yytable[] = {  14,
  12,  16,  13,  17,  15,  34,  23,  25,  20,  21,
  22,  23,  28,  29,  30,  31,  32,  33,  35,   2,
  36,   3,   4,   5,   6,   3,   4,   7,   0,   0,
   0,   7,   0,   8,   0,   9,   0,   0,   0,   9,
  18,  19,  20,  21,  22,  23,   0,   0,   0,   0,
  27,  18,  19,  20,  21,  22,  23,   0,   0,  26,
  18,  19,  20,  21,  22,  23,   0,  24,  18,  19,
  20,  21,  22,  23
};

static const short yycheck[] = {   5,
  15,   7,   7,   9,  15,  15,  13,  13,  10,  11,
  12,  13,  18,  19,  20,  21,  22,  23,   0,   1,
   0,   3,   4,   5,   6,   3,   4,   9,  -1,  -1,
  -1,   9,  -1,  15,  -1,  17,  -1,  -1,  -1,  17,
   8,   9,  10,  11,  12,  13,  -1,  -1,  -1,  -1,
  18,   8,   9,  10,  11,  12,  13,  -1,  -1,  16,
   8,   9,  10,  11,  12,  13,  -1,  15,   8,   9,
  10,  11,  12,  13
};

static const short yyrules[] = {     0,
     0,     0,     0,     0,     2,     1,     1,     1,    -3,     1,
    -5,     1,    -3,     1,    -3,     2,     1,     2,    -2,     2,
    -4,     2,    -4,     2,    -4,     2,    -4,     2,    -4,     2,
    -4,     2,    -4,     2,    -3,     2,    -4
};

static const short yystates[] = {-32767,
     1,    19,     0,   -14,     0,-32767,     8,    -4,     9,    23,
     0,   -10,     0,    23,     0,-32767,     3,    23,     0,-32767,
     2,    53,     0,-32767,     7,    23,     0,    44,     0,-32767,
     6,-32767,    17,    33,     0,    23,     0,    23,     0,    23,
     0,    23,     0,    23,     0,    23,     0,-32767,     4,    61,
    10,    -9,     0,-32767,    18,    -1,    11,    -1,    12,    -6,
    13,    -6,    14,    -6,    15,    -6,    16,-32767,     5,    21,
     0,-32767,     0
};

static const short yygotos[] = {-32767,
     1,-32767,    10,    -5,    11
};

static const short yycells[] = {     5,
    14,    15,    12,     7,    16,     7,    13,     9,    17,    15,
    15,    15,    34,    13,    23,    13,    25,    10,    20,    11,
    21,    12,    22,    13,    23,    18,    28,    19,    29,    20,
    30,    21,    31,    22,    32,    23,    33,     0,    35,     1,
     2,     0,    36,     3,     3,     4,     4,     5,     5,     6,
     6,     3,     3,     4,     4,     9,     7,    -1,     0,    -1,
     0,    -1,     0,     9,     7,    -1,     0,    15,     8,    -1,
     0,    17,     9,    -1,     0,    -1,     0,    -1,     0,    17,
     9,     8,    18,     9,    19,    10,    20,    11,    21,    12,
    22,    13,    23,    -1,     0,    -1,     0,    -1,     0,    -1,
     0,    18,    27,     8,    18,     9,    19,    10,    20,    11,
    21,    12,    22,    13,    23,    -1,     0,    -1,     0,    16,
    26,     8,    18,     9,    19,    10,    20,    11,    21,    12,
    22,    13,    23,    -1,     0,    15,    24,     8,    18,     9,
    19,    10,    20,    11,    21,    12,    22,    13,    23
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

/* Holds the rule actions, one case for each rule that has its own code. An action reads the right
   side through yyvsp and leaves its result in yyval. Rule 8, a lone NUMBER, has no case because
   the usual default passes its value on. */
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

/* An expression line prints its value. The newline is at 0, so the expression is at -1. */
case 4:
#line 26 "desk.y"
{ printf("%g\n", yyvsp[-1].number); ;
    break;}
/* PRINT takes a ';' before the newline, which moves the expression to -2. The "= " prefix tells
   this output from that of a plain expression line. */
case 5:
#line 27 "desk.y"
{ printf("= %g\n", yyvsp[-2].number); ;
    break;}
/* Clears all 26 registers; the loop bound must stay equal to the size of memory. */
case 6:
#line 28 "desk.y"
{ int i; for (i = 0; i < 26; i++) memory[i] = 0; ;
    break;}
/* A bad line is skipped up to its newline. Leaving recovery mode there lets an error on the very
   next line be reported instead of being suppressed. */
case 7:
#line 29 "desk.y"
{ yyerrok; ;
    break;}
/* The token carries a slot, and this rule turns it into the number held there, so the rules above
   it deal with numbers alone. */
case 9:
#line 32 "desk.y"
{ yyval.number = memory[yyvsp[0].slot]; ;
    break;}
/* An assignment is itself an expression with the stored value, so a = b = 3 sets both registers.
   Operators after the '=' are taken into the right side first: a = 1 + 2 stores 3. */
case 10:
#line 33 "desk.y"
{ yyval.number = memory[yyvsp[-2].slot] = yyvsp[0].number; ;
    break;}
case 11:
#line 34 "desk.y"
{ yyval.number = yyvsp[-2].number + yyvsp[0].number; ;
    break;}
case 12:
#line 35 "desk.y"
{ yyval.number = yyvsp[-2].number - yyvsp[0].number; ;
    break;}
case 13:
#line 36 "desk.y"
{ yyval.number = yyvsp[-2].number * yyvsp[0].number; ;
    break;}
/* Division by zero yields 0 instead of an infinity or NaN, and no message is given. */
case 14:
#line 37 "desk.y"
{ yyval.number = yyvsp[0].number == 0 ? 0 : yyvsp[-2].number / yyvsp[0].number; ;
    break;}
case 15:
#line 38 "desk.y"
{ yyval.number = (long)yyvsp[-2].number % (long)yyvsp[0].number; ;
    break;}
/* Repeated multiplication with the exponent cut to an int. For 2 ^ 3, r goes 1, 2, 4, 8; an
   exponent of 2.9 counts as 2, and one of zero or below skips the loop and gives 1. */
case 16:
#line 39 "desk.y"
{ double r = 1; int n = (int)yyvsp[0].number; while (n-- > 0) r *= yyvsp[-2].number; yyval.number = r; ;
    break;}
case 17:
#line 40 "desk.y"
{ yyval.number = -yyvsp[0].number; ;
    break;}
/* The parentheses are at -2 and 0, so only the inner value is passed on; the grouping is already
   fixed by the order of reductions. */
case 18:
#line 41 "desk.y"
{ yyval.number = yyvsp[-1].number; ;
    break;}
}
#line 284 "desk.c"
  return 0;
yyerrlab:
  return 1;
}
# line 20 "identity-simple"
/* end of the simple skeleton */
#line 43 "desk.y"

#include <stdio.h>
/* Messages go to stderr so that they do not mix with the results that the actions write to stdout. */
void yyerror(const char *s) { fprintf(stderr, "%s\n", s); }
#line 295 "desk.c"
