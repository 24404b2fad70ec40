/*
 * Decodes the 16-byte actor record and formats it as one line of C. The name column is padded to
 * the entry's nameWidth, and rotations are split by title.
 */
#include "scenes/ActorEntry.h"

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/ZFile.h"

// Reads without its own range check; ZActorList checks the whole list before calling this.
ActorEntry ReadActorEntry(const std::vector<uint8_t>& data, uint32_t offset)
{
	ActorEntry entry;
	const int64_t at = offset;
	entry.actorNum = ReadUInt16BE(data, at);
	entry.x = static_cast<int16_t>(ReadUInt16BE(data, at + 2));
	entry.y = static_cast<int16_t>(ReadUInt16BE(data, at + 4));
	entry.z = static_cast<int16_t>(ReadUInt16BE(data, at + 6));
	entry.rotX = ReadUInt16BE(data, at + 8);
	entry.rotY = ReadUInt16BE(data, at + 10);
	entry.rotZ = ReadUInt16BE(data, at + 12);
	entry.value14 = ReadUInt16BE(data, at + 14);
	// Stays 16 until a list widens every entry to its longest name.
	entry.nameWidth = 16;
	return entry;
}

std::string ActorNameText(uint16_t id)
{
	const std::vector<std::string>& names = Globals::singleton->config.actorNames;
	auto lookUp = [&names](uint32_t index) {
		if (index < names.size())
			return names[index];
		// An id past the configured names prints as four hex digits.
		return FormatString("0x%04X", index);
	};

	if (Globals::singleton->gameTitle != GameTitle::VQ)
		return lookUp(id);

	// Under title B the top four bits are kept apart, so id 0x1005 prints as the name of 5
	// followed by " | 0x1000".
	const uint32_t flags = id & 0xF000;
	std::string text = lookUp(id & 0x0FFF);
	if (flags != 0)
		return FormatString("%s | 0x%04X", text.c_str(), flags);
	return text;
}

std::string ActorEntryText(const ActorEntry& entry)
{
	const std::string nameColumn = ActorNameText(entry.actorNum) + ",";
	// The name and its comma are padded to nameWidth + 1 characters, so the names of one list line
	// up.
	std::string text =
		FormatString("%-*s ", static_cast<int>(entry.nameWidth + 1), nameColumn.c_str());
	text += FormatString("{ %6i, %6i, %6i }, ", entry.x, entry.y, entry.z);

	if (Globals::singleton->gameTitle == GameTitle::VQ)
	{
		// Title B packs a 9-bit angle above 7 flag bits in each rotation word.
		auto angle = [](uint16_t rot) { return static_cast<unsigned short>((rot >> 7) & 0x1FF); };
		auto flags = [](uint16_t rot) { return static_cast<unsigned>(rot & 0x7F); };
		text += FormatString("{ SPAWN_ROT_FLAGS(%#5hX, 0x%04X), SPAWN_ROT_FLAGS(%#5hX, 0x%04X), "
		                     "SPAWN_ROT_FLAGS(%#5hX, 0x%04X) }, ",
		                     angle(entry.rotX), flags(entry.rotX), angle(entry.rotY),
		                     flags(entry.rotY), angle(entry.rotZ), flags(entry.rotZ));
	}
	else
	{
		// Other titles print each rotation word whole.
		text += FormatString("{ %#6hX, %#6hX, %#6hX }, ", entry.rotX, entry.rotY, entry.rotZ);
	}

	text += FormatString("0x%04X", entry.value14);
	return text;
}
