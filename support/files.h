// Streams, output names, temporaries and the end of every run.
#pragma once

#include <cstdio>
#include <string>

extern FILE *grammar_file;
extern FILE *skeleton_file;
extern FILE *report_file;
extern FILE *defines_file;
extern FILE *action_file;
extern FILE *attribute_file;
extern FILE *parser_file;
extern FILE *guard_file;

extern std::string parser_file_name;
extern std::string attribute_file_name;
// The name the parser and the guard file include the .atr file by.
extern std::string attribute_include_name;
extern std::string guard_file_name;
// Names of the optional outputs (empty unless -v / -d asked for them).
extern std::string report_file_name;
extern std::string defines_file_name;
// -g: the automaton as a Graphviz graph, named like the report.
extern FILE *graph_file;
extern std::string graph_file_name;

// --list-errors: the error states, base.messages; --update-errors: the
// messages file written again (both staged like every output).
extern FILE *listing_file;
extern std::string listing_file_name;
extern FILE *updated_messages_file;

// Second pipeline stage: derive the names and open every stream.
void open_files();
// Base name of the outputs: the part of the path after the last '\\' and
// before the first '.' that follows the last '/', at most 8 characters
// ("ytab    " for an empty path).
std::string make_base_name(const std::string &path);
// Opens an output of the run (the parser aside) under its final name:
// every output opens through here. The stream ("w+", so that it can be
// read back) writes a fresh file beside the final name, which finish moves
// into place only when the whole run has succeeded; a failed run removes
// it and leaves the final name as it was. Write failures are reported
// under the final name. When no file can be made for it, reports "quarn
// file open: <name>: <reason>" and finish(2).
FILE *open_output(const std::string &final_name);
// Open or report "quarn file open: <name>: <reason>" and finish(2).
FILE *open_file_checked(const char *name, const char *mode);
// After a stage's last write to an output stream, and before rewinding a
// temporary to read it back (rewind forgets write errors): flush it and,
// if any write failed, report "quarn: <name>: <reason>" and finish(2).
// Without a name, the name the stream was opened under is used.
void check_output(FILE *stream, const char *name = nullptr);
// After reading a stream to its end (the grammar, the skeleton, a
// temporary read back): if the end came from a read error, report
// "quarn: <name>: <reason>" and finish(2), so that a parser cut short is
// never taken for a complete one.
void check_input(FILE *stream);
// check_output, then close the stream and set it to nullptr (a failing
// close is reported the same way).
void close_output(FILE *&stream, const char *name = nullptr);
// Called on "%semantic_parser": hairy skeleton, .atr and .grd files.
void switch_to_semantic_parser();
// Close, move every output into place on success (the parser last),
// remove the temporaries and the staging files, and exit with the status.
// A failed run keeps the parser temporary, in the temporary directory.
[[noreturn]] void finish(int status);
