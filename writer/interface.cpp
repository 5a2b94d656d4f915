// The parser's calling interface for %parse-param, %lex-param and the
// location argument of a pure parser's yyerror under %locations. The
// skeleton declares and calls yyparse, yylex and yyerror through
//   YYPARSE_PARAMS   the parameter list of yyparse ("void" by default)
//   YYERROR_PARAMS   yyerror's parameters before the message, each with a
//                    trailing comma (empty by default)
//   YYERROR_ARGS     the arguments for them inside yyparse
//   YYERROR_FORWARD  the same inside a function that received them as
//                    YYERROR_PARAMS
//   YYLEX_PARAMS     the parameters of yylex, with which the skeleton
//                    declares it unless the grammar's C text does
//   YYLEX            the call of the lexer
// and supplies the defaults itself.
#include "writer/interface.h"

#include <cstdio>
#include <string>

#include "grammar/grammar.h"
#include "support/text_buffer.h"

namespace {

struct interface_text {
  std::string parse_params;   // "struct ctx *ctx, int n"
  std::string error_params;   // "YYLTYPE *yyllocp, struct ctx *ctx, "
  std::string error_args;     // "&yylloc, ctx, "
  std::string error_forward;  // "yyllocp, ctx, "
  std::string lex_params;     // "YYSTYPE *yylvalp, void *scanner"
  std::string lex_args;       // "&yylval, scanner"
};

void append_item(std::string &list, const std::string &item) {
  if (!list.empty()) list += ", ";
  list += item;
}

interface_text build_interface() {
  interface_text t;
  if (pure_parser && locations_declared) {
    t.error_params = "YYLTYPE *yyllocp, ";
    t.error_args = "&yylloc, ";
    t.error_forward = "yyllocp, ";
  }
  for (const parameter_declaration &p : parse_parameters) {
    append_item(t.parse_params, p.declaration);
    t.error_params += p.declaration + ", ";
    t.error_args += p.name + ", ";
    t.error_forward += p.name + ", ";
  }
  if (t.parse_params.empty()) t.parse_params = "void";
  if (pure_parser) {
    t.lex_params = "YYSTYPE *yylvalp";
    t.lex_args = "&yylval";
    if (locations_used) {
      t.lex_params += ", YYLTYPE *yyllocp";
      t.lex_args += ", &yylloc";
    }
  }
  for (const parameter_declaration &p : lex_parameters) {
    append_item(t.lex_params, p.declaration);
    append_item(t.lex_args, p.name);
  }
  if (t.lex_params.empty()) t.lex_params = "void";
  return t;
}

bool byacc_macros_written;

}  // namespace

void write_byacc_macros(FILE *out, unsigned defined_by_grammar) {
  if (semantic_parser || byacc_macros_written) return;
  byacc_macros_written = true;
  interface_text t = build_interface();
  // yylex and yyerror as they are called, their parameters under the names
  // byacc's grammars use: yylval and yylloc for the value and the location,
  // s for the message.
  std::string lex_params;
  if (pure_parser) {
    lex_params = "YYSTYPE *yylval";
    if (locations_used) lex_params += ", YYLTYPE *yylloc";
  }
  for (const parameter_declaration &p : lex_parameters) append_item(lex_params, p.declaration);
  if (lex_params.empty()) lex_params = "void";
  std::string error_params;
  if (pure_parser && locations_declared) error_params = "YYLTYPE *yylloc, ";
  for (const parameter_declaration &p : parse_parameters) error_params += p.declaration + ", ";
  const std::string definitions[BYACC_MACRO_COUNT] = {
      "YYPARSE_DECL() yyparse(" + t.parse_params + ")",
      "YYLEX_DECL() yylex(" + lex_params + ")",
      "YYERROR_DECL() yyerror(" + error_params + "const char *s)",
      "YYERROR_CALL(msg) yyerror(" + t.error_args + "msg)",
  };
  std::string text;
  for (int k = 0; k < BYACC_MACRO_COUNT; ++k) {
    if (defined_by_grammar & (1u << k)) continue;
    text += std::string("#ifndef ") + byacc_macro_names[k] + "\n#define " + definitions[k] + "\n#endif\n";
  }
  std::fputs(text.c_str(), out);
}

void write_parser_interface(text_buffer &out) {
  // The semantic skeleton keeps its own interface.
  if (semantic_parser) return;
  const bool error_differs = !parse_parameters.empty() || (pure_parser && locations_declared);
  if (!error_differs && lex_parameters.empty()) return;
  interface_text t = build_interface();
  if (error_differs) {
    out.text("#define YYPARSE_PARAMS\t" + t.parse_params + "\n");
    out.text("#define YYERROR_PARAMS\t" + t.error_params + "\n");
    out.text("#define YYERROR_ARGS\t" + t.error_args + "\n");
    out.text("#define YYERROR_FORWARD\t" + t.error_forward + "\n");
  }
  if (!lex_parameters.empty()) {
    // The skeleton declares yylex with these parameters unless the
    // grammar's C text (the trailing text included, which is scanned only
    // when the skeleton is written) declares it, or YYLEX_DECLARED is set.
    out.text("#define YYLEX_PARAMS\t" + t.lex_params + "\n");
    out.text("#define YYLEX\tyylex(" + t.lex_args + ")\n");
  }
}
