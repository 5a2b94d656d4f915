/*
 * Gives code outside the desk parser its token codes, value type and yylval. A lexer returns one
 * of the codes and, for a token with a value, first stores it in the matching member of yylval.
 */
#ifndef YY_DESK_H
#define YY_DESK_H

#ifndef YYSTYPE_IS_DECLARED
#define YYSTYPE_IS_DECLARED 1
typedef union {
  double number;
  int slot;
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
#define	REGISTER	259
#define	PRINT	260
#define	CLEAR	261
#define	NEG	262

extern YYSTYPE yylval;

#endif
