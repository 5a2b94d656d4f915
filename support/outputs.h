// The outputs of a run and its temporaries, as files.cpp drives them.
//
// An output is written to a fresh file beside its final name (its staging
// file) and moved into place only when the whole run has succeeded, so a
// failed run leaves every earlier file as it was. Where no file can be
// made beside the final name (a read-only directory holding a file we may
// write, a device, a symbolic link), the output is staged in the temporary
// directory and copied into the final name at the end instead.
//
// The temporaries (action text, attribute text, parser text) live in the
// temporary directory: TMPDIR, else the system's. Every file made here is
// known to the handler of the signals that end a run, which removes them.
#pragma once

#include <cstdio>
#include <string>

// The directory the temporaries are made in, without a trailing '/'.
std::string temporary_directory();
// Installs the handlers that remove every staging file and temporary when
// SIGINT, SIGTERM, SIGHUP or SIGQUIT end the run (a signal that was
// ignored when the run began stays ignored). A write past the file-size
// limit then fails with EFBIG instead of killing the process.
void protect_outputs_from_signals();
// A fresh temporary "<directory>/<prefix>XXXXXX" opened "w+"; its name is
// stored in recorded_name. Reports "quarn file open: <pattern>: <reason>"
// and finish(2) when none can be made.
FILE *make_temporary(const char *prefix, std::string &recorded_name);
// Removes a temporary made by make_temporary.
void remove_temporary(const std::string &name);
// The final name of an output stream, or nullptr for any other stream.
const char *output_stream_name(FILE *stream);
// The output stream was closed (and checked) before the end of the run.
void forget_output_stream(FILE *stream);
// Closes the output streams still open: checked when `check' (and then
// reported under their final names; false when one failed), unchecked
// otherwise.
bool close_output_streams(bool check);
// Moves every output into place, the parser (copied from its temporary
// parser_source) last. Returns false, after reporting, when one could not
// be written; the staging files are removed either way.
bool commit_outputs(const std::string &parser_name, FILE *parser_source,
                    const std::string &parser_source_name);
// Removes every staging file: the run failed and changes nothing.
void discard_outputs();
// "quarn file open: <name>: <reason>" (the reason from errno), as for
// every file that cannot be opened.
void report_open_failure(const char *name);
// "quarn: <name>: <reason>" for a failed read or write (EIO when the
// reason is unknown).
void report_write_failure(const char *name, int error);
// Flushes an output stream and tells whether every write so far reached
// the file; reports the failure otherwise.
bool flushed_ok(FILE *stream, const char *name);
// flushed_ok, then close the stream (a failing close is reported the same
// way) and set it to nullptr.
bool closed_ok(FILE *&stream, const char *name);
// Keeps SIGINT and the like from interrupting the end of the run.
void block_ending_signals();
