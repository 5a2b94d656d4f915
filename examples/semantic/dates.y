/* dates.y: a checker of calendar dates, written as a semantic parser.

   Each input line holds a date, year-month-day, or a range of two dates,
   "date to date".  The grammar says what a date looks like; the guards of
   its rules say which dates exist and which ranges make sense.  A
   reduction whose guard rejects it is a syntax error with the guard's
   message, and the line is skipped.  Each valid date is printed with its
   day of the year and of the week, each valid range with its length.

   quarn writes the parser dates.c, the attribute file dates.atr that it
   includes, and the guard functions dates.grd, a C file of its own (the
   build copies it to dates_guards.c).  The generated functions are in the
   old style of C, so the two are compiled as gnu89; main.c holds the
   lexer and the calendar:

       quarn -d dates.y && cp dates.grd dates_guards.c
       cc -std=gnu89 -I. -o dates dates.c dates_guards.c main.c
*/

%semantic_parser

%{
#include <stdio.h>

#include "calendar.h"

/* The parser's messages, those of the guards included, name the line. */
#define YYREPORT(message) report(message)

/* A guard that accepts its reduction when the condition holds and
   rejects it with the message otherwise. */
#define ACCEPT_IF(condition, message) \
  (yyerror = !(condition), yymsg = yyerror ? (message) : 0)
%}

%union {
  long date;      /* a date as the number yyyymmdd */
  long number;
}

%token <number> NUMBER
%token TO
%type <date> date

%%

input:    /* empty */
        | input line
        ;

/* The guards belong to rules that end before the newline: the parser
   finds a rejection while the newline is still ahead, so the recovery by
   "error '\n'" ends with this line and not with the next one. */
line:     date '\n'                 { print_date($1); }
        | range '\n'
        | '\n'
        | error '\n'
        ;

range:    date TO date
            %guard ACCEPT_IF($1 <= $3, "the range ends before it begins");
            { print_range($1, $3); }
        ;

date:     NUMBER '-' NUMBER '-' NUMBER
            %guard yymsg = date_problem($1, $3, $5), yyerror = yymsg != 0;
            { $$ = ($1 * 100 + $3) * 100 + $5; }
        ;
