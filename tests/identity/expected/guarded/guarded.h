/*
 * Shares token codes, internal symbol numbers and the value and location variables of a parser;
 * the type node must be declared before the include.
 */
#ifndef YY_GUARDED_H
#define YY_GUARDED_H

#ifndef YYSTYPE_IS_DECLARED
#define YYSTYPE_IS_DECLARED 1
typedef union { int value; node *tree; } YYSTYPE;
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
#define	NUM	258
/* TNUM is the translated symbol for NUM: 258 becomes 3. */
#define	TNUM	3
#define	ID	259
#define	TID	4
#define	PLUS	260
#define	TPLUS	5
#define	TIMES	261
#define	TTIMES	6

#define	NTsum	9
#define	NTproduct	10
#define	NTfactor	11
extern YYSTYPE yylval;
extern YYLTYPE yylloc;

#endif
