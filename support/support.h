// The ground floor, which every stage may include and which includes no
// other folder: diagnostics and the ends of a run (diagnostics.h), the
// streams, output names and temporaries (files.h), the "#line" directives
// of the outputs (line_directives.h), what the grammar's C text declares at
// file scope (c_scan.h), the settings that the command line fills in
// (settings.h), and the output buffer with the one table layout
// (text_buffer.h).
#pragma once

#include "support/c_scan.h"
#include "support/diagnostics.h"
#include "support/files.h"
#include "support/line_directives.h"
#include "support/settings.h"
#include "support/text_buffer.h"
