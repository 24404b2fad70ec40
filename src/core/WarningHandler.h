#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>

class ZFile;
class ZResource;
class DataRangeError;

// Every diagnostic of the program goes through WarningHandler. A report names
// the place in our own sources that made it (see the macros at the end), a
// warning type, optionally the input path and the resource concerned, a
// header line and a body that may span several lines.
//
// Warnings print to stderr and the run goes on; errors (raised errors, and
// warnings whose type stands at the error level) print the same layout with
// the error prefix and end the run by throwing FatalError. Nothing catches
// FatalError on its way up: the entry writes what() to stderr and exits 1.

enum class WarningSeverity : int32_t
{
	Off = 0,
	Warn = 1,
	Err = 2,
};

enum class WarningType : int32_t
{
	Always = 0,  // reports that no flag word controls
	Deprecated,
	Unaccounted,
	MissingOffsets,
	Intersection,
	MissingAttribute,
	InvalidAttributeValue,
	UnknownAttribute,
	InvalidXML,
	InvalidJPEG,
	InvalidPNG,
	InvalidExtractedData,
	MissingSegment,
	HardcodedPointer,
	HardcodedGenericPointer,
	NotImplemented,
	Max,
};

// The error that ends a run; what() is the whole composed, coloured text.
class FatalError : public std::runtime_error
{
public:
	explicit FatalError(const std::string& text) : std::runtime_error(text) {}
};

struct WarningFlagEntry
{
	WarningType type;
	WarningSeverity defaultLevel;
	std::string description;
};

struct WarningTypeEntry
{
	WarningSeverity level;
	std::string flagWord;
	std::string description;
};

class WarningHandler
{
public:
	WarningHandler() = delete;

	// The 15 flag words a command line may name (every type but Always).
	static const std::unordered_map<std::string, WarningFlagEntry>& warningFlagTable();
	// Current level, flag word and description of all 16 types; filled by Init.
	static const std::unordered_map<WarningType, WarningTypeEntry>& warningTypeToInfoMap();

	// Resets every level to its default, then applies the "-W..." words among
	// argv[1..argc-1]; other words are skipped. Unknown flag words are reported
	// as warnings and never stop the run. Call once, before any report: the
	// warnings printed so far are forgotten.
	static void Init(int argc, const char* const argv[]);

	static bool IsTypeEnabled(WarningType type);
	static bool IsPromotedToError(WarningType type);

	// Reports: nothing is printed when the type is off, nor when the run has
	// already printed the same report word for word. A warning whose type
	// stands at the error level throws FatalError.
	static void ReportWarning(const char* srcFile, int32_t srcLine, const char* srcFunction,
	                          WarningType type, const std::string& header,
	                          const std::string& body);
	static void ReportInputWarning(const char* srcFile, int32_t srcLine, const char* srcFunction,
	                               WarningType type, const std::string& header,
	                               const std::string& body);
	// `resource` may be null; `offset` 0xFFFFFFFF means no offset. A null
	// `parent` (resources of the build modes) leaves out the file's name.
	static void ReportResourceWarning(const char* srcFile, int32_t srcLine,
	                                  const char* srcFunction, WarningType type,
	                                  const ZFile* parent, const ZResource* resource,
	                                  uint32_t offset, const std::string& header,
	                                  const std::string& body);

	// Errors end the run whatever the type's level, Off included.
	[[noreturn]] static void RaiseError(const char* srcFile, int32_t srcLine,
	                                    const char* srcFunction, WarningType type,
	                                    const std::string& header, const std::string& body);
	[[noreturn]] static void RaiseInputError(const char* srcFile, int32_t srcLine,
	                                         const char* srcFunction, WarningType type,
	                                         const std::string& header,
	                                         const std::string& body);
	[[noreturn]] static void RaiseResourceError(const char* srcFile, int32_t srcLine,
	                                            const char* srcFunction, WarningType type,
	                                            const ZFile* parent, const ZResource* resource,
	                                            uint32_t offset, const std::string& header,
	                                            const std::string& body);

	// Ends the run for a read outside a file's data (see ByteReaders.h): an
	// "invalid-extracted-data" error naming the file, the resource and the
	// offset of the read.
	[[noreturn]] static void RaiseDataRangeError(const char* srcFile, int32_t srcLine,
	                                             const char* srcFunction, const ZFile* parent,
	                                             const ZResource* resource,
	                                             const DataRangeError& error);

	// The same resource reports for code that has the names but no objects
	// (resourceName null: no resource).
	static void ReportResourceWarningNamed(const char* srcFile, int32_t srcLine,
	                                       const char* srcFunction, WarningType type,
	                                       const std::string& inputFileName,
	                                       const std::string* resourceName, uint32_t offset,
	                                       const std::string& header, const std::string& body);
	[[noreturn]] static void RaiseResourceErrorNamed(const char* srcFile, int32_t srcLine,
	                                                 const char* srcFunction, WarningType type,
	                                                 const std::string& inputFileName,
	                                                 const std::string* resourceName,
	                                                 uint32_t offset, const std::string& header,
	                                                 const std::string& body);

	// "--help": the flag list, to stdout.
	static void PrintFlagHelp();
	// Verbose runs: the current level of every type, to stdout.
	static void PrintStatus();

	// The message layout: prefix, header in bold white, then the body with
	// every line indented by 16 spaces. Public so that it can be checked.
	static std::string ComposeMessage(const std::string& prefix, const std::string& header,
	                                  const std::string& body);

	static constexpr const char* kWarningPrefix = "\033[1;35mwarning: \033[m";
	static constexpr const char* kErrorPrefix = "\033[1;31merror: \033[m";
	static constexpr uint32_t kNoOffset = 0xFFFFFFFF;

private:
	static std::unordered_map<WarningType, WarningTypeEntry>& MutableTypeToInfoMap();
	static void BuildTypeTable();
	// The lines in front of a report's message: a blank line (and at -v 2 the
	// reporting code's place), the input path, the file, resource and offset.
	static std::string LocationText(const char* srcFile, int32_t srcLine, const char* srcFunction);
	static std::string InputContextText();
	static std::string ResourceContextText(const std::string& inputFileName,
	                                       const std::string* resourceName, uint32_t offset);
	[[noreturn]] static void ThrowError(const std::string& context, const std::string& header,
	                                    const std::string& body);
	// A warning already printed word for word, context included, is not
	// printed again; one at the error level always ends the run.
	static void EmitTypedWarning(WarningType type, const std::string& context,
	                             const std::string& header, const std::string& body);
	[[noreturn]] static void ThrowTypedError(WarningType type, const std::string& context,
	                                         const std::string& header, const std::string& body);
};

// Report from the calling code's own position.
#define REPORT_WARNING(type, header, body) \
	WarningHandler::ReportWarning(__FILE__, __LINE__, __PRETTY_FUNCTION__, type, header, body)
#define REPORT_INPUT_WARNING(type, header, body) \
	WarningHandler::ReportInputWarning(__FILE__, __LINE__, __PRETTY_FUNCTION__, type, header, body)
#define REPORT_RESOURCE_WARNING(type, parent, resource, offset, header, body)                    \
	WarningHandler::ReportResourceWarning(__FILE__, __LINE__, __PRETTY_FUNCTION__, type, parent, \
	                                      resource, offset, header, body)
#define RAISE_ERROR(type, header, body) \
	WarningHandler::RaiseError(__FILE__, __LINE__, __PRETTY_FUNCTION__, type, header, body)
#define RAISE_INPUT_ERROR(type, header, body) \
	WarningHandler::RaiseInputError(__FILE__, __LINE__, __PRETTY_FUNCTION__, type, header, body)
#define RAISE_DATA_RANGE_ERROR(parent, resource, error)                                       \
	WarningHandler::RaiseDataRangeError(__FILE__, __LINE__, __PRETTY_FUNCTION__, parent, resource, \
	                                    error)
#define RAISE_RESOURCE_ERROR(type, parent, resource, offset, header, body)                    \
	WarningHandler::RaiseResourceError(__FILE__, __LINE__, __PRETTY_FUNCTION__, type, parent, \
	                                   resource, offset, header, body)
