/* The lexer, the messages and the calendar of the dates example. */
#include <stdio.h>

#include "calendar.h"
#include "dates.h"

extern YYSTYPE yylval;
extern int yynerrs;
int yylex(void);
int yyparse(void);

static int token_line = 1;       /* line of the token read last */
static int token_line_ended = 0; /* that token was a newline */

/* Numbers, the word "to", and every other character as itself; blanks and
   tabs separate tokens, a newline ends a line, 0 is the end of input. */
int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c == ' ' || c == '\t');
  if (c == EOF)
    return 0;
  if (token_line_ended) {
    ++token_line;
    token_line_ended = 0;
  }
  if (c >= '0' && c <= '9') {
    long value = 0;
    while (c >= '0' && c <= '9') {
      if (value < 100000)
        value = value * 10 + (c - '0');
      c = getchar();
    }
    ungetc(c, stdin);
    yylval.number = value;
    return NUMBER;
  }
  if (c == 't') {
    int next = getchar();
    if (next == 'o')
      return TO;
    ungetc(next, stdin);
  }
  if (c == '\n')
    token_line_ended = 1;
  return c;
}

void report(const char *message)
{
  fprintf(stderr, "dates: line %d: %s\n", token_line, message);
}

static int is_leap(long year)
{
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

static long days_in_month(long year, long month)
{
  static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };

  return days[month - 1] + (month == 2 && is_leap(year));
}

char *date_problem(long year, long month, long day)
{
  if (year < 1583 || year > 9999)
    return "year out of range";
  if (month < 1 || month > 12)
    return "month out of range";
  if (day < 1 || day > days_in_month(year, month))
    return "no such day in that month";
  return 0;
}

static long day_of_year(long date)
{
  long year = date / 10000, month, day = date % 100;

  for (month = 1; month < date / 100 % 100; ++month)
    day += days_in_month(year, month);
  return day;
}

/* Days since Monday, 1 January of the year 1 (counting the Gregorian
   calendar back to it). */
static long day_number(long date)
{
  long before = date / 10000 - 1;

  return 365 * before + before / 4 - before / 100 + before / 400 + day_of_year(date) - 1;
}

void print_date(long date)
{
  static const char *const weekdays[] = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"
  };

  printf("%04ld-%02ld-%02ld: day %ld, a %s\n", date / 10000, date / 100 % 100,
         date % 100, day_of_year(date), weekdays[day_number(date) % 7]);
}

void print_range(long first, long last)
{
  printf("%04ld-%02ld-%02ld to %04ld-%02ld-%02ld: %ld days\n",
         first / 10000, first / 100 % 100, first % 100,
         last / 10000, last / 100 % 100, last % 100,
         day_number(last) - day_number(first));
}

int main(void)
{
  int status = yyparse();

  return status != 0 || yynerrs != 0;
}
