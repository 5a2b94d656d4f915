// The states in which the parser can find a syntax error, each with a
// shortest sentence that makes it find its error there, and running a
// sentence through the parser.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "messages/parser_model.h"

struct error_state_entry {
  int32_t state = -1;
  // The tokens read, the erroneous one last; the end of input (0) as the
  // erroneous token is not part of the written sentence.
  std::vector<int32_t> tokens;
  bool at_end = false;            // the error is found at the end of input
  std::vector<int32_t> expected;  // the tokens that the stack of the error shifts
};

// One entry per state that the search reaches in error, in state order.
// The search runs the parser over the stacks that sentences lead to,
// shortest sentences first, each distinct stack once, until each state
// that can report an error has its sentence, no stack is left, or
// `node_budget` stacks have been explored. While it keeps at most
// `exact_budget` stacks, of 4,000,000 states in all, the listing is
// exact; past that, new stacks whose top three states agree are taken as
// one.
std::vector<error_state_entry> find_error_states(const parser_model &model,
                                                 std::size_t node_budget = 2000000,
                                                 std::size_t exact_budget = 200000);

// What a sentence does: the state that reports its error, when the error
// comes at its last token or at the end of input after it.
struct sentence_run {
  enum outcome { error_at_end, accepted, early_error } result = accepted;
  int32_t state = -1;
  std::size_t error_position = 0;  // early_error: index of the erroneous token
  bool at_end = false;             // error_at_end: found at the end of input
  std::vector<int32_t> expected;
};
sentence_run run_sentence(const parser_model &model, const std::vector<int32_t> &tokens);

// A sentence as written in a messages file: token names and literals as
// the grammar writes them, or %empty. Unknown names go to `unknown` (the
// first one) and the function returns false.
bool read_sentence(const std::string &text, std::vector<int32_t> &tokens, std::string &unknown);
std::string write_sentence(const std::vector<int32_t> &tokens);
