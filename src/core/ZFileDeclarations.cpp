/*
 * Turns offsets in this file's data into declaration records, names pointers into the file, and
 * keeps the registry of XML element factories. Every adder runs through PutDeclaration, so the
 * range check, the creation or update of the record at an address, and the refresh of the end
 * index stay in one place. The end index lets FindDeclarationContaining find a record that covers
 * an offset. NameArrayElement uses that to write pointers into the middle of arrays. The factory
 * registry is filled on the first call to ElementFactories.
 */
#include "core/ZFile.h"

#include "core/ElementRegistry.h"
#include "core/StringHelpers.h"

namespace
{
// "assets/extracted/x" and "assets/custom/x" are both stored as "assets/x".
std::string RewriteIncludePath(std::string path)
{
	// Both prefixes are tried in turn on the path as it stands, so
	// "assets/extracted/objects/x.bin" becomes "assets/objects/x.bin". If the prefix appears again
	// in the rest, only the text before that next occurrence is kept.
	for (const char* prefix : {"assets/extracted/", "assets/custom/"})
	{
		if (TextStartsWith(path, prefix))
		{
			std::string rest = path.substr(std::string(prefix).size());
			path = "assets/" + SplitText(rest, prefix).front();
		}
	}
	return path;
}

bool TypeIsAcceptable(const std::string& actual, const std::string& expected)
{
	// An empty expected type or "void*" accepts any record. Otherwise "Gfx" accepts "Gfx" and
	// "static Gfx".
	if (expected.empty() || expected == "void*")
		return true;
	return actual == expected || actual == "static " + expected;
}

std::string HexAddress(uint32_t address)
{
	return FormatString("0x%08X", address);
}
}  // namespace

// Every adder: the sanity check, then a new record or an update of the one
// at the address, whose end the index then learns.
template <typename Make, typename Update>
DeclarationRecord* ZFile::PutDeclaration(uint32_t address, const std::string& varName, Make make,
                                         Update update)
{
	if (!DeclarationSanityChecks(address, varName))
		return nullptr;

	// operator[] adds an empty slot once the check passes, so an empty slot means the address had
	// no record yet.
	auto& slot = declarations[address];
	if (slot == nullptr)
		slot = make();
	else
		update(*slot);
	// Runs on both paths, because an update can change the record's size and so its end.
	IndexDeclarationEnd(*slot);
	return slot.get();
}

DeclarationRecord* ZFile::AddDeclaration(uint32_t address, DeclAlign alignment, uint64_t size,
                                         const std::string& typeName, const std::string& varName,
                                         const std::string& body)
{
	return PutDeclaration(
		address, varName,
		[&] { return DeclarationRecord::MakePlain(address, alignment, size, typeName, varName, body); },
		[&](DeclarationRecord& record)
		{
			record.alignment = alignment;
			record.size = size;
			record.typeName = typeName;
			record.name = varName;
			record.body = body;
		});
}

DeclarationRecord* ZFile::AddArrayDeclaration(uint32_t address, DeclAlign alignment, uint64_t size,
                                              const std::string& typeName,
                                              const std::string& varName,
                                              uint64_t arrayItemCount, const std::string& body)
{
	return PutDeclaration(
		address, varName,
		[&]
		{
			return DeclarationRecord::MakeArray(address, alignment, size, typeName, varName, body,
		                                        arrayItemCount, false);
		},
		[&](DeclarationRecord& record)
		{
			// Only a placeholder takes the new name. An existing named record keeps its own name
			// but takes the type, size and body.
			if (record.isPlaceholder)
				record.name = varName;
			record.alignment = alignment;
			record.size = size;
			record.typeName = typeName;
			record.isArray = true;
			record.arrayItemCount = arrayItemCount;
			record.body = body;
		});
}

DeclarationRecord* ZFile::FillOrAddArrayDeclaration(uint32_t address, DeclAlign alignment,
                                                    uint64_t size, const std::string& typeName,
                                                    const std::string& varName,
                                                    uint64_t arrayItemCount, const std::string& body)
{
	// This path changes only the body. The size stays the same, so the end index needs no update.
	DeclarationRecord* record = FindDeclaration(address);
	if (record != nullptr)
	{
		record->body = body;
		return record;
	}
	return AddArrayDeclaration(address, alignment, size, typeName, varName, arrayItemCount, body);
}

DeclarationRecord* ZFile::AddIncludeArrayDeclaration(uint32_t address,
                                                     const std::string& includePath,
                                                     uint64_t size, const std::string& typeName,
                                                     const std::string& varName,
                                                     uint64_t arrayItemCount)
{
	const std::string path = RewriteIncludePath(includePath);
	DeclarationRecord* record = PutDeclaration(
		address, varName,
		[&] { return DeclarationRecord::MakeIncluded(address, path, size, typeName, varName, ""); },
		[&](DeclarationRecord& existing)
		{
			existing.includePath = path;
			existing.typeName = typeName;
			existing.name = varName;
			existing.size = size;
		});
	if (record != nullptr)
	{
		// Set after PutDeclaration indexed the end. That is fine because neither field changes the
		// size.
		record->isArray = true;
		record->arrayItemCount = arrayItemCount;
	}
	return record;
}

DeclarationRecord* ZFile::AddIncludeArrayDeclarationWithDefines(
	uint32_t address, const std::string& includePath, uint64_t size, const std::string& typeName,
	const std::string& varName, const std::string& defines, uint64_t arrayItemCount)
{
	DeclarationRecord* record =
		AddIncludeArrayDeclaration(address, includePath, size, typeName, varName, arrayItemCount);
	if (record != nullptr)
		record->defines = defines;
	return record;
}

DeclarationRecord* ZFile::AddPlaceholderDeclaration(uint32_t address, const std::string& varName)
{
	// A record already at the address is left as it is, so a placeholder never overwrites a real
	// declaration.
	return PutDeclaration(
		address, varName, [&] { return DeclarationRecord::MakePlaceholder(address, varName); },
		[](DeclarationRecord&) {});
}

DeclarationRecord* ZFile::FindDeclaration(uint32_t offset) const
{
	auto it = declarations.find(offset);
	return it == declarations.end() ? nullptr : it->second.get();
}

DeclarationRecord* ZFile::FindDeclarationContaining(uint32_t offset) const
{
	// The end index gives the start of a record whose span covers the offset. That start is then
	// looked up as an ordinary key.
	const std::optional<uint32_t> start = declarationEnds.FirstCovering(offset);
	return start ? FindDeclaration(*start) : nullptr;
}

uint64_t ZFile::DistanceToNextDeclaration(uint32_t offset) const
{
	auto it = declarations.find(offset);
	// Gives 0 when no record starts exactly at the offset.
	if (it == declarations.end())
		return 0;
	auto next = std::next(it);
	// For the last record, the distance runs to the end of the data, or is 0 when the offset lies
	// beyond it. For records at 0x100 and 0x140, the result is 0x40.
	if (next == declarations.end())
		return rawData.size() > offset ? rawData.size() - offset : 0;
	return next->first - offset;
}

bool ZFile::NameAddress(uint32_t segmentedAddress, const std::string& expectedType,
                        std::string& out) const
{
	if (segmentedAddress == 0)
	{
		out = "NULL";
		return true;
	}

	uint32_t offset = Seg2Filespace(segmentedAddress, baseAddress);
	const DeclarationRecord* record = FindDeclaration(offset);
	// The address must point into this file's own segment, and a record must start exactly at the
	// converted offset.
	if (GetSegmentNumber(segmentedAddress) != segment || record == nullptr ||
	    !TypeIsAcceptable(record->typeName, expectedType))
	{
		out = HexAddress(segmentedAddress);
		return false;
	}

	// An array is named bare and any other record with "&", so both read as pointers in C.
	out = record->isArray ? record->name : "&" + record->name;
	return true;
}

bool ZFile::NameArrayElement(uint32_t segmentedAddress, uint64_t elementSize,
                             const std::string& expectedType, std::string& out) const
{
	if (segmentedAddress == 0)
	{
		out = "NULL";
		return true;
	}

	uint32_t offset = Seg2Filespace(segmentedAddress, baseAddress);
	const DeclarationRecord* record = FindDeclarationContaining(offset);
	if (GetSegmentNumber(segmentedAddress) != segment || record == nullptr || !record->isArray ||
	    !TypeIsAcceptable(record->typeName, expectedType))
	{
		out = HexAddress(segmentedAddress);
		return false;
	}

	// A pointer to the array's first byte is written as the array name, whatever the element size.
	if (offset == record->address)
	{
		out = record->name;
		return true;
	}

	uint64_t delta = offset - record->address;
	// The offset must land on an element boundary inside the array. With 16-byte elements and the
	// array at 0x200, offset 0x230 gives delta 48, so "&name[3]". Offset 0x228 gives delta 40,
	// which is no boundary, so the hex form is used. A zero size is refused before the modulo.
	if (elementSize == 0 || delta % elementSize != 0 || delta >= record->size)
	{
		out = HexAddress(segmentedAddress);
		return false;
	}

	out = FormatString("&%s[%u]", record->name.c_str(), static_cast<uint32_t>(delta / elementSize));
	return true;
}

std::map<std::string, ResourceFactory>& ZFile::ElementFactoryStorage()
{
	// A function-local static is built on first use, so registrations do not depend on static
	// initialisation order across files.
	static std::map<std::string, ResourceFactory> registry;
	return registry;
}

const std::map<std::string, ResourceFactory>& ZFile::ElementFactories()
{
	// The registrations run once, the first time anyone looks an element up.
	static const bool registered = (RegisterElementFactories(), true);
	(void)registered;
	return ElementFactoryStorage();
}

void ZFile::AddElementFactory(const std::string& elementName, ResourceFactory factory)
{
	// A later registration under the same name replaces the earlier factory. Calls here write
	// straight into the storage without triggering the one-time registrations.
	ElementFactoryStorage()[elementName] = factory;
}
