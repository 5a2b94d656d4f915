// What the command line asked for: the settings of one run. The option
// scanner in driver/ fills them in; every stage reads them.
#pragma once

#include <string>
#include <vector>

extern int verbose_flag;   // -v: write the state report
extern int defines_flag;   // -d: write the token-definition header
extern int no_lines_flag;  // -l: no #line directives
extern int debug_flag;     // -t: the parser defines YYDEBUG
extern int yacc_flag;      // -y, or invoked as "yacc": base name "ytab"
extern std::string output_option;  // -o argument, empty when absent
extern std::string file_prefix_option;    // -b argument: outputs prefix.tab.c and so on
extern std::string symbol_prefix_option;  // -p argument: external names start with it
extern int explain_flag;   // -x: explain conflicts with example inputs
extern int graph_flag;     // -g: write the automaton as a Graphviz graph
extern int graph_conflicts_flag;  // --graph-conflicts: the graph draws only the conflicts' surroundings
extern int pure_flag;      // -P: a pure parser, as %pure-parser
extern std::string defines_option;  // -H or --defines=file: the header's name, empty when derived
extern std::string graph_option;    // --graph=file: the graph's name, empty when derived
// -I: where the headers that the grammar's C text includes are looked for
// after the grammar's own directory, in the order given.
extern std::vector<std::string> include_directories;
extern int direct_parser;  // --direct or %define api.parser direct: the parser as code
// --direct-states=N: the most state blocks the parser as code holds; the
// others run the table parser's loop.
constexpr int default_direct_state_limit = 600;
extern int direct_state_limit;
extern int lac_flag;       // --lac, or %define parse.lac full: lookahead correction
extern int list_errors_flag;            // --list-errors: write base.messages
extern std::string compile_errors_path;  // --compile-errors FILE: messages into the parser
extern std::string update_errors_path;   // --update-errors FILE: the file brought up to date
