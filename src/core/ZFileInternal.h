#pragma once

#include "core/ByteReaders.h"
#include "core/WarningHandler.h"

class ZFile;
class ZResource;

// Ends the run for a broken invariant of the calling code; the text names the
// condition that failed.
[[noreturn]] void ZFileInternalError(const char* condition, const char* function);

// Runs one step of a resource, turning a read outside the file's data into
// the error that names the file, the resource and the offset.
template <typename Step>
void GuardDataReads(ZFile* file, ZResource* resource, Step&& step)
{
	try
	{
		step();
	}
	catch (const DataRangeError& error)
	{
		RAISE_DATA_RANGE_ERROR(file, resource, error);
	}
}
