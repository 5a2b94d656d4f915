// The settings of one run, cleared at program start.
#include "support/settings.h"

// Holds the storage for the variables declared in settings.h; at namespace scope they start as
// zero or empty, except direct_state_limit, which starts at default_direct_state_limit (600).
int verbose_flag;
int defines_flag;
int no_lines_flag;
int debug_flag;
int yacc_flag;
std::string output_option;
std::string file_prefix_option;
std::string symbol_prefix_option;
int explain_flag;
int graph_flag;
int graph_conflicts_flag;
int pure_flag;
std::string defines_option;
std::string graph_option;
std::vector<std::string> include_directories;
int direct_parser;
int direct_state_limit = default_direct_state_limit;
int lac_flag;
int list_errors_flag;
std::string compile_errors_path;
std::string update_errors_path;
