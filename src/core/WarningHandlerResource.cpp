// The resource reports take the names from the objects; kept apart so that the
// rest of the diagnostics does not depend on the resource framework.
#include "core/WarningHandler.h"

#include "core/ByteReaders.h"
#include "core/ZFile.h"
#include "core/ZResource.h"

namespace
{
// A resource made by a build mode has no file; it is reported without one
// rather than crashing the report.
std::string FileNameOf(const ZFile* parent)
{
	return parent != nullptr ? parent->GetInputFileName() : std::string();
}
}  // namespace

void WarningHandler::ReportResourceWarning(const char* srcFile, int32_t srcLine,
                                           const char* srcFunction, WarningType type,
                                           const ZFile* parent, const ZResource* resource,
                                           uint32_t offset, const std::string& header,
                                           const std::string& body)
{
	if (!IsTypeEnabled(type))
		return;
	const std::string resourceName = resource != nullptr ? resource->GetName() : std::string();
	ReportResourceWarningNamed(srcFile, srcLine, srcFunction, type, FileNameOf(parent),
	                           resource != nullptr ? &resourceName : nullptr, offset, header,
	                           body);
}

void WarningHandler::RaiseResourceError(const char* srcFile, int32_t srcLine,
                                        const char* srcFunction, WarningType type,
                                        const ZFile* parent, const ZResource* resource,
                                        uint32_t offset, const std::string& header,
                                        const std::string& body)
{
	const std::string resourceName = resource != nullptr ? resource->GetName() : std::string();
	RaiseResourceErrorNamed(srcFile, srcLine, srcFunction, type, FileNameOf(parent),
	                        resource != nullptr ? &resourceName : nullptr, offset, header, body);
}

void WarningHandler::RaiseDataRangeError(const char* srcFile, int32_t srcLine,
                                         const char* srcFunction, const ZFile* parent,
                                         const ZResource* resource, const DataRangeError& error)
{
	const bool offsetFits = error.offset >= 0 && error.offset < kNoOffset;
	RaiseResourceError(srcFile, srcLine, srcFunction, WarningType::InvalidExtractedData, parent,
	                   resource, offsetFits ? static_cast<uint32_t>(error.offset) : kNoOffset,
	                   "resource data lies outside the file's data", error.what());
}
