
/*  A Quarn parser, made from dates.y  */

#define	NUMBER	258
/* The T names hold a token's symbol number after YYTRANSLATE: yytranslate[258] is 3. */
#define	TNUMBER	3
#define	TO	259
#define	TTO	4

#include "dates.atr"
#include <stdio.h>

#ifndef __STDC__
#define const
#endif



#define	YYFINAL		18
#define	YYFLAG		-32767
#define	YYNTBASE	7

#define YYTRANSLATE(x) ((unsigned)(x) <= 259 ? yytranslate[x] : 11)

static const char yytranslate[] = {     0,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   5,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   6,   2,   2,   2,   2,   2,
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
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   1,   2,   3,   4
};

/* Where each rule's right side starts in yyrhs; rule 7 starts at 15, where 10, 4, 10 stand for a
   date, TO and a date. */
static const short yyprhs[] = {     0,
   0,   1,   4,   7,  10,  12,  15,  19
};

static const short yyrhs[] = {  -1,
   7,   8,     0,  10,   5,     0,   9,   5,     0,   5,
     0,   1,   5,     0,  10,   4,  10,     0,   3,   6,
   3,   6,   3,     0
};

static const short yystos[] = {     0,
     7,     1,     3,     5,     8,     9,    10,     5,     6,     5,
     4,     5,     3,    10,     6,     3,     0,     0
};

static const short yyrline[] = {     0,
  47,  48,  54,  55,  56,  57,  60,  65
};

static const char * const yytname[] = {     0,
"error","$illegal.","NUMBER","TO","'\\n'","'-'","input"
};

static const short yyr1[] = {     0,
   7,   7,   8,   8,   8,   8,   9,  10
};

static const short yyr2[] = {     0,
   0,   2,   2,   2,   1,   2,   3,   5
};

static const short yydefact[] = {   1,
   0,   0,   0,   5,   2,   0,   0,   6,   0,   4,
   0,   3,   0,   7,   0,   8,   0,   0
};

static const short yydefgoto[] = {     1,
     5,     6,     7
};

/* State 7, after a date, has offset 2. A newline (5) finds entry 7 and state 12, which prints one
   date; TO (4) finds entry 6 and state 11, which waits for a second date. */
static const short yypact[] = {-32767,
     0,    -3,    -2,-32767,-32767,     3,     2,-32767,     6,-32767,
     7,-32767,     5,-32767,     9,-32767,    13,-32767
};

/* Gotos add the state instead of a token: after TO, state 11 plus 4 is 15, where yycheck holds 11
   and yytable leads to state 14, the finished range. */
static const short yypgoto[] = {-32767,
-32767,-32767,     4
};


#define	YYLAST		15


static const short yytable[] = {  17,
   2,   8,   3,   9,   4,  11,  12,  10,  13,   3,
  15,  16,  18,   0,  14
};

static const short yycheck[] = {   0,
   1,   5,   3,   6,   5,   4,   5,   5,   3,   3,
   6,   3,   0,  -1,  11
};
#define YYPURE 1

/* Fixed semantic skeleton of the byte-identity guard.  */
#line 1 "identity-hairy"
/* yyaction is a separate function, so a rule's result passes through this global. */
YYSTYPE yyval;
int yychar;
int yyerror;
int yycost;
char *yymsg;
 /* the action function of the rules */

#include "dates.atr"
extern YYSTYPE yyval;
extern int yychar;yyaction(n, yyvsp, yylsp)
register int n;
/* Points just below the rule's first value, so symbol k is yyvsp[k]. */
register YYSTYPE *yyvsp;
register YYLTYPE *yylsp;
{
  switch (n)
{
case 3:
#line 54 "dates.y"
{ print_date(yyvsp[1].date); ;
    break;}
/* Runs as soon as the second date is complete, before the newline is read; rule 4, which takes the
   newline, has no action. */
case 7:
#line 62 "dates.y"
{ print_range(yyvsp[1].date, yyvsp[3].date); ;
    break;}
/* Month and day take two decimal digits each: 2024-03-15 becomes (2024 * 100 + 3) * 100 + 15 =
   20240315, so dates compare in calendar order. */
case 8:
#line 67 "dates.y"
{ yyval.date = (yyvsp[1].number * 100 + yyvsp[3].number) * 100 + yyvsp[5].number; ;
    break;}
    }
}
#line 150 "dates.c"
int
yyparse()
{
  /* Rule number 0 matches no case, so yyaction runs no action and leaves the null pointers alone. */
  return yyaction(0, 0, 0) + yyguard(0, 0, 0);
}
#line 69 "dates.y"
#line 157 "dates.c"
