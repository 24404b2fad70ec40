/*
 * Passes the command line to ExtractorMain; its result is the exit status.
 */
#include "driver/ExtractorMain.h"

int main(int argc, char* argv[])
{
	return ExtractorMain(argc, argv);
}
