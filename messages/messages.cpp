// The messages stage: the listing of the error states, the messages file
// checked against the automaton and compiled, and the file brought up to
// date.
#include "messages/messages.h"

#include <cstdio>
#include <map>
#include <string>

#include "automaton/states.h"
#include "grammar/grammar.h"
#include "lalr/lookahead.h"
#include "messages/error_states.h"
#include "messages/messages_file.h"
#include "support/diagnostics.h"
#include "support/files.h"
#include "support/settings.h"

// Ties error messages to parser states by way of example sentences. One parser model and one
// search for error states serve three jobs chosen by the settings: writing a fresh listing,
// updating a messages file and compiling one. Entries read from a file are matched by the state
// their sentence fails in, found by running the sentence through the model, so a changed automaton
// can move an entry to another state. Compiling fills error_messages; the other two jobs only
// write files.
std::vector<error_message> error_messages;

namespace {

// An item as the report writes it: "lhs: a b . c".
std::string item_text(int item) {
  // The items of a right-hand side are followed by the negated rule number, so walking forward
  // from the dot finds both the end and the rule. With items a b c -5 and the dot at c, the walk
  // stops at -5 and the text is rule 5's "lhs: a b . c".
  int end = item;
  while (rule_items[end] >= 0) ++end;
  int rule = -rule_items[end];
  int start = rule_rhs_start[rule];
  std::string text = symbol_names[rule_lhs[rule]] + ":";
  for (int k = start; k < end; ++k) {
    if (k == item) text += " .";
    text += " " + symbol_names[rule_items[k]];
  }
  // The loop stops short of the end marker, so a completed item gets its dot here; an empty rule
  // gives "lhs: .".
  if (item == end) text += " .";
  return text;
}

std::string expected_text(const std::vector<int32_t> &expected) {
  if (expected.empty()) return "nothing";
  std::string text;
  for (int32_t t : expected) {
    if (!text.empty()) text += " or ";
    text += t == 0 ? "end of input" : symbol_names[t];
  }
  return text;
}

// The comments of an entry: its state, the state's kernel items and the
// tokens expected there.
std::vector<std::string> entry_comments(const error_state_entry &entry) {
  std::vector<std::string> lines;
  lines.push_back("# error in state " + std::to_string(entry.state) + ", at " +
                  (entry.at_end ? "the end of input" : "the last token"));
  const state_core &core = *state_cores[entry.state];
  // The states of the start symbol's own rule keep no kernel items.
  if (core.kernel.empty()) {
    // State 0 has read nothing, a state entered on the start symbol still waits for $end, and the
    // remaining case has shifted $end as well.
    const std::string &start = symbol_names[start_symbol];
    if (entry.state == 0)
      lines.push_back("#   $accept: . " + start + " $end");
    else if (core.entry_symbol == start_symbol)
      lines.push_back("#   $accept: " + start + " . $end");
    else
      lines.push_back("#   $accept: " + start + " $end .");
  }
  for (int32_t item : core.kernel) lines.push_back("#   " + item_text(item));
  lines.push_back("# expected: " + expected_text(entry.expected));
  return lines;
}

messages_entry listing_entry(const error_state_entry &entry) {
  messages_entry out;
  out.sentence = write_sentence(entry.tokens);
  out.comments = entry_comments(entry);
  // compile_messages rejects an entry with no message lines, so a new entry starts with the
  // placeholder.
  out.message.push_back(message_placeholder);
  return out;
}

// The working state of the stage, released when it ends.
struct messages_work {
  parser_model model;
  std::vector<error_state_entry> listing;  // in state order
  // Holds positions in listing, so listing must not be reordered or shortened once this is filled.
  std::map<int32_t, std::size_t> listed;   // state -> index in listing
  // Borrowed from the path setting; it must be set before error_at or compile_messages prints it.
  const char *file = nullptr;
  int errors = 0;

  // Only prints and counts, so the caller can go on to check further entries.
  void error_at(int line, const std::string &text) {
    std::fprintf(stderr, "\"%s\", line %d: %s\n", file, line, text.c_str());
    ++errors;
  }

  // The state an entry's sentence reports its error in, or -1 with the
  // reason in `why`.
  int32_t entry_state(const messages_entry &entry, std::string &why) {
    std::vector<int32_t> tokens;
    std::string unknown;
    if (!read_sentence(entry.sentence, tokens, unknown)) {
      why = "unknown token " + unknown + " in the sentence";
      return -1;
    }
    // The run supplies the end of input after the last token, so an error found there counts as
    // well as one at the last token itself.
    sentence_run run = run_sentence(model, tokens);
    if (run.result == sentence_run::accepted) {
      why = "the sentence does not end in a syntax error: it is accepted";
      return -1;
    }
    if (run.result == sentence_run::early_error) {
      // The position counts from 0 and the text from 1: position 1 in a sentence of four tokens
      // reads "token 2 of 4".
      why = "the sentence does not end in a syntax error: the error comes at its token " +
            std::to_string(run.error_position + 1) + " of " + std::to_string(tokens.size());
      return -1;
    }
    return run.state;
  }
};

// Joins the lines with newlines, so "a" and "b" become "a\nb". Both the comparison of duplicate
// entries and the compiled message use this form.
std::string message_text(const messages_entry &entry) {
  std::string text;
  for (const std::string &line : entry.message) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

void write_listing(messages_work &work) {
  messages_document document;
  for (const error_state_entry &entry : work.listing) document.entries.push_back(listing_entry(entry));
  // The header travels as the leading lines of the first entry, so an empty listing is written
  // without it.
  if (!document.entries.empty()) {
    std::vector<std::string> &header = document.entries.front().leading;
    header.push_back(std::string("# The states in which the parser for ") + grammar_path +
                     " finds a syntax error,");
    header.push_back("# each with a shortest sentence that makes it find the error there.");
    header.push_back("# Replace each placeholder by the message for the state; $0 names the");
    header.push_back("# unexpected token and $expected the tokens expected.");
    header.push_back("#");
  }
  write_messages(listing_file, document);
}

void compile_messages(messages_work &work, const messages_document &document) {
  // The pointers refer to entries of the caller's document, which must stay unchanged while the
  // map is in use.
  std::map<int32_t, const messages_entry *> by_state;
  for (const messages_entry &entry : document.entries) {
    std::string why;
    int32_t state = work.entry_state(entry, why);
    if (state < 0) {
      work.error_at(entry.line, why);
      continue;
    }
    if (entry.message.empty()) {
      work.error_at(entry.line, "the entry has no message");
      continue;
    }
    // Such an entry claims no state: another entry may still supply the message, and otherwise a
    // listed state appears in the warning below.
    if (!has_message(entry)) continue;
    // The first entry for a state is kept. A later one with the same text is accepted silently,
    // one with different text is an error.
    auto [where, inserted] = by_state.emplace(state, &entry);
    if (!inserted && message_text(*where->second) != message_text(entry))
      work.error_at(entry.line, "state " + std::to_string(state) +
                                    " has another message, in the entry at line " +
                                    std::to_string(where->second->line));
  }
  // Tested after the loop, so one run reports the errors of the whole file.
  if (work.errors) finish(1);
  // The map is ordered by state, so the messages are appended in ascending state order.
  for (const auto &[state, entry] : by_state) error_messages.push_back({state, message_text(*entry)});

  // Only states in the listing are looked for, and a missing message is a warning that leaves the
  // error count alone.
  std::vector<const error_state_entry *> missing;
  for (const error_state_entry &entry : work.listing)
    if (!by_state.count(entry.state)) missing.push_back(&entry);
  if (missing.empty()) return;
  std::fprintf(stderr, "%s:  warning:  %zu error state%s without a message:\n", work.file, missing.size(),
               missing.size() == 1 ? "" : "s");
  for (const error_state_entry *entry : missing)
    std::fprintf(stderr, "    state %d: %s\n", entry->state, write_sentence(entry->tokens).c_str());
}

void update_messages(messages_work &work, messages_document document) {
  messages_document updated;
  std::map<int32_t, int> kept;  // state -> line of the entry kept for it
  std::vector<std::string> stale;
  for (messages_entry &entry : document.entries) {
    std::string why;
    int32_t state = work.entry_state(entry, why);
    // Unlike in compiling, a second entry for a state is stale even when its message is the same;
    // the first in the file wins.
    if (state >= 0 && kept.count(state)) {
      why = "state " + std::to_string(state) + " has an entry already, at line " +
            std::to_string(kept[state]);
      state = -1;
    }
    if (state < 0) {
      // The leading lines, sentence and message are kept as comments so that no written text is
      // lost; the entry's old generated comments are dropped.
      stale.push_back("# stale entry (" + why + "):");
      for (const std::string &line : entry.leading) stale.push_back("# " + line);
      stale.push_back("# " + entry.sentence);
      for (const std::string &line : entry.message) stale.push_back("# " + line);
      continue;
    }
    kept[state] = entry.line;
    auto listed = work.listed.find(state);
    if (listed != work.listed.end()) {
      const error_state_entry &current = work.listing[listed->second];
      // The search's sentence and fresh comments replace the old ones, while the message and the
      // leading lines stay as they were.
      entry.sentence = write_sentence(current.tokens);
      entry.comments = entry_comments(current);
    } else {
      // A state that the search did not reach keeps the entry's sentence.
      error_state_entry current;
      std::string unknown;
      // This cannot fail here, since entry_state has already read the same sentence; the second
      // run is needed for at_end and expected, which entry_state does not return.
      read_sentence(entry.sentence, current.tokens, unknown);
      sentence_run run = run_sentence(work.model, current.tokens);
      current.state = state;
      current.at_end = run.at_end;
      current.expected = run.expected;
      entry.comments = entry_comments(current);
    }
    if (entry.message.empty()) entry.message.push_back(message_placeholder);
    updated.entries.push_back(std::move(entry));
  }
  // Kept entries stay in file order, and new ones follow in state order.
  for (const error_state_entry &entry : work.listing)
    if (!kept.count(entry.state)) updated.entries.push_back(listing_entry(entry));
  updated.trailer = std::move(document.trailer);
  updated.trailer.insert(updated.trailer.end(), stale.begin(), stale.end());
  write_messages(updated_messages_file, updated);
}

messages_document read_messages_file(const std::string &path) {
  FILE *in = open_file_checked(path.c_str(), "r");
  messages_document document = read_messages(in);
  // The stream has to be checked while it is still open.
  check_input(in);
  std::fclose(in);
  return document;
}

}  // namespace

void process_error_messages() {
  // Without one of the three options the stage ends before the costly model and search.
  if (!list_errors_flag && compile_errors_path.empty() && update_errors_path.empty()) return;
  if (semantic_parser) fatal_error("the error messages need the simple parser, not %semantic_parser");
  messages_work work;
  work.model = build_parser_model(lac_flag != 0);
  work.listing = find_error_states(work.model);
  for (std::size_t k = 0; k < work.listing.size(); ++k) work.listed[work.listing[k].state] = k;

  if (list_errors_flag) write_listing(work);
  if (!update_errors_path.empty()) {
    work.file = update_errors_path.c_str();
    update_messages(work, read_messages_file(update_errors_path));
  }
  // Compiling comes last because it calls finish(1) on errors, and by then the listing and the
  // updated file have been written.
  if (!compile_errors_path.empty()) {
    work.file = compile_errors_path.c_str();
    compile_messages(work, read_messages_file(compile_errors_path));
  }
}
