#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The 16-byte actor record of actor lists and start-position lists.
struct ActorEntry
{
	uint16_t actorNum = 0;
	int16_t x = 0;
	int16_t y = 0;
	int16_t z = 0;
	uint16_t rotX = 0;
	uint16_t rotY = 0;
	uint16_t rotZ = 0;
	uint16_t value14 = 0;
	size_t nameWidth = 16;  // width of the name column in the entry's text

	static constexpr uint32_t kSize = 16;
};

ActorEntry ReadActorEntry(const std::vector<uint8_t>& data, uint32_t offset);
// The entry as the inside of a C initialiser (without the braces).
std::string ActorEntryText(const ActorEntry& entry);
// An actor id as its name from the configuration's actor list, by the current
// title: title B keeps flag bits in the top four bits of the id.
std::string ActorNameText(uint16_t id);
