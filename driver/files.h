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
extern std::string guard_file_name;

// Second pipeline stage: derive the names and open every stream.
void open_files();
// Base name of the outputs: the part of the path after the last '\\' and
// before the first '.', at most 8 characters ("ytab    " for an empty path).
std::string make_base_name(const std::string &path);
// Open or report "quarn file open: <name>: <reason>" and finish(2).
FILE *open_file_checked(const char *name, const char *mode);
// Called on "%semantic_parser": hairy skeleton, .atr and .grd files.
void switch_to_semantic_parser();
// Close, copy the parser to its final name on success, remove temporaries,
// and exit with the status.
[[noreturn]] void finish(int status);
