/*
 * Writes a cutscene as a body of 32-bit words, re-encoding each parsed command in the form of the
 * game title current when it is written. WriteResource writes the header, a placeholder word
 * count, the command count and end frame, then passes each command to WriteCommandKav or
 * WriteCommandVQ, and ends with the words 0xFFFFFFFF and 0 before patching the count. The packing
 * helpers fill words from the lowest bit up. As checks each command or entry against the class its
 * id expects; a mismatch surfaces in WriteResource as a resource error at that command's file
 * offset.
 */
#include "exporter/CutsceneExporter.h"

#include <cstdio>

#include "OtherStructs/CutsceneKav_Commands.h"
#include "OtherStructs/CutsceneVQ_Commands.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "core/ZFile.h"
#include "scenes/ZCutscene.h"

namespace
{
// Words filled from their lowest bit up.
uint32_t Halves(uint16_t low, uint16_t high)
{
	// Example: Halves(0x1234, 0xABCD) gives 0xABCD1234.
	return uint32_t(low) | (uint32_t(high) << 16);
}

uint32_t HalfAndBytes(uint16_t low, uint8_t b, uint8_t c)
{
	// Example: HalfAndBytes(0x0010, 0x02, 0x03) gives 0x03020010.
	return uint32_t(low) | (uint32_t(b) << 16) | (uint32_t(c) << 24);
}

uint32_t BytesAndHalf(uint8_t a, uint8_t b, uint16_t high)
{
	// Example: BytesAndHalf(0x01, 0x02, 0x0300) gives 0x03000201.
	return uint32_t(a) | (uint32_t(b) << 8) | (uint32_t(high) << 16);
}

// Thrown by As and turned into an error by WriteResource, which knows the
// file, the cutscene and where the command lies.
struct CommandOfOtherTitle
{
	uint32_t commandId;
};

// A command or entry taken as the class its id stands for in the title being
// written. One read under the other title is a different class; writing it
// would mean reading fields it does not have, so the run ends instead.
template <typename T, typename Object>
const T& As(const Object& object, uint32_t commandId)
{
	// A pointer cast yields null instead of throwing std::bad_cast, so every mismatch takes the
	// single CommandOfOtherTitle path.
	const T* typed = dynamic_cast<const T*>(&object);
	if (typed == nullptr)
		throw CommandOfOtherTitle{commandId};
	return *typed;
}

void WriteEntryWords(BinaryStreamWriter& writer, const CutsceneSubCommandEntry& entry)
{
	writer.WriteU32(Halves(entry.word0, entry.word1));
	writer.WriteU32(Halves(entry.word2, entry.word3));
}

// Twelve words per cue: two from the entry words, one from word4 and word5, the six longs with
// their bit patterns kept, then three floats.
void WriteActorCue(BinaryStreamWriter& writer, const CutsceneSubCommandEntry_ActorCue& cue)
{
	WriteEntryWords(writer, cue);
	writer.WriteU32(Halves(cue.word4, cue.word5));
	for (int32_t value : {cue.long3, cue.long4, cue.long5, cue.long6, cue.long7, cue.long8})
		writer.WriteU32(uint32_t(value));
	writer.WriteFloat(cue.float9);
	writer.WriteFloat(cue.float10);
	writer.WriteFloat(cue.float11);
}

void WriteCommandKav(BinaryStreamWriter& writer, const CutsceneCommand& command)
{
	const uint32_t id = command.commandID;
	// Taken before the switch; the camera, transition and destination forms do not write it.
	const auto count = uint32_t(command.entries.size());

	// The ids without a class were read as placeholders and write nothing.
	if (id == 7 || id == 8)
		return;

	switch (id)
	{
	case 1:
	case 2:
	case 5:
	case 6:
	{
		// Camera commands write no entry count. The second word has 1 in its low half and word1 in
		// its high half, so word1 = 5 gives 0x00050001.
		const auto& camera = As<CutsceneKavCommand_GenericCameraCmd>(command, id);
		writer.WriteU32(id);
		writer.WriteU32(Halves(1, camera.word1));
		writer.WriteU32(camera.word2);
		for (const auto& entry : camera.entries)
		{
			const auto& point = As<CutsceneKavCommand_CameraPoint>(*entry, id);
			// The signed fields are cast to unsigned, so negative values keep their
			// two's-complement bits in the packed word.
			writer.WriteU32(BytesAndHalf(point.byte0, uint8_t(point.byte1), uint16_t(point.word1s)));
			writer.WriteFloat(point.float1);
			writer.WriteU32(Halves(uint16_t(point.word4), uint16_t(point.word5)));
			writer.WriteU32(Halves(uint16_t(point.word6), uint16_t(point.word7)));
		}
		return;
	}
	case 3:
	case 4:
	case 86:
	case 87:
	case 124:
	{
		writer.WriteU32(id);
		writer.WriteU32(count);
		for (const auto& entry : command.entries)
		{
			// Each entry is twelve words: the two entry words, then ten from Long(2) to Long(11).
			const auto& generic = As<CutsceneKavSubCommandEntry_GenericCmd>(*entry, id);
			WriteEntryWords(writer, generic);
			// Only id 3 carries all ten words; the others keep the last three empty.
			for (int i = 2; i <= 11; i++)
				writer.WriteU32(id == 3 || i <= 8 ? generic.Long(i) : 0);
		}
		return;
	}
	case 9:
		writer.WriteU32(id);
		writer.WriteU32(count);
		for (const auto& entry : command.entries)
		{
			const auto& rumble = As<CutsceneKavSubCommandEntry_Rumble>(*entry, id);
			writer.WriteU32(Halves(rumble.word0, rumble.word1));
			writer.WriteU32(HalfAndBytes(rumble.word2, rumble.byte6, rumble.byte7));
			writer.WriteU32(BytesAndHalf(rumble.byte8, rumble.byte9, rumble.byte10));
		}
		return;
	case 19:
		writer.WriteU32(id);
		writer.WriteU32(count);
		for (const auto& entry : command.entries)
		{
			const auto& text = As<CutsceneKavSubCommandEntry_Text>(*entry, id);
			// An entry whose word0 is 0xFFFF is written as three words with fixed 0xFFFF halves,
			// leaving out word3, word4 and word5.
			if (text.word0 == 0xFFFF)
			{
				writer.WriteU32(Halves(0xFFFF, text.word1));
				writer.WriteU32(Halves(text.word2, 0xFFFF));
				writer.WriteU32(0xFFFFFFFF);
				continue;
			}
			WriteEntryWords(writer, text);
			writer.WriteU32(Halves(text.word4, text.word5));
		}
		return;
	case 45:
	{
		const auto& transition = As<CutsceneKavCommand_Transition>(command, id);
		writer.WriteU32(id);
		writer.WriteU32(1);
		writer.WriteU32(Halves(transition.word2, transition.word3));
		// word4 fills both halves of the last word; id 1000 below is written the same way.
		writer.WriteU32(Halves(transition.word4, transition.word4));
		return;
	}
	case 140:
		writer.WriteU32(id);
		writer.WriteU32(count);
		for (const auto& entry : command.entries)
		{
			const auto& time = As<CutsceneSubCommandEntry_SetTime>(*entry, id);
			writer.WriteU32(Halves(time.word0, time.word1));
			writer.WriteU32(HalfAndBytes(time.word2, time.byte6, time.byte7));
			// The zero pads each entry to three words, matching the rumble form.
			writer.WriteU32(0);
		}
		return;
	case 1000:
	{
		const auto& destination = As<CutsceneKavCommand_Destination>(command, id);
		writer.WriteU32(id);
		writer.WriteU32(1);
		writer.WriteU32(Halves(destination.word2, destination.word3));
		writer.WriteU32(Halves(destination.word4, destination.word4));
		return;
	}
	default: break;
	}

	// Reached only by ids that no case above handles.
	if (ZCutscene::IsKavActorCueId(id))
	{
		writer.WriteU32(id);
		writer.WriteU32(count);
		for (const auto& entry : command.entries)
			WriteActorCue(writer, As<CutsceneSubCommandEntry_ActorCue>(*entry, id));
		return;
	}
	// An unknown id writes nothing at all, not even its id, and the loop in WriteResource
	// continues with the next command.
	std::printf("Undefined CS Opcode: %04X\n", id);
}

void WriteSplineVQ(BinaryStreamWriter& writer, const CutsceneVQCommand_Spline& spline)
{
	// The count is written before any header, then each spline follows in turn.
	writer.WriteU32(spline.numEntries);
	const auto& entries = spline.entries;
	size_t index = 0;
	// The parse made header, 2n camera points, n misc points per spline and
	// one footer last, so the walk stays inside the list.
	while (index < entries.size() &&
	       dynamic_cast<const CutsceneSubCommandEntry_SplineHeader*>(entries[index].get()) != nullptr)
	{
		const CutsceneSubCommandEntry& header = *entries[index++];
		WriteEntryWords(writer, header);
		// word0 is the point count n; with n = 3 the loop writes six camera points of three words
		// each, then three misc points of two words each.
		const size_t points = header.word0;
		for (size_t i = 0; i < 2 * points; i++)
		{
			// The id 90 is passed so that a mismatch reports the spline command's id.
			const auto& point = As<CutsceneSubCommandEntry_SplineCamPoint>(*entries.at(index++), 90);
			writer.WriteU32(BytesAndHalf(point.byte0, point.byte1, point.word1));
			writer.WriteU32(Halves(point.word2, point.word3));
			writer.WriteU32(Halves(point.word4, point.word5));
		}
		for (size_t i = 0; i < points; i++)
			WriteEntryWords(writer, As<CutsceneSubCommandEntry_SplineMiscPoint>(*entries.at(index++), 90));
	}
	// The footer is written as two halves: 0xFFFF first, then 0x0004.
	writer.WriteU16(0xFFFF);
	writer.WriteU16(0x0004);
}

void WriteCommandVQ(BinaryStreamWriter& writer, const CutsceneCommand& command)
{
	const uint32_t id = command.commandID;
	// Unlike the other title's form, every id is written first, including ids that fall to the
	// plain two-word branch.
	writer.WriteU32(id);
	if (id == 90)
	{
		WriteSplineVQ(writer, As<CutsceneVQCommand_Spline>(command, id));
		return;
	}

	writer.WriteU32(uint32_t(command.entries.size()));
	const bool actorCue = ZCutscene::IsVQActorCueId(id);
	for (const auto& entryPointer : command.entries)
	{
		const CutsceneSubCommandEntry& entry = *entryPointer;
		if (id == 10)
		{
			const auto& text = As<CutsceneVQSubCommandEntry_Text>(entry, id);
			WriteEntryWords(writer, text);
			writer.WriteU32(Halves(text.word4, text.word5));
		}
		else if (actorCue)
			WriteActorCue(writer, As<CutsceneSubCommandEntry_ActorCue>(entry, id));
		else if (id == 155)
		{
			const auto& transition = As<CutsceneSubCommandEntry_TransitionGeneral>(entry, id);
			writer.WriteU32(Halves(transition.word0, transition.word1));
			writer.WriteU32(HalfAndBytes(transition.word2, transition.byte6, transition.byte7));
			// byte8 takes a whole word, so each entry is three words.
			writer.WriteU32(transition.byte8);
		}
		else if (id == 156)
		{
			// Read through the base class with no cast, so id 156 accepts any entry class; the
			// zero makes the entry three words long.
			WriteEntryWords(writer, entry);
			writer.WriteU32(0);
		}
		else if (id == 157)
		{
			const auto& time = As<CutsceneSubCommandEntry_SetTime>(entry, id);
			writer.WriteU32(Halves(time.word0, time.word1));
			writer.WriteU32(HalfAndBytes(time.word2, time.byte6, time.byte7));
			writer.WriteU32(0);
		}
		else if (id == 400)
		{
			const auto& rumble = As<CutsceneVQSubCommandEntry_Rumble>(entry, id);
			writer.WriteU32(Halves(rumble.word0, rumble.word1));
			writer.WriteU32(HalfAndBytes(rumble.word2, rumble.byte6, rumble.byte7));
			writer.WriteU32(rumble.byte8);
		}
		else
			WriteEntryWords(writer, entry);
	}
}
}  // namespace

void BRXExporter_Cutscene::WriteResource(ZResource* res, const std::filesystem::path& outPath,
                                         BinaryStreamWriter* writer)
{
	// Any resource that is not a ZCutscene is stopped here, before anything is written.
	const ZCutscene& cutscene = RequireClass<ZCutscene>(res, "a cutscene");

	WriteResourceHeader(res, outPath, writer, TypeCode::Cutscene, 0);
	writer->WriteU32(0);  // the word count, filled in at the end
	// start points just past the placeholder, so the count excludes itself.
	const uint64_t start = writer->GetPosition();
	writer->WriteU32(uint32_t(cutscene.numCommands));
	writer->WriteU32(uint32_t(cutscene.endFrame));

	// The form follows the title at the time of writing, not of reading.
	const bool titleB = Globals::singleton != nullptr && Globals::singleton->gameTitle == GameTitle::VQ;
	// Each command's id lies at this offset of the file; the size counts it.
	uint32_t offset = cutscene.GetRawDataIndex() + 8;
	// A command of the wrong class throws out of the write partway, after its id and possibly some
	// entries are already in the stream.
	for (const auto& command : cutscene.commands)
	{
		try
		{
			if (titleB)
				WriteCommandVQ(*writer, *command);
			else
				WriteCommandKav(*writer, *command);
		}
		catch (const CommandOfOtherTitle& other)
		{
			RAISE_RESOURCE_ERROR(
				WarningType::InvalidExtractedData, cutscene.parent, &cutscene, offset,
				FormatString("cutscene command 0x%X cannot be written in this title's form", other.commandId),
				"It was read as a command of the other game title.");
		}
		// Advanced by each command's raw size, so offset stays on the next command's id in the
		// source file.
		offset += uint32_t(command->RawSize());
	}
	writer->WriteU32(0xFFFFFFFF);
	writer->WriteU32(0);

	const uint64_t end = writer->GetPosition();
	// Patches the placeholder: the words from start to end include the command count, the end
	// frame, the commands and the closing pair. A 40-byte span writes 10.
	writer->Seek(int32_t(start - 4), SeekFrom::Start);
	writer->WriteU32(uint32_t((end - start) / 4));
	// Returns to the end so that any later writes append rather than overwrite the body.
	writer->Seek(int32_t(end), SeekFrom::Start);
}
