/*
 * Shares the token codes of midrule.c, its value union and the yylval and yylloc variables with
 * other source files.
 */
#ifndef YY_MIDRULE_H
#define YY_MIDRULE_H

#ifndef YYSTYPE_IS_DECLARED
#define YYSTYPE_IS_DECLARED 1
/* Must stay identical to the union in midrule.c, since both describe yylval. */
typedef union { int n; char *text; } YYSTYPE;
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
#define	NAME	258
#define	INT	259
#define	BEGIN_	260
#define	END_	261
#define	LET	262
#define	IN	263

extern YYSTYPE yylval;
extern YYLTYPE yylloc;

#endif
