/* The lexer of the settings program, in a file of its own: it knows the
   tokens and the value type only through the generated header. */
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "settings_tokens.h"

extern YYSTYPE yylval;
int yylex(void);

int yylex(void)
{
  int c;

  do
    c = getchar();
  while (c != EOF && isspace(c));

  if (c == EOF)
    return 0;
  if (c == '=')
    return EQUALS;
  if (c == ';')
    return SEMICOLON;
  if (isdigit(c)) {
    long value = 0;
    while (c != EOF && isdigit(c)) {
      value = value * 10 + (c - '0');
      c = getchar();
    }
    ungetc(c, stdin);
    yylval.number = value;
    return NUMBER;
  }
  if (isalpha(c)) {
    char text[64];
    size_t length = 0;
    while (c != EOF && isalnum(c)) {
      if (length + 1 < sizeof text)
        text[length++] = (char) c;
      c = getchar();
    }
    ungetc(c, stdin);
    text[length] = '\0';
    yylval.name = malloc(length + 1);
    if (yylval.name == NULL)
      exit(2);
    memcpy(yylval.name, text, length + 1);
    return NAME;
  }
  fprintf(stderr, "settings: unexpected character '%c'\n", c);
  exit(1);
}
