// The functions and the code that run the grammar's %destructor, %printer
// and %initial-action pieces: a switch over the symbol numbers, one case
// group for the symbols that share a piece and a type tag.
#include "writer/code_pieces.h"

#include <map>
#include <utility>
#include <vector>

#include "grammar/code_pieces.h"
#include "grammar/grammar.h"
#include "support/files.h"
#include "support/line_directives.h"

namespace {

void put(FILE *out, const std::string &text) { std::fwrite(text.data(), 1, text.size(), out); }

// A piece of the grammar's text, between directives to the grammar and
// back to `out`.
void put_piece_code(FILE *out, const std::string &out_name, const code_piece &piece,
                    const std::string &code, const char *indent) {
  write_grammar_line(out, piece.line);
  put(out, std::string(indent) + "{" + code + "}\n");
  write_line_back(out, out_name);
}

// The parameters after the value and the location: yyparse's own, under
// their names, so that the code sees them as actions do.
std::string extra_parameters() {
  std::string list;
  for (const parameter_declaration &p : parse_parameters) list += ", " + p.declaration;
  return list;
}

std::string extra_arguments() {
  std::string list;
  for (const parameter_declaration &p : parse_parameters) list += ", " + p.name;
  return list;
}

std::string unused_parameters() {
  std::string text = "  (void) yytype;\n  (void) yyvaluep;\n";
  if (locations_used) text += "  (void) yylocationp;\n";
  for (const parameter_declaration &p : parse_parameters) text += "  (void) " + p.name + ";\n";
  return text;
}

// A symbol name fit for a C comment.
std::string comment_name(const std::string &name) {
  if (name.find_first_of("*/\\") != std::string::npos) return std::string();
  for (unsigned char c : name)
    if (c < 32 || c > 126) return std::string();
  return " /* " + name + " */";
}

// The switch over the symbols that have a piece in `per_symbol`.
void write_symbol_switch(FILE *out, const std::string &out_name, const std::vector<code_piece> &pieces,
                         const std::vector<int32_t> &per_symbol, const char *before_code) {
  // Symbols grouped by piece and tag, in order of their first symbol.
  std::map<std::pair<int32_t, std::string>, std::vector<int>> groups;
  std::vector<std::pair<int32_t, std::string>> order;
  for (int symbol = 0; symbol < int(per_symbol.size()); ++symbol) {
    if (per_symbol[symbol] < 0) continue;
    std::pair<int32_t, std::string> key{per_symbol[symbol], symbol_type_tags[symbol]};
    auto &members = groups[key];
    if (members.empty()) order.push_back(key);
    members.push_back(symbol);
  }
  put(out, "  switch (yytype)\n    {\n");
  for (const auto &key : order) {
    for (int symbol : groups[key])
      put(out, "    case " + std::to_string(symbol) + ":" + comment_name(symbol_names[symbol]) + "\n");
    put(out, before_code);
    put_piece_code(out, out_name, pieces[key.first],
                   render_code_piece(pieces[key.first], "*yyvaluep", "*yylocationp", key.second), "      ");
    put(out, "      break;\n");
  }
  put(out, "    default:\n      break;\n    }\n");
}

std::string call_macro(const char *macro, const char *function, const char *first) {
  std::string text = std::string("#define ") + macro + "(yytype, yyvaluep, yylocationp) " + function + "(" +
                     first + "yytype, yyvaluep";
  if (locations_used) text += ", yylocationp";
  return text + extra_arguments() + ")\n";
}

std::string signature(const char *head) {
  std::string text = std::string(head) + "int yytype, YYSTYPE *yyvaluep";
  if (locations_used) text += ", YYLTYPE *yylocationp";
  return text + extra_parameters() + ")\n";
}

void write_initial_action() {
  std::string code = render_code_piece(initial_action, "yylval", "yylloc", std::string());
  put_piece_code(parser_file, parser_file_name, initial_action, code, "  ");
  // The bottom of the location stack starts where the action put it.
  if (locations_used) put(parser_file, "  *yylsp = yylloc;\n");
}

}  // namespace

bool code_piece_present(const std::string &name) {
  if (name == "destructor") return !destructor_pieces.empty();
  if (name == "printer") return !printer_pieces.empty();
  if (name == "initial-action") return initial_action_declared;
  return false;
}

void write_code_piece_place(const std::string &name) {
  if (!code_piece_present(name)) return;
  if (name == "destructor")
    write_destructor_function(parser_file, parser_file_name);
  else if (name == "printer")
    write_printer_function(parser_file, parser_file_name);
  else
    write_initial_action();
}

void write_destructor_function(FILE *out, const std::string &out_name) {
  put(out, "\n/* Releases the value of a symbol that the parser discards.  */\nstatic void\n");
  put(out, signature("yydestruct("));
  put(out, "{\n");
  put(out, unused_parameters());
  write_symbol_switch(out, out_name, destructor_pieces, symbol_destructor, "");
  put(out, "}\n");
  put(out, call_macro("YYDESTRUCT", "yydestruct", ""));
}

void write_printer_function(FILE *out, const std::string &out_name) {
  put(out, "\n#ifdef YYDEBUG\n/* Writes \" = \" and the value of a symbol that has a printer.  */\nstatic void\n");
  put(out, signature("yyprint_value(FILE *yyo, "));
  put(out, "{\n  FILE *yyoutput = yyo;\n  (void) yyoutput;\n");
  put(out, unused_parameters());
  write_symbol_switch(out, out_name, printer_pieces, symbol_printer, "      fputs(\" = \", yyo);\n");
  put(out, "}\n");
  put(out, call_macro("YYPRINT_VALUE", "yyprint_value", "stderr, "));
  put(out, "#endif\n");
}
