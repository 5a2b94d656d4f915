// The pieces of C text for places of the parser's own, and their rendering.
#include "grammar/code_pieces.h"

// Holds the destructor, printer and initial-action code, and rebuilds a piece's text by splicing
// the value or location in where its references were cut out.
std::vector<code_piece> destructor_pieces, printer_pieces;
std::vector<int32_t> symbol_destructor, symbol_printer;
std::vector<std::string> symbol_type_tags;
bool initial_action_declared;
code_piece initial_action;

std::string render_code_piece(const code_piece &piece, const std::string &value,
                              const std::string &location, const std::string &tag) {
  std::string out;
  std::size_t done = 0;
  for (const code_reference &reference : piece.references) {
    // Offsets count in the text without its references and must not descend, since the subtraction
    // is unsigned. With value v and no tag, "f(, 1);" and a reference at 2 give "f((v), 1);".
    out.append(piece.text, done, reference.offset - done);
    done = reference.offset;
    const std::string &member = reference.explicit_tag ? reference.tag : tag;
    if (reference.location)
      out += "(" + location + ")";
    else if (member.empty())
      out += "(" + value + ")";
    else
      out += "(" + value + ")." + member;
  }
  out.append(piece.text, done, std::string::npos);
  return out;
}
