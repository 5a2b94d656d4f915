// %destructor, %printer and %initial-action: pieces of C text that the
// parser runs at places of its own. Each is kept as a code_piece with its
// $$ and @$ references cut out; at the end of the grammar every symbol is
// given the destructor and the printer that apply to it, in this order of
// precedence: the piece that names the symbol, the piece of its <tag>,
// then the piece of <*> (a symbol with a tag) or of <> (one without). The
// defaults cover the symbols the grammar names, not the predefined ones
// (the end of input under any of its names, error, $illegal.) nor the
// symbols of mid-rule actions.
#include <map>

#include "grammar/code_pieces.h"
#include "reader/reader_internal.h"
#include "support/diagnostics.h"

namespace {

// What the declarations of one kind of piece have said so far.
struct piece_declarations {
  const char *keyword;
  std::vector<code_piece> *pieces;
  std::vector<int32_t> *per_symbol;
  std::map<symbol_entry *, int32_t> by_symbol;
  std::map<std::string, int32_t> by_tag;
  int32_t typed_default = -1;
  int32_t untyped_default = -1;
  int line = 0;  // of the first declaration, for the semantic-parser check

  piece_declarations(const char *word, std::vector<code_piece> *kept, std::vector<int32_t> *table)
      : keyword(word), pieces(kept), per_symbol(table) {}

  void claim(int32_t &slot, int32_t piece, const std::string &what) {
    if (slot >= 0) fatal_format("%s redeclaration for %s", keyword, what.c_str());
    slot = piece;
  }

  int32_t piece_of(const symbol_entry *s) const {
    auto named = by_symbol.find(const_cast<symbol_entry *>(s));
    if (named != by_symbol.end()) return named->second;
    const std::string tag = s->type_tag ? *s->type_tag : std::string();
    if (!tag.empty()) {
      auto tagged = by_tag.find(tag);
      if (tagged != by_tag.end()) return tagged->second;
    }
    // A name of the end of input (YYEOF, %token END 0) holds no value of
    // its own: the lexer's last one at most, which is not the parser's to
    // release.
    bool predefined = s == error_token || s->end_alias || s->name == "$illegal." || s->name[0] == '@';
    if (predefined) return -1;
    return tag.empty() ? untyped_default : typed_default;
  }

  bool declared() const { return !pieces->empty(); }
};

struct code_piece_state {
  piece_declarations destructors{"%destructor", &destructor_pieces, &symbol_destructor};
  piece_declarations printers{"%printer", &printer_pieces, &symbol_printer};
  int initial_action_line = 0;
};

code_piece_state state;

const char semantic_refusal[] =
    "%destructor, %printer and %initial-action need the simple parser, not %semantic_parser";

code_piece read_braced_piece(const char *keyword) {
  int c = skip_blanks_and_comments();
  if (c != '{') fatal_format("%s needs its code in braces", keyword);
  code_piece piece;
  piece.line = current_line;
  piece.text = read_braced_text(keyword, &piece);
  return piece;
}

// The symbols and tags after the code of a %destructor or %printer, up to
// the next declaration or a ';'.
void read_piece_targets(piece_declarations &kind, int32_t piece) {
  bool any = false;
  for (bool done = false; !done;) {
    int c = skip_blanks_and_comments();
    unread_char(c);
    if (c == '%' || c == EOF) break;
    switch (next_token()) {
      case LEX_COMMA:
        continue;
      case LEX_SEMICOLON:
        done = true;
        continue;
      case LEX_IDENTIFIER:
        kind.claim(kind.by_symbol.try_emplace(lexeme_symbol, -1).first->second, piece, lexeme_symbol->name);
        break;
      case LEX_TYPE_TAG:
        if (lexeme_text == "*")
          kind.claim(kind.typed_default, piece, "<*>");
        else if (lexeme_text.empty())
          kind.claim(kind.untyped_default, piece, "<>");
        else
          kind.claim(kind.by_tag.try_emplace(lexeme_text, -1).first->second, piece, "<" + lexeme_text + ">");
        break;
      default:
        fatal_format("invalid %s declaration", kind.keyword);
    }
    any = true;
  }
  if (!any) fatal_format("%s names no symbol or <tag>", kind.keyword);
}

void read_symbol_piece(piece_declarations &kind) {
  if (semantic_parser) fatal_error(semantic_refusal);
  if (!kind.line) kind.line = current_line;
  kind.pieces->push_back(read_braced_piece(kind.keyword));
  read_piece_targets(kind, int32_t(kind.pieces->size() - 1));
}

void resolve(piece_declarations &kind) {
  kind.per_symbol->clear();
  if (!kind.declared()) return;
  kind.per_symbol->assign(symbol_count, -1);
  for (symbol_entry *s = first_created_symbol; s; s = s->next_created)
    (*kind.per_symbol)[s->number] = kind.piece_of(s);
}

}  // namespace

void read_piece_reference(int sigil, const std::string &text, code_piece &piece) {
  code_reference reference;
  reference.offset = text.size();
  reference.location = sigil == '@';
  int c = read_char();
  if (!reference.location && c == '<') {
    reference.explicit_tag = true;
    for (c = read_char(); c != '>'; c = read_char()) {
      if (c == '\n' || c == EOF) fatal_error("unterminated type name");
      reference.tag += static_cast<char>(c);
    }
    c = read_char();
  }
  if (c != '$') {
    if (reference.location) fatal_error("invalid @-construct");
    if (c == EOF) fatal_error("unmatched '{'");
    fatal_format("$%c is invalid", c);
  }
  if (reference.location) locations_used = 1;
  piece.references.push_back(reference);
}

void begin_code_pieces() {
  state = code_piece_state();
  destructor_pieces.clear();
  printer_pieces.clear();
  symbol_destructor.clear();
  symbol_printer.clear();
  symbol_type_tags.clear();
  initial_action_declared = false;
  initial_action = code_piece();
}

void read_code_piece(int keyword) {
  switch (keyword) {
    case LEX_KW_DESTRUCTOR:
      read_symbol_piece(state.destructors);
      break;
    case LEX_KW_PRINTER:
      read_symbol_piece(state.printers);
      break;
    default:
      if (semantic_parser) fatal_error(semantic_refusal);
      if (initial_action_declared) fatal_error("multiple %initial-action declarations");
      initial_action_declared = true;
      state.initial_action_line = current_line;
      initial_action = read_braced_piece("%initial-action");
  }
}

void resolve_code_pieces() {
  if (semantic_parser) {
    // %semantic_parser may come after the pieces: refuse at the first.
    int line = 0;
    for (int candidate : {state.destructors.line, state.printers.line, state.initial_action_line})
      if (candidate && (!line || candidate < line)) line = candidate;
    if (line) {
      current_line = line;
      fatal_error(semantic_refusal);
    }
  }
  resolve(state.destructors);
  resolve(state.printers);
  if (state.destructors.declared() || state.printers.declared()) {
    symbol_type_tags.assign(symbol_count, std::string());
    for (symbol_entry *s = first_created_symbol; s; s = s->next_created)
      if (s->type_tag) symbol_type_tags[s->number] = *s->type_tag;
  }
  state = code_piece_state();
}
