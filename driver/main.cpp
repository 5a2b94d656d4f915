// The run: every stage once, in order, over the process-wide tables.
#include "automaton/automaton.h"
#include "driver/command_line.h"
#include "explain/explain.h"
#include "lalr/lalr.h"
#include "messages/messages.h"
#include "reader/reader.h"
#include "report/report.h"
#include "support/support.h"
#include "writer/writer.h"

int main(int argc, char **argv) {
  failure_status = 0;
  current_line = 0;
  install_memory_handler();
  if (argc < 2) print_usage();

  // Resets the option flags before scanning, so a flag set above this call would be lost.
  parse_command_line(argc, argv);
  read_output_declarations();
  open_files();
  read_grammar();
  build_derivations();
  find_nullable();
  find_useless_rules();
  build_lr0_states();
  compute_lalr_lookaheads();
  // explain_conflicts also searches the automaton as it stood before precedence pruned it, so this
  // must precede resolve_conflicts.
  if (explain_flag) keep_unresolved_tables();
  resolve_conflicts();
  if (verbose_flag)
    write_state_report();
  else
    report_conflict_summary();
  warn_expected_conflicts();
  if (explain_flag) explain_conflicts();
  if (graph_flag) write_automaton_graph();
  process_error_messages();
  write_parser();
  // Never returns: it closes the streams and exits with failure_status, so all output must be
  // written by now.
  finish(failure_status);
}
