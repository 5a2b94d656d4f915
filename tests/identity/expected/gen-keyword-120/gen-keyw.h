/*
 * Shares token numbers 258 to 303, the yylval declaration and the location type between a parser
 * and the code that feeds it. The value type falls back to int unless the including file sets its
 * own first.
 */
#ifndef YY_GEN_KEYW_H
#define YY_GEN_KEYW_H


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
#define	ID	258
#define	NUM	259
#define	STR	260
#define	LOWER_THAN_ELSE	261
#define	ELSE	262
#define	IF	263
#define	WHILE	264
#define	RETURN	265
#define	FUNC	266
#define	VAR	267
#define	ARROW	268
#define	EXTENDS	269
#define	FROM	270
#define	WHERE	271
#define	GROUP	272
#define	BY	273
#define	HAVING	274
#define	ORDER	275
#define	ASC	276
#define	DESC	277
#define	AS	278
#define	JOIN	279
#define	ON	280
#define	IN	281
#define	CASE	282
#define	DEFAULT	283
#define	FINALLY	284
#define	PIPE	285
#define	T_INT	286
#define	T_REAL	287
#define	T_TEXT	288
#define	T_BOOL	289
#define	INC	290
#define	DEC	291
#define	UMINUS	292
#define	NEW	293
/* The two OP_ tokens push OROR to 296, so the names after them have different numbers in
   gen-decl.h. */
#define	OP_POLHESPES	294
#define	OP_OPHJUN	295
#define	OROR	296
#define	ANDAND	297
#define	EQ	298
#define	NE	299
#define	UMBDRI	300
#define	GORFEN	301
#define	TESORNWYN	302
#define	F_UMBKUL	303

/* This only declares yylval; one source file must define it with the same YYSTYPE. */
extern YYSTYPE yylval;

#endif
