/*
 * Shares the date parser's token codes, value union and yylval with other code. Each token has a
 * second, T-prefixed number beside its code, as with NUMBER 258 and TNUMBER 3, and the NT names
 * number further symbols.
 */
#ifndef YY_DATES_H
#define YY_DATES_H

#ifndef YYSTYPE_IS_DECLARED
#define YYSTYPE_IS_DECLARED 1
typedef union {
  long date;      /* a date as the number yyyymmdd */
  long number;
} YYSTYPE;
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
#define	NUMBER	258
#define	TNUMBER	3
#define	TO	259
#define	TTO	4

#define	NTinput	7
#define	NTline	8
#define	NTrange	9
#define	NTdate	10
extern YYSTYPE yylval;

#endif
