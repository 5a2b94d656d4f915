/* Both parsers in one program, both headers in one file: each header's
   names and types are there under their prefixes. */
#include <stdio.h>
#include "alpha.tab.h"
#include "beta.tab.h"

extern const char *alpha_input, *beta_input;
extern long alpha_result;
extern double beta_result;
int alpha_parse(void);
int beta_parse(void);
extern int beta_debug;
extern ALPHA_STYPE alpha_lval;
extern BETA_STYPE beta_lval;
extern ALPHA_LTYPE alpha_lloc;

int main(int argc, char **argv)
{
  int status;

  if (argc != 3)
    return 3;
  alpha_input = argv[1];
  beta_input = argv[2];
  beta_debug = 0;
  status = alpha_parse();
  status |= beta_parse() << 1;
  printf("%ld %.2f, last values %ld %.2f, end at %d, tokens %d %d\n", alpha_result, beta_result,
         alpha_lval.number, beta_lval.real, alpha_lloc.last_column, NUM, REAL);
  return status;
}
