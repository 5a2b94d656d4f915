/* Speed of a generated parser on a pre-made token stream.

   Link with the parser file made by quarn.  The stream (from
   bench/gen_sentences.py) is a file of 32-bit token codes in which every
   sentence ends with a 0.  The lexer below costs a load, a compare and an
   add per token, so nearly all the time measured is the parser's.
   Sentences are parsed one after the other, from the start again when the
   stream is used up, until at least the requested number of tokens has been
   parsed; each yyparse must accept its sentence.

     parse_speed TOKENS.bin [MIN_TOKENS]

   Prints the tokens parsed, the sentences, the seconds, tokens per second
   and the number of malloc/realloc/calloc calls made while parsing (the
   program is linked with --wrap for these, see below). */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

int yyparse(void);

static int *stream;
static long stream_length;
static const int *next_token;

/* At the end of a sentence the parser reads the end of input more than
   once (it shifts token 0 twice on its way to the accepting state), so the
   lexer stays on the 0. */
int yylex(void) {
  int token = *next_token;
  next_token += token != 0;
  return token;
}

void yyerror(const char *message) {
  fprintf(stderr, "parse_speed: %s at token %ld\n", message,
          (long)(next_token - stream));
}

/* Allocation counters: link with
   -Wl,--wrap=malloc,--wrap=realloc,--wrap=calloc, which sends the parser's
   calls of these here. */
static long allocations;
static int counting;
void *__real_malloc(size_t);
void *__real_realloc(void *, size_t);
void *__real_calloc(size_t, size_t);
void *__wrap_malloc(size_t n) { allocations += counting; return __real_malloc(n); }
void *__wrap_realloc(void *p, size_t n) { allocations += counting; return __real_realloc(p, n); }
void *__wrap_calloc(size_t k, size_t n) { allocations += counting; return __real_calloc(k, n); }

static void read_stream(const char *path) {
  FILE *f = fopen(path, "rb");
  if (!f) { perror(path); exit(2); }
  fseek(f, 0, SEEK_END);
  long bytes = ftell(f);
  fseek(f, 0, SEEK_SET);
  stream_length = bytes / (long)sizeof(int);
  stream = malloc((size_t)bytes + sizeof(int));
  if (!stream || fread(stream, sizeof(int), (size_t)stream_length, f) != (size_t)stream_length) {
    fprintf(stderr, "parse_speed: cannot read %s\n", path);
    exit(2);
  }
  fclose(f);
  if (stream_length == 0 || stream[stream_length - 1] != 0) {
    fprintf(stderr, "parse_speed: %s does not end with a 0 token\n", path);
    exit(2);
  }
}

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: parse_speed TOKENS.bin [MIN_TOKENS]\n");
    return 2;
  }
  read_stream(argv[1]);
  long wanted = argc > 2 ? atol(argv[2]) : 2000000;

  long tokens = 0, sentences = 0;
  struct timespec t0, t1;
  counting = 1;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  while (tokens < wanted) {
    const int *sentence = stream;
    while (sentence < stream + stream_length && tokens < wanted) {
      next_token = sentence;
      if (yyparse() != 0) {
        fprintf(stderr, "parse_speed: sentence %ld rejected\n", sentences);
        return 1;
      }
      /* The lexer stopped on the sentence's final 0. */
      tokens += next_token - sentence;
      sentence = next_token + 1;
      sentences++;
    }
  }
  clock_gettime(CLOCK_MONOTONIC, &t1);
  counting = 0;
  double seconds = (double)(t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) / 1e9;
  printf("tokens %ld\nsentences %ld\nseconds %.6f\ntokens_per_second %.0f\nallocations %ld\n",
         tokens, sentences, seconds, tokens / seconds, allocations);
  return 0;
}
