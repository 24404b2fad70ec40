/*
 * Turns a segmented address into C text. Zero becomes NULL. Otherwise the search tries symbols,
 * then names from the file that contains the address or from the other files registered for its
 * segment, then the configured symbol table. When all of these fail, the result is a hex literal,
 * with an optional warning. The array-element variant skips the symbol and configured-table
 * lookups.
 */
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

namespace
{
// A symbol at the file offset, else at the whole address, whose type fits.
bool NameBySymbol(ZFile* file, uint32_t address, const std::string& expectedType,
                  std::string& name)
{
	// The offset within the file is tried first, then the raw address. The first symbol whose
	// source type matches wins, or any symbol when expectedType is empty.
	for (uint32_t key : {Seg2Filespace(address, file->baseAddress), address})
	{
		ZResource* symbol = file->FindSymbol(key);
		if (symbol != nullptr &&
		    (expectedType.empty() || expectedType == symbol->GetSourceTypeName()))
		{
			name = symbol->GetName();
			return true;
		}
	}
	return false;
}
}  // namespace

std::string Globals::NamePointerText(uint32_t segmentedAddress, ZFile* file,
                                     const std::string& expectedType, bool warnIfUnresolved)
{
	std::string name;
	// Searches the registry of the file's own worker. The success flag is dropped, so an
	// unresolved address still yields its hex text.
	NamePointer(segmentedAddress, file, expectedType, name, file->workerId, warnIfUnresolved);
	return name;
}

bool Globals::NamePointer(uint32_t segmentedAddress, ZFile* file, const std::string& expectedType,
                          std::string& name, int workerId, bool warnIfUnresolved)
{
	// Zero is always NULL, before any lookup, so it never triggers a warning.
	if (segmentedAddress == 0)
	{
		name = "NULL";
		return true;
	}

	const int segment = static_cast<int>(GetSegmentNumber(segmentedAddress));
	if (NameBySymbol(file, segmentedAddress, expectedType, name))
		return true;

	if (file->ContainsSegmentedAddress(segmentedAddress))
	{
		// The address is this file's: the other files of the segment are not asked.
		if (file->NameAddress(segmentedAddress, expectedType, name))
			return true;
	}
	else if (IsSegmentRegistered(segment, workerId))
	{
		// Files are tried in registration order. Each is asked by symbol first, then by address
		// only when it contains the address.
		for (ZFile* other : SegmentFiles(segment, workerId))
		{
			if (NameBySymbol(other, segmentedAddress, expectedType, name))
				return true;
			if (other->ContainsSegmentedAddress(segmentedAddress) &&
			    other->NameAddress(segmentedAddress, expectedType, name))
				return true;
		}
	}

	auto symbol = config.symbolNames.find(segmentedAddress);
	if (symbol != config.symbolNames.end())
	{
		// The configured name gets "&" prepended, so the text is the address of that symbol.
		name = "&" + symbol->second;
		return true;
	}

	// Example: an unresolved 0x06001230 becomes "0x06001230". The name is set even on failure, so
	// callers always have text to emit.
	name = FormatString("0x%08X", segmentedAddress);
	if (warnIfUnresolved)
		WarnHardcodedPointer(segmentedAddress, file, nullptr, WarningHandler::kNoOffset);
	return false;
}

bool Globals::NameArrayElementPointer(uint32_t segmentedAddress, uint64_t elementSize,
                                      ZFile* file, const std::string& expectedType,
                                      std::string& name, int workerId, bool warnIfUnresolved)
{
	if (segmentedAddress == 0)
	{
		name = "NULL";
		return true;
	}

	const int segment = static_cast<int>(GetSegmentNumber(segmentedAddress));
	// Only files containing the address are asked for an element name: there is no symbol lookup
	// and no configured-name fallback here.
	if (file->ContainsSegmentedAddress(segmentedAddress))
	{
		if (file->NameArrayElement(segmentedAddress, elementSize, expectedType, name))
			return true;
	}
	else if (IsSegmentRegistered(segment, workerId))
	{
		for (ZFile* other : SegmentFiles(segment, workerId))
		{
			if (other->ContainsSegmentedAddress(segmentedAddress) &&
			    other->NameArrayElement(segmentedAddress, elementSize, expectedType, name))
				return true;
		}
	}

	name = FormatString("0x%08X", segmentedAddress);
	if (warnIfUnresolved)
		WarnHardcodedPointer(segmentedAddress, file, nullptr, WarningHandler::kNoOffset);
	return false;
}

void Globals::WarnHardcodedPointer(uint32_t segmentedAddress, ZFile* file, ZResource* resource,
                                   uint32_t offset)
{
	const uint32_t segment = GetSegmentNumber(segmentedAddress);
	// Segments 2 to 6 and 0x80 get the specific warning type; every other segment gets the generic
	// one.
	const bool known = (segment >= 2 && segment <= 6) || segment == 0x80;
	REPORT_RESOURCE_WARNING(
		known ? WarningType::HardcodedPointer : WarningType::HardcodedGenericPointer, file,
		resource, offset,
		known ? "A hardcoded pointer was found" : "A general purpose hardcoded pointer was found",
		FormatString("Pointer: 0x%08X", segmentedAddress));
}
