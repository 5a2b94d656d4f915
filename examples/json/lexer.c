/* The hand-written lexer of the JSON example.  It returns the character
   code of each punctuation character, the token numbers of the generated
   header for strings, numbers and the three literal names, and 0 at the
   end of the input.  A lexical error ends the program with a message
   naming the line. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "json_value.h"
#include "json.h"

extern YYSTYPE yylval;
int yylex(void);

FILE *json_input;

static int line = 1;        /* line of the next character */
static int token_line = 1;  /* line where the token read last begins;
                               errors are reported there */
static int last_token = -1; /* that token, -1 before the first */

/* The text of the current string or number. */
static char *text;
static size_t text_length, text_capacity;

static void add_char(int c)
{
  if (text_length + 1 >= text_capacity) {
    text_capacity = text_capacity ? 2 * text_capacity : 64;
    text = realloc(text, text_capacity);
    if (text == NULL) {
      fputs("json: out of memory\n", stderr);
      exit(2);
    }
  }
  text[text_length++] = (char) c;
}

/* The collected text, in a block of the document. */
static char *take_text(void)
{
  char *copy = json_allocate(text_length + 1);

  memcpy(copy, text, text_length);
  copy[text_length] = '\0';
  text_length = 0;
  return copy;
}

static int next_char(void)
{
  int c = getc(json_input);

  if (c == '\n')
    ++line;
  return c;
}

static void put_back(int c)
{
  if (c == EOF)
    return;
  if (c == '\n')
    --line;
  ungetc(c, json_input);
}

void json_report(const char *message)
{
  const char *where = "";
  char near[32];

  if (last_token == 0)
    where = " at the end of the input";
  else if (last_token == STRING)
    where = " at a string";
  else if (last_token == NUMBER)
    where = " at a number";
  else if (last_token == JSON_TRUE || last_token == JSON_FALSE || last_token == JSON_NULL)
    where = " at a literal name";
  else if (last_token > 0) {
    sprintf(near, " at '%c'", last_token);
    where = near;
  }
  fprintf(stderr, "json: line %d: %s%s\n", token_line, message, where);
}

static void lexical_error(const char *message)
{
  fprintf(stderr, "json: line %d: %s\n", token_line, message);
  exit(1);
}

static int is_digit(int c)
{
  return c >= '0' && c <= '9';
}

static int is_hex_digit(int c)
{
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

static int is_letter(int c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/* The rest of a UTF-8 sequence whose first byte, lead, was read: the
   continuation bytes, none of them beyond the code points of Unicode, no
   surrogate and no longer form than the shortest. */
static void read_utf8_sequence(int lead)
{
  int count = 0, low = 0x80, high = 0xbf, c;

  if (lead >= 0xc2 && lead <= 0xdf)
    count = 1;
  else if (lead >= 0xe0 && lead <= 0xef) {
    count = 2;
    if (lead == 0xe0)
      low = 0xa0;
    else if (lead == 0xed)
      high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    count = 3;
    if (lead == 0xf0)
      low = 0x90;
    else if (lead == 0xf4)
      high = 0x8f;
  } else
    lexical_error("invalid UTF-8 in a string");
  while (count-- > 0) {
    c = next_char();
    if (c < low || c > high)
      lexical_error("invalid UTF-8 in a string");
    add_char(c);
    low = 0x80;
    high = 0xbf;
  }
}

/* A string, from its opening quote to its closing one, kept as written. */
static int read_string(void)
{
  int c;

  add_char('"');
  for (;;) {
    c = next_char();
    if (c == EOF)
      lexical_error("unterminated string");
    if (c < 0x20)
      lexical_error("control character in a string");
    add_char(c);
    if (c == '"')
      break;
    if (c >= 0x80)
      read_utf8_sequence(c);
    if (c == '\\') {
      c = next_char();
      if (c == 'u') {
        int digits;
        add_char(c);
        for (digits = 0; digits < 4; ++digits) {
          c = next_char();
          if (!is_hex_digit(c))
            lexical_error("invalid \\u escape in a string");
          add_char(c);
        }
      } else if (c > 0 && strchr("\"\\/bfnrt", c) != NULL)
        add_char(c);
      else
        lexical_error("invalid escape in a string");
    }
  }
  yylval.text = take_text();
  return STRING;
}

/* Digits for a number; at least one is required. */
static int read_digits(int c)
{
  if (!is_digit(c))
    lexical_error("invalid number");
  while (is_digit(c)) {
    add_char(c);
    c = next_char();
  }
  return c;
}

/* -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)? */
static int read_number(int c)
{
  if (c == '-') {
    add_char(c);
    c = next_char();
  }
  if (c == '0') {
    add_char(c);
    c = next_char();
  } else
    c = read_digits(c);
  if (c == '.') {
    add_char(c);
    c = read_digits(next_char());
  }
  if (c == 'e' || c == 'E') {
    add_char(c);
    c = next_char();
    if (c == '+' || c == '-') {
      add_char(c);
      c = next_char();
    }
    c = read_digits(c);
  }
  /* A number runs up to a delimiter: 01, 1.2.3 or 12ab are no numbers. */
  if (is_digit(c) || is_letter(c) || c == '.' || c == '+' || c == '-')
    lexical_error("invalid number");
  put_back(c);
  yylval.text = take_text();
  return NUMBER;
}

static int read_name(int c)
{
  char word[8];
  size_t length = 0;

  while (is_letter(c)) {
    if (length + 1 < sizeof word)
      word[length++] = (char) c;
    else
      length = sizeof word;   /* too long to be a literal name */
    c = next_char();
  }
  put_back(c);
  if (length < sizeof word) {
    word[length] = '\0';
    if (strcmp(word, "true") == 0)
      return JSON_TRUE;
    if (strcmp(word, "false") == 0)
      return JSON_FALSE;
    if (strcmp(word, "null") == 0)
      return JSON_NULL;
  }
  lexical_error("invalid literal name");
  return 0;
}

static int read_token(void)
{
  int c;

  do
    c = next_char();
  while (c == ' ' || c == '\t' || c == '\n' || c == '\r');

  /* The end of the input is reported at the last token before it. */
  if (c == EOF)
    return 0;
  token_line = line;
  if (c > 0 && strchr("{}[]:,", c) != NULL)
    return c;
  if (c == '"')
    return read_string();
  if (c == '-' || is_digit(c))
    return read_number(c);
  if (is_letter(c))
    return read_name(c);
  if (c >= 0x20 && c < 0x7f) {
    char message[40];
    sprintf(message, "unexpected character '%c'", c);
    lexical_error(message);
  }
  lexical_error("unexpected byte outside a string");
  return 0;
}

int yylex(void)
{
  last_token = read_token();
  return last_token;
}
