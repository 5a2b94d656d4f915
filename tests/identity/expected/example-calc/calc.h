/*
 * Gives a lexer outside the calculator's parser the token codes and yylval, through which the
 * value of a token travels as an int unless YYSTYPE was defined earlier.
 */
#ifndef YY_CALC_H
#define YY_CALC_H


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
#define	NUMBER	258
#define	VARIABLE	259
#define	UMINUS	260

extern YYSTYPE yylval;

#endif
