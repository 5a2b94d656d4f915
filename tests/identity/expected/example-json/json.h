#ifndef YY_JSON_H
#define YY_JSON_H

#ifndef YYSTYPE_IS_DECLARED
#define YYSTYPE_IS_DECLARED 1
typedef union {
  struct json_value *value;  /* a value, or a member with its key set */
  char *text;                /* a string or number as written */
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
#define	STRING	258
#define	NUMBER	259
#define	JSON_TRUE	260
#define	JSON_FALSE	261
#define	JSON_NULL	262

extern YYSTYPE yylval;

#endif
