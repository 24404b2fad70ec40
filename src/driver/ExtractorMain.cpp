#include "driver/ExtractorMain.h"

#include <cstdio>

// Placeholder until the command-line driver lands.
int ExtractorMain(int argc, char* argv[])
{
	(void)argc;
	(void)argv;
	std::fprintf(stderr, "Error: not built yet\n");
	return 1;
}
