// The -v listing: token types and every state with its items and actions.
#pragma once

void write_state_report();
