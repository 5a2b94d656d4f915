/*
 * Publishes the token numbers, value type and location record that a yacc-style parser shares with
 * its lexer. By that convention the lexer returns one of the numbers from 258 to 355 and leaves
 * the token's value in yylval. YYSTYPE and YYLTYPE are filled in here only when the including file
 * has not supplied them, so its own definitions must come before the include. The macros have no
 * prefix, and some names carry other numbers in similar headers.
 */
#ifndef YY_GEN_DECL_H
#define YY_GEN_DECL_H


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

/* YYACCEPT and YYABORT return from whichever function contains them, and YYERROR needs a yyerrlab
   label in that same function. */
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
/* From here the numbering departs from gen-expr.h, where 294 is OP_ISTKUL and OROR is 334. */
#define	OROR	294
#define	ANDAND	295
#define	EQ	296
#define	NE	297
#define	PESNIX	298
#define	FENFENNIX	299
#define	F_ORNKEX	300
#define	DRIGAMKA	301
#define	O_FENHES	302
#define	NODQUIKEX	303
#define	UMBVARETH	304
#define	NODBEL	305
#define	M_ORNTES	306
#define	FILMIIST	307
#define	M_HESOPH	308
#define	MERBELKA	309
#define	TUROPH	310
#define	O_BELWYN	311
#define	GAMNIX	312
#define	NIXGORDRI	313
#define	M_MISOL	314
#define	GAMUMB	315
#define	M_PRAMAB	316
#define	ROOPH	317
#define	O_MERFILKEX	318
#define	GAMTES	319
#define	F_SOLRASIST	320
#define	ETHWYN	321
#define	KULRAS	322
#define	FENFIL	323
#define	HALRAS	324
#define	HALVARZAD	325
#define	ORNDRIETH	326
#define	M_GAMRASNOD	327
#define	UMBOPH	328
#define	O_QUIMER	329
#define	SOLKEXLOR	330
#define	CORKUL	331
#define	M_LUNFILETH	332
#define	NIXLUN	333
#define	LORDUNQUI	334
#define	C_VEXJUN	335
#define	PRADRI	336
#define	M_FILMI	337
#define	PRAORNMAB	338
#define	RASMAB	339
#define	HESMIFIL	340
#define	HALYOLJOR	341
#define	CORJORLOR	342
#define	C_NODWYN	343
#define	JUNVEX	344
#define	C_RASVEX	345
#define	LORVAR	346
#define	OPHGAM	347
#define	NIXFENJUN	348
#define	WYNPRA	349
#define	YOLBEL	350
#define	O_KULMAB	351
#define	PESBEL	352
#define	F_ISTPOLFIL	353
#define	TURYOL	354
#define	MERUMBKEX	355

extern YYSTYPE yylval;

#endif
