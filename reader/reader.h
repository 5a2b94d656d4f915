// The grammar reader: reads the grammar file once, from its declarations
// through its rules to its trailing text. It reads the settings and the
// open streams of support/, writes the texts it owns (the C text of the
// declarations, the actions, the guards, the token definitions and the
// header), and leaves the packed grammar of grammar/grammar.h for every
// later stage.
#pragma once

// Third pipeline stage: read the whole grammar file, write the texts the
// reader owns, and leave the packed grammar.
void read_grammar();

// Ahead of open_files: the declarations that name the outputs or the
// external names (%output, %defines, %file-prefix, %name-prefix, %define
// api.prefix) fill in the settings that the command line left open.
void read_output_declarations();
