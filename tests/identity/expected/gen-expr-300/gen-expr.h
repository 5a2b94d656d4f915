/*
 * Gives a parser and its lexer one set of token numbers, running without gaps from 258 to 447,
 * together with the types for token values and source positions. The numbers are what passes
 * between the two by return value, while the value itself travels through the shared yylval. Both
 * sides must be compiled with the same list and the same YYSTYPE, or they will disagree about what
 * a token is.
 */
#ifndef YY_GEN_EXPR_H
#define YY_GEN_EXPR_H


#if !defined(YYLTYPE) && !defined(YYLTYPE_IS_DECLARED)
/* YYLTYPE_IS_DECLARED keeps a second parser header in the same source file from defining struct
   yyltype again, which C rejects. */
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
/* This is a macro and only a fallback. To give yylval another type, define YYSTYPE, or declare the
   type and set YYSTYPE_IS_DECLARED, before the include, and do so alike in each source file that
   uses yylval. */
#define YYSTYPE int
#endif
/* Codes up to 255 are left for single characters that stand for themselves, and yacc-style tables
   reserve 256 for error and 257 for an undefined token, so named tokens start at 258. */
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
/* Tokens 258 to 293 match gen-decl.h and gen-keyw.h name for name; from 294 on the lists differ. */
#define	OP_ISTKUL	294
#define	OP_QUIHES	295
#define	OP_HALDUN	296
#define	OP_ETHNIX	297
#define	OP_VEXJUN	298
#define	OP_NODJOR	299
#define	OP_HESBELPES	300
#define	OP_UMBCOR	301
#define	OP_POLJUNPES	302
#define	OP_LUNRO	303
#define	OP_KULMIOPH	304
#define	OP_YOLCOR	305
#define	OP_DUNVEXFEN	306
#define	OP_TURMAB	307
#define	OP_VEXZADIST	308
#define	OP_MERJUN	309
#define	OP_KEXETH	310
#define	OP_NIXMER	311
#define	OP_FENUMB	312
#define	OP_CORVEX	313
#define	OP_NIXDRI	314
#define	OP_KULFIL	315
#define	OP_UMBKEXYOL	316
#define	OP_TESHALFEN	317
#define	OP_ETHVAR	318
#define	OP_ORNPOL	319
#define	OP_ISTFILUMB	320
#define	OP_DRIUMBGAM	321
#define	OP_NODIST	322
#define	OP_VARISTTUR	323
#define	OP_LUNDRI	324
#define	OP_JUNSOLGAM	325
#define	OP_PESMI	326
#define	OP_KEXLUN	327
#define	OP_ZADQUIUMB	328
#define	OP_MERMABSOL	329
#define	PLUS_EQ	330
#define	MINUS_EQ	331
#define	STAR_EQ	332
#define	SLASH_EQ	333
/* OROR is 334 here but 294 in gen-decl.h and 296 in gen-keyw.h, so numbers must not be carried
   over from one parser to another. */
#define	OROR	334
#define	ANDAND	335
#define	EQ	336
#define	NE	337
#define	LE	338
#define	GE	339
#define	SHL	340
#define	SHR	341
#define	LOROPH	342
#define	LUNHALIST	343
#define	BELSOL	344
#define	DRIJUN	345
#define	HESHAL	346
#define	E_KULNOD	347
#define	OPHZAD	348
#define	PESROETH	349
#define	GORMI	350
#define	MERMIFEN	351
#define	BELOPH	352
#define	RONIXDRI	353
#define	NIXPRA	354
#define	DUNORNMI	355
#define	RASETHPES	356
#define	E_SOLFENETH	357
#define	DRIQUI	358
#define	RASKAUMB	359
#define	TURDUN	360
#define	PRARO	361
#define	FENPOLTES	362
#define	PRATES	363
#define	RASQUI	364
#define	HESETH	365
#define	SOLPES	366
#define	FILQUI	367
#define	BELFIL	368
#define	HALJUN	369
#define	POLMER	370
#define	QUIFIL	371
#define	NIXRO	372
#define	OPHTESTUR	373
#define	TURKULVAR	374
#define	QUIPOL	375
#define	CORWYN	376
#define	MERDRI	377
#define	BELVEXVEX	378
#define	DRIPOLRO	379
#define	RASRODRI	380
#define	POLGOR	381
#define	MABLUN	382
#define	JORFEN	383
#define	YOLTUR	384
#define	TURDRI	385
#define	POLRO	386
#define	MERWYN	387
#define	BELMI	388
#define	MERHESRO	389
#define	POLNOD	390
#define	QUIROSOL	391
#define	LUNROFIL	392
#define	FENGORTUR	393
#define	MABHAL	394
#define	FILPRA	395
#define	HALFEN	396
#define	NODVAR	397
#define	HALMABSOL	398
#define	WYNKEXUMB	399
#define	VEXGORYOL	400
#define	PESYOL	401
#define	UMBWYNSOL	402
#define	POLVAR	403
#define	OPHMIKA	404
#define	CORKA	405
#define	WYNKULPES	406
#define	OPHWYNNOD	407
#define	TESISTJOR	408
#define	LORTUR	409
#define	POLJOR	410
#define	JUNNODNIX	411
#define	PESNODVAR	412
#define	OPHRASCOR	413
#define	E_ZADJOR	414
#define	YOLDUN	415
#define	MERLOR	416
#define	BELJOR	417
#define	ROTURDRI	418
#define	TESGAM	419
#define	GORTESVAR	420
#define	WYNUMB	421
#define	NODPRA	422
#define	BELQUI	423
#define	MERHALQUI	424
#define	LUNFENYOL	425
#define	E_YOLKUL	426
#define	VARYOL	427
#define	RASNIX	428
#define	ISTMER	429
#define	UMBDRIMER	430
#define	KULHAL	431
#define	GORMIIST	432
#define	LORUMB	433
#define	MABKEX	434
#define	ISTVEX	435
#define	MIORN	436
#define	ROVAR	437
#define	WYNZADPOL	438
#define	GORGAM	439
#define	LORMI	440
#define	BELIST	441
#define	LUNMER	442
#define	ZADIST	443
#define	E_GAMQUI	444
#define	ZADUMB	445
#define	QUITUR	446
#define	MIPRA	447

extern YYSTYPE yylval;

#endif
