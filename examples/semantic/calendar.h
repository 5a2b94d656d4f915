/* The calendar of the dates example: the functions its grammar's actions
   and guards call, defined in main.c.  Dates are numbers yyyymmdd in the
   Gregorian calendar, years 1583 to 9999. */
#ifndef CALENDAR_H
#define CALENDAR_H

/* 0 for a date that exists, else what is wrong with it. */
char *date_problem(long year, long month, long day);
void print_date(long date);
void print_range(long first, long last);
/* A message of the parser about the current line. */
void report(const char *message);

#endif
