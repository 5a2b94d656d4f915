// Placeholder writer until the real one lands.
#include "writer/writer.h"
void write_parser() {}
