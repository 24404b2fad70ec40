#pragma once

// The program's entry: reads the command line, dispatches the mode and
// returns the exit status.
int ExtractorMain(int argc, char* argv[]);
