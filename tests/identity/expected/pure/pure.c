
/*  A Quarn parser, made from pure.y  */

#define	KEY	258
/* KEY and VALUE become symbols 3 and 4 through yytranslate; the punctuation tokens have no macros
   and are looked up by their character codes. */
#define	VALUE	259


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



#define	YYFINAL		15
#define	YYFLAG		-32767
#define	YYNTBASE	10

/* Codes outside 0 to 259 give 14, just past the nonterminals 10 to 13. */
#define YYTRANSLATE(x) ((unsigned)(x) <= 259 ? yytranslate[x] : 14)

/* Unknown characters map to 2. Of the known ones, '=' (61) becomes 5 and ';' (59) becomes 9. */
static const char yytranslate[] = {     0,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   8,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   9,   2,
   5,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   2,   2,   2,   2,   2,   2,   2,   2,   2,   2,
   6,   2,   7,   2,   2,   2,   2,   2,   2,   2,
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

static const short yyrline[] = {     0,
   6,   7,   9,  10,  12,  14,  15
};

static const char * const yytname[] = {     0,
"error","$illegal.","KEY","VALUE","'='","'['","']'","','","';'","entry"
};

static const short yyr1[] = {     0,
  10,  10,  11,  11,  12,  13,  13
};

/* Rule 6 is empty and rule 7 adds an entry and its ';' to what came before, so a sequence of
   entries is built from the left and may have none. */
static const short yyr2[] = {     0,
   3,   5,   1,   3,   1,   0,   3
};

/* Rule to apply when the lookahead has no entry of its own; 0 means there is none. With empty
   input the usual walk reduces rule 6 in state 0, goes to state 1, reduces rule 5, goes to state
   13, and then takes the end token twice, through 14 to YYFINAL. */
static const short yydefact[] = {   6,
   5,   0,   0,   0,   7,   1,   0,   3,   0,   2,
   0,   4,   0,   0,   0
};

static const short yydefgoto[] = {     3,
     9,    13,     1
};

/* An offset may be negative: state 4 has -4, so VALUE (4) lands on slot 0 and leads to state 6.
   Slots outside 0 to YYLAST must be rejected before yycheck is read. */
static const short yypact[] = {-32767,
    -2,     1,    -6,    -4,-32767,-32767,     3,-32767,    -3,-32767,
     4,-32767,     9,    10,-32767
};

/* All four are YYFLAG because each nonterminal leads to a single state whatever lies beneath it,
   so yydefgoto alone decides; symbol 13 gives state 1. */
static const short yypgoto[] = {-32767,
-32767,-32767,-32767
};


#define	YYLAST		10


static const short yytable[] = {   6,
   2,   7,   5,  10,  11,   4,   8,  12,  14,  15
};

/* Tells whose entry a slot of yytable is. VALUE in state 1 reaches slot 2, but yycheck[2] is 6, so
   the entry there does not apply. */
static const short yycheck[] = {   4,
   3,   6,   9,   7,   8,   5,   4,   4,   0,   0
};

/* Pairs of symbol less YYNTBASE and length. No rule here has an action, so the empty rule 6 keeps
   a plain 0, where the empty rules of midrule.c have -1. */
static const short yyrules[] = {     0,
     0,     0,     3,     0,     5,     1,     1,     1,     3,     2,
     1,     3,     0,     3,     3
};

static const short yystates[] = {-32767,
     6,    -2,     5,     1,     0,    -6,     0,    -4,     0,-32767,
     7,-32767,     1,     3,     0,-32767,     3,    -3,     0,-32767,
     2,     4,     0,-32767,     4,     9,     0,    10,     0,-32767,
     0
};

static const short yygotos[] = {-32767,
     3,-32767,     9,-32767,    13,-32767,     1
};

/* Pairs of yycheck and yytable; the first pair, 4 and 6, is slot 0. */
static const short yycells[] = {     4,
     6,     3,     2,     6,     7,     9,     5,     7,    10,     8,
    11,     5,     4,     4,     8,     4,    12,     0,    14,     0,
    15
};
#define YYIMPURE 1

/* Fixed skeleton of the byte-identity guard: the guard compares what the
   generator writes, so it reads this file instead of the project's
   skeletons, whose text may change for reasons of its own.  */
#line 1 "identity-simple"

/* The switch is empty because the rules carry no actions, and yylsp is left out because
   YYLSP_NEEDED is not defined here. */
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
#line 164 "pure.c"
  return 0;
yyerrlab:
  return 1;
}
# line 20 "identity-simple"
/* end of the simple skeleton */
#line 17 "pure.y"
#line 172 "pure.c"
