// Pieces of the grammar's C text that the parser runs at places of its
// own rather than in a rule: the %destructor and %printer code of each
// symbol and the %initial-action. The reader keeps each piece with its $$
// and @$ references cut out of the text, so that each writer renders it
// for the value and the location at hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct code_reference {
  std::size_t offset = 0;  // where in the text the reference stood
  bool location = false;   // @$ rather than $$
  bool explicit_tag = false;
  std::string tag;         // $<tag>$: the member named in the reference
};

struct code_piece {
  std::string text;  // the braces' contents without the references
  std::vector<code_reference> references;
  int32_t line = 0;  // the grammar line of the opening brace
};

extern std::vector<code_piece> destructor_pieces;
extern std::vector<code_piece> printer_pieces;
// Per symbol (symbol_count entries): the index of the piece that applies
// to it, or -1; empty when the grammar declares no piece of the kind.
extern std::vector<int32_t> symbol_destructor;
extern std::vector<int32_t> symbol_printer;
// Per symbol, filled in with the tables above: its type tag, or empty.
extern std::vector<std::string> symbol_type_tags;
// %initial-action: its piece is used when `initial_action_declared`.
extern bool initial_action_declared;
extern code_piece initial_action;

// The piece's text with each $$ written as the member of `value` that the
// reference or `tag` names (`value` itself without either) and each @$ as
// `location`.
std::string render_code_piece(const code_piece &piece, const std::string &value,
                              const std::string &location, const std::string &tag);
