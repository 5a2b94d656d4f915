
/*  A Quarn parser, made from guarded.y  */

#define YYLSP_NEEDED

#define	NUM	258
/* The T names hold the internal number that yytranslate gives the code above: yytranslate[258] is
   3, so NUM goes with TNUM. */
#define	TNUM	3
#define	ID	259
#define	TID	4
#define	PLUS	260
#define	TPLUS	5
#define	TIMES	261
#define	TTIMES	6

#include "guarded.atr"
#include <stdio.h>

#ifndef __STDC__
#define const
#endif



#define	YYFINAL		14
#define	YYFLAG		-32767
#define	YYNTBASE	9

/* The unsigned cast makes a negative code large, so codes below 0 or above 261 give 12 without
   touching the table. 12 is one past the last symbol number. As an example inside the table, '('
   is code 40 and becomes 7. */
#define YYTRANSLATE(x) ((unsigned)(x) <= 261 ? yytranslate[x] : 12)

static const char yytranslate[] = {     0,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   7,
   8,   2,   2,   2,   2,   2,   2,   2,   2,   2,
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
   2,   2,   2,   2,   2,   1,   2,   3,   4,   5,
   6
};

/* Rule r starts at yyrhs[yyprhs[r]] and runs to the next 0. Rule 3 starts at 6 and reads 10 6 11,
   a product, TIMES and a factor. */
static const short yyprhs[] = {     0,
   0,   4,   6,  10,  12,  14,  16
};

static const short yyrhs[] = {   9,
   5,  10,     0,  10,     0,  10,   6,  11,     0,  11,
     0,   3,     0,   4,     0,   7,   9,   8,     0
};

static const short yystos[] = {     0,
     3,     4,     7,     9,    10,    11,     9,     5,     6,     8,
    10,    11,     0,     0
};

static const short yyrline[] = {     0,
  13,  14,  16,  17,  19,  20,  21
};

static const char * const yytname[] = {     0,
"error","$illegal.","NUM","ID","PLUS","TIMES","'('","')'","sum"
};

static const short yyr1[] = {     0,
   9,   9,  10,  10,  11,  11,  11
};

static const short yyr2[] = {     0,
   3,   1,   3,   1,   1,   1,   3
};

static const short yydefact[] = {   0,
   5,   6,   0,   0,   2,   4,   0,   0,   0,   7,
   1,   3,   0,   0
};

static const short yydefgoto[] = {     4,
     5,     6
};

static const short yypact[] = {    -1,
-32767,-32767,    -1,     0,     1,-32767,    -4,    -1,    -1,-32767,
     1,-32767,     8,-32767
};

static const short yypgoto[] = {     6,
     2,     3
};


#define	YYLAST		12


/* A lookup adds the symbol to the state's yypact base and holds only if yycheck has that symbol at
   the same index. State 0 has base -1, so NUM (3) reaches cell 2, where yycheck is 3 and yytable
   gives state 1. */
static const short yytable[] = {  13,
   8,   1,   2,  10,   8,   3,   9,  14,   7,  11,
   0,  12
};

static const short yycheck[] = {   0,
   5,   3,   4,   8,   5,   7,   6,   0,   3,   8,
  -1,   9
};
#define YYPURE 1

/* Fixed semantic skeleton of the byte-identity guard.  */
#line 1 "identity-hairy"
/* yyaction is a separate function, so it passes a rule's result back through this file-level
   variable. */
YYSTYPE yyval;
int yychar;
int yyerror;
int yycost;
char *yymsg;
 /* the action function of the rules */

#include "guarded.atr"
extern YYSTYPE yyval;
/* yyvsp must point one below the rule's first symbol: in rule 1, yyvsp[1] and yyvsp[3] are the
   operands and slot 2 is PLUS. */
extern int yychar;yyaction(n, yyvsp, yylsp)
register int n;
register YYSTYPE *yyvsp;
register YYLTYPE *yylsp;
{
  /* Rules 2, 4 and 5 have a single symbol and no case, so the switch leaves yyval as it was. The
     rule number 0 that yyparse passes matches no case either, so its zero stack arguments are not
     dereferenced here. */
  switch (n)
{
case 1:
#line 13 "guarded.y"
{ yyval.value = yyvsp[1].value + yyvsp[3].value; ;
    break;}
case 3:
#line 16 "guarded.y"
{ yyval.value = yyvsp[1].value * yyvsp[3].value; ;
    break;}
/* An ID is worth the line on which it starts, read from the location stack and not from its own
   value. */
case 6:
#line 20 "guarded.y"
{ yyval.value = yylsp[1].first_line; ;
    break;}
case 7:
#line 21 "guarded.y"
{ yyval.value = yyvsp[2].value; ;
    break;}
    }
}
#line 160 "guarded.c"
int
yyparse()
{
  return yyaction(0, 0, 0) + yyguard(0, 0, 0);
}
#line 23 "guarded.y"

int checked;
#line 169 "guarded.c"
