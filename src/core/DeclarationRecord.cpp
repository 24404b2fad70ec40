/*
 * Builds DeclarationRecord objects through named factory functions. MakeArray, MakeIncluded and
 * MakePlaceholder all start from MakePlain and then set only the fields their kind needs. Every
 * field a factory does not set keeps its default from the class. IsStatic resolves a record's
 * StaticMode, deferring to the run-wide setting in Globals when the mode is Global.
 */
#include "core/DeclarationRecord.h"

#include "core/Globals.h"

// Sets only address, alignment, size and body. The type name and the name are filled in afterwards
// by MakePlain.
DeclarationRecord::DeclarationRecord(uint32_t nAddress, DeclAlign nAlignment, uint64_t nSize,
                                     std::string nBody)
	: address(nAddress), alignment(nAlignment), size(nSize), body(std::move(nBody))
{
}

std::unique_ptr<DeclarationRecord> DeclarationRecord::MakePlain(uint32_t address,
                                                                DeclAlign alignment,
                                                                uint64_t size,
                                                                std::string typeName,
                                                                std::string name,
                                                                std::string body)
{
	auto record = std::make_unique<DeclarationRecord>(address, alignment, size, std::move(body));
	record->typeName = std::move(typeName);
	record->name = std::move(name);
	return record;
}

// The item count is stored apart from size, so the written array length need not follow from the
// size.
std::unique_ptr<DeclarationRecord> DeclarationRecord::MakeArray(
	uint32_t address, DeclAlign alignment, uint64_t size, std::string typeName, std::string name,
	std::string body, uint64_t arrayItemCount, bool writeIncludeFile)
{
	auto record = MakePlain(address, alignment, size, std::move(typeName), std::move(name),
	                        std::move(body));
	record->isArray = true;
	record->arrayItemCount = arrayItemCount;
	record->writeIncludeFile = writeIncludeFile;
	return record;
}

std::unique_ptr<DeclarationRecord> DeclarationRecord::MakeIncluded(uint32_t address,
                                                                   std::string includePath,
                                                                   uint64_t size,
                                                                   std::string typeName,
                                                                   std::string name,
                                                                   std::string defines)
{
	// An included record always has an empty body and default alignment; its data is expected
	// through includePath.
	auto record = MakePlain(address, DeclAlign::Default, size, std::move(typeName),
	                        std::move(name), "");
	record->includePath = std::move(includePath);
	record->defines = std::move(defines);
	return record;
}

std::unique_ptr<DeclarationRecord> DeclarationRecord::MakePlaceholder(uint32_t address,
                                                                      std::string name)
{
	// A placeholder has size 0 and no type name.
	auto record = MakePlain(address, DeclAlign::Default, 0, "", std::move(name), "");
	record->isPlaceholder = true;
	return record;
}

bool DeclarationRecord::IsStatic() const
{
	switch (staticMode)
	{
	case StaticMode::On:
		return true;
	case StaticMode::Off:
		return false;
	case StaticMode::Global:
		break;
	}
	// With no Globals instance, a Global record counts as not static.
	return Globals::singleton != nullptr && Globals::singleton->globalModeStatic;
}
