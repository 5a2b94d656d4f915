
/*  A Quarn parser, made from calc.y  */

#define	NUMBER	258
#define	VARIABLE	259
#define	UMINUS	260

#line 12 "calc.y"

#include <stdio.h>
#include <stdlib.h>

int yylex(void);
void yyerror(const char *message);

static int variables[26];   /* the values of a to z */
static int token_line = 1;       /* line of the token read last */
static int token_line_ended = 0; /* that token was a newline */
#line 20 "calc.c"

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
/* The same int serves as the value of a number or expression and as the index of a variable; the
   rule being reduced decides which one it is. */
#define YYSTYPE int
#endif
#include <stdio.h>

#ifndef __STDC__
#define const
#endif



/* Reached from state 27 on end of input, after a complete input symbol has led to state 1 and from
   there to 27. */
#define	YYFINAL		28
#define	YYFLAG		-32767
#define	YYNTBASE	14

/* A code outside 0 to 260 gives 17, one past the last nonterminal, without touching the array. The
   argument appears twice, so pass a plain variable. */
#define YYTRANSLATE(x) ((unsigned)(x) <= 260 ? yytranslate[x] : 17)

/* Operators and parentheses arrive as their own character codes: '+' is 43 and entry 43 is 5. A
   character with no place in the grammar, such as '%', becomes 2, $illegal, and so a syntax error. */
static const char yytranslate[] = {     0,
   2,   2,   2,   2,   2,   2,   2,   2,   2,  10,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,  12,
  13,   7,   5,   2,   6,   2,   8,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
  11,   2,   2,   2,   2,   2,   2,   2,   2,   2,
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
   2,   2,   2,   2,   2,   1,   2,   3,   4,   9
};

static const short yyrline[] = {     0,
  32,  33,  36,  37,  38,  39,  42,  43,  44,  45,
  46,  47,  55,  56
};

static const char * const yytname[] = {     0,
"error","$illegal.","NUMBER","VARIABLE","'+'","'-'","'*'","'/'","UMINUS","'\\n'",
"'='","'('","')'","input"
};

static const short yyr1[] = {     0,
  14,  14,  15,  15,  15,  15,  16,  16,  16,  16,
  16,  16,  16,  16
};

/* Length of each rule's right side. Rule 5, an assignment line, has four symbols, which puts the
   variable at yyvsp[-3] and the value at yyvsp[-1]. */
static const short yyr2[] = {     0,
   0,   2,   1,   2,   4,   2,   1,   1,   3,   3,
   3,   3,   2,   3
};

static const short yydefact[] = {   1,
   0,   0,   7,   8,   0,   3,   0,   2,   0,   6,
   0,   8,  13,   0,   0,   0,   0,   0,   4,   0,
  14,   9,  10,  11,  12,   5,   0,   0
};

static const short yydefgoto[] = {     1,
     8,     9
};

/* State 4, a variable at the start of a line, has offset -6, so '=' finds index 5 and is shifted.
   A variable elsewhere leads to state 12, which can only reduce; an assignment is thus a whole
   line, and a = b = 3 is a syntax error. */
static const short yypact[] = {-32767,
    14,    -9,-32767,    -6,    19,-32767,    19,-32767,    31,-32767,
    19,-32767,-32767,    22,    19,    19,    19,    19,-32767,    37,
-32767,    -4,    -4,-32767,-32767,-32767,     7,-32767
};

static const short yypgoto[] = {-32767,
-32767,    -5
};


#define	YYLAST		47


/* In state 22, after a sum, '*' gives -4 + 7 = 3 and a shift to state 17, so 2 + 3 * 4 is 14.
   Another '+' has no entry there, the sum is reduced, and equal operators group from the left. */
static const short yytable[] = {  13,
  10,  14,  17,  18,  11,  20,  28,   0,   0,  22,
  23,  24,  25,  27,   2,   0,   3,   4,   0,   5,
   0,   3,  12,   6,   5,   7,  15,  16,  17,  18,
   7,   0,   0,   0,  21,  15,  16,  17,  18,   0,
  19,  15,  16,  17,  18,   0,  26
};

static const short yycheck[] = {   5,
  10,   7,   7,   8,  11,  11,   0,  -1,  -1,  15,
  16,  17,  18,   0,   1,  -1,   3,   4,  -1,   6,
  -1,   3,   4,  10,   6,  12,   5,   6,   7,   8,
  12,  -1,  -1,  -1,  13,   5,   6,   7,   8,  -1,
  10,   5,   6,   7,   8,  -1,  10
};

static const short yyrules[] = {     0,
     0,     0,     0,     0,     2,     1,     1,     1,    -3,     1,
    -5,     1,    -3,     2,     1,     2,    -2,     2,    -4,     2,
    -4,     2,    -4,     2,    -4,     2,    -3,     2,    -4
};

static const short yystates[] = {-32767,
     1,    14,     0,    -9,     0,-32767,     7,    -6,     8,    19,
     0,-32767,     3,    19,     0,-32767,     2,    31,     0,-32767,
     6,    19,     0,-32767,     8,-32767,    13,    22,     0,    19,
     0,    19,     0,    19,     0,    19,     0,-32767,     4,    37,
     0,-32767,    14,    -4,     9,    -4,    10,-32767,    11,-32767,
    12,-32767,     5,     7,     0,-32767,     0
};

static const short yygotos[] = {-32767,
     1,-32767,     8,    -5,     9
};

static const short yycells[] = {     5,
    13,    10,    10,     7,    14,     7,    17,     8,    18,    11,
    11,    11,    20,     0,    28,    -1,     0,    -1,     0,    15,
    22,    16,    23,    17,    24,    18,    25,     0,    27,     1,
     2,    -1,     0,     3,     3,     4,     4,    -1,     0,     6,
     5,    -1,     0,     3,     3,     4,    12,    10,     6,     6,
     5,    12,     7,     5,    15,     6,    16,     7,    17,     8,
    18,    12,     7,    -1,     0,    -1,     0,    -1,     0,    13,
    21,     5,    15,     6,    16,     7,    17,     8,    18,    -1,
     0,    10,    19,     5,    15,     6,    16,     7,    17,     8,
    18,    -1,     0,    10,    26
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

/* Carries out the actions of the rules on the value stack: operands come from yyvsp and the result
   goes to yyval. A return of 0 means the end was reached, 1 that control passed through yyerrlab. */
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

/* Only a bare expression line prints; the assignment rule below stores its value silently. */
case 4:
#line 37 "calc.y"
{ printf("%d\n", yyvsp[-1]); ;
    break;}
/* The variable's value is its index, 0 for a up to 25 for z as yylex sets it, which keeps the
   access within the array. */
case 5:
#line 38 "calc.y"
{ variables[yyvsp[-3]] = yyvsp[-1]; ;
    break;}
/* The newline ends the bad line, and yyerrok ends recovery with it, so that an error on the
   following line is reported too. */
case 6:
#line 39 "calc.y"
{ yyerrok; ;
    break;}
/* Here the index becomes the value of the variable. One that was never assigned reads as 0, since
   the array has static storage. */
case 8:
#line 43 "calc.y"
{ yyval = variables[yyvsp[0]]; ;
    break;}
case 9:
#line 44 "calc.y"
{ yyval = yyvsp[-2] + yyvsp[0]; ;
    break;}
case 10:
#line 45 "calc.y"
{ yyval = yyvsp[-2] - yyvsp[0]; ;
    break;}
case 11:
#line 46 "calc.y"
{ yyval = yyvsp[-2] * yyvsp[0]; ;
    break;}
case 12:
#line 48 "calc.y"
{
              /* The divisor is tested first because integer division by zero is undefined in C.
                 The message is printed, the quotient counts as 0 and the line carries on: 1 / 0 +
                 2 gives 2. Other quotients drop the fraction, so 7 / 2 is 3. */
              if (yyvsp[0] == 0) {
                yyerror("division by zero");
                yyval = 0;
              } else
                yyval = yyvsp[-2] / yyvsp[0];
            ;
    break;}
/* Reduced as soon as its operand is complete, ahead of any binary operator, so -2 * 3 is (-2) * 3. */
case 13:
#line 55 "calc.y"
{ yyval = -yyvsp[0]; ;
    break;}
case 14:
#line 56 "calc.y"
{ yyval = yyvsp[-1]; ;
    break;}
}
#line 253 "calc.c"
  return 0;
yyerrlab:
  return 1;
}
# line 20 "identity-simple"
/* end of the simple skeleton */
#line 59 "calc.y"


/* The lexer: numbers, variable letters, and every other character as
   itself.  Blanks and tabs separate tokens; a newline is a token, since
   it ends a line of input; 0 is the end of input. */
int yylex(void)
{
  /* An int, not a char, so that EOF stays distinct from every character. */
  int c;

  do
    c = getchar();
  while (c == ' ' || c == '\t');

  /* Returns before the line count is advanced, so an error found at the end of input is reported
     on the last line and not on the one after it. */
  if (c == EOF)
    return 0;
  if (token_line_ended) {
    ++token_line;
    token_line_ended = 0;
  }
  if (c >= '0' && c <= '9') {
    int value = 0;
    /* Builds the number digit by digit: for 42, value goes 0, 4, 42. */
    while (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      c = getchar();
    }
    /* The loop has read one character too many. It is pushed back so that the next call sees it,
       as with the '+' in 42+1; pushing back EOF has no effect. */
    ungetc(c, stdin);
    yylval = value;
    return NUMBER;
  }
  if (c >= 'a' && c <= 'z') {
    /* Maps a to 0 and z to 25, the range of the variables array. */
    yylval = c - 'a';
    return VARIABLE;
  }
  if (c == '\n')
    token_line_ended = 1;
  /* The character's own code is its token, which is how '+', '(' and the newline reach the
     grammar. Capital letters come through here as well and match no rule. */
  return c;
}

/* Errors are reported with the line of the token read last: the newline
   that ends a line still counts as part of that line. */
void yyerror(const char *message)
{
  fprintf(stderr, "calc: line %d: %s\n", token_line, message);
}

int main(void)
{
  int status = yyparse();

  /* Recovery lets yyparse return 0 although some lines were bad, so the count of syntax errors is
     tested as well. The exit status is 1 in either case. */
  return status != 0 || yynerrs != 0;
}
#line 312 "calc.c"
