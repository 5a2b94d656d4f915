// Runs the grammar reader over a grammar held in a string, with every
// stream the reader writes on a temporary file, and hands back the texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/command_line.h"
#include "grammar/grammar.h"
#include "reader/reader.h"
#include "support/diagnostics.h"
#include "support/files.h"
#include "test_files.h"

namespace reader_test {

inline std::string stream_text(FILE *f) {
  std::string text;
  std::rewind(f);
  int c;
  while ((c = std::getc(f)) != EOF) text += static_cast<char>(c);
  return text;
}

inline std::string file_text(const std::string &path) {
  FILE *f = std::fopen(path.c_str(), "r");
  if (!f) return "<missing>";
  std::string text = stream_text(f);
  std::fclose(f);
  return text;
}

struct outputs {
  std::string parser, attribute, action, defines;
};

// Reads `grammar` as the file "test.y". With `with_defines` the header
// stream is open as for -d.
inline outputs read_text_grammar(const std::string &grammar, bool with_defines = false,
                                 bool no_lines = false) {
  std::string grammar_name = test_files::make_file("reader");
  FILE *g = std::fopen(grammar_name.c_str(), "w");
  std::fwrite(grammar.data(), 1, grammar.size(), g);
  std::fclose(g);

  grammar_path = "test.y";
  no_lines_flag = no_lines;
  grammar_file = std::fopen(grammar_name.c_str(), "r");
  parser_file = test_files::open_stream();
  attribute_file = test_files::open_stream();
  action_file = test_files::open_stream();
  guard_file = nullptr;
  std::string defines_name;
  if (with_defines) {
    defines_name = test_files::make_file("reader");
    defines_file = std::fopen(defines_name.c_str(), "w");
  } else {
    defines_file = nullptr;
  }

  read_grammar();

  outputs out;
  out.parser = stream_text(parser_file);
  out.attribute = stream_text(attribute_file);
  out.action = stream_text(action_file);
  if (with_defines) {
    if (defines_file) std::fclose(defines_file);  // the reader should have closed it
    out.defines = file_text(defines_name);
    std::remove(defines_name.c_str());
  }
  for (FILE **f : {&grammar_file, &parser_file, &attribute_file, &action_file}) {
    std::fclose(*f);
    *f = nullptr;
  }
  std::remove(grammar_name.c_str());
  no_lines_flag = 0;
  return out;
}

}  // namespace reader_test
