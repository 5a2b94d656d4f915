// Placeholder state report until the real one lands.
#include "report/state_report.h"
void write_state_report() {}
