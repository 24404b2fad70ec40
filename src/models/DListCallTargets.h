#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

enum class DListType;

// Commands read from a file: element i is the command at file offset
// `start` + 8 i, read big-endian as one value.
struct DListCommandBuffer
{
	uint32_t start = 0;
	std::vector<uint64_t> commands;
};

// The lists that a list calls: where each starts and ends, and its commands.
//
// A list runs from its start to the first ending command in step with it, so
// every list that starts inside a measured list, in step with it, ends where
// that one ends. The targets therefore form runs (per offset modulo 8) that
// never overlap, and a call into a run is answered without scanning or
// reading it again: its commands are a view into a buffer the run already
// holds. A chain of calls into one run of commands costs that run once, not
// once per call.
class DListCallTargets
{
public:
	explicit DListCallTargets(DListType nType);

	// The microcode the targets are measured with.
	DListType Type() const { return type; }

	// Commands the caller read from the same file; targets inside them share them.
	void AddBuffer(std::shared_ptr<const DListCommandBuffer> buffer);

	// Byte length of the list at the offset, its ending command included.
	// Running off the data's end is the error of ZDisplayList::GetDListLength.
	uint32_t Length(const std::vector<uint8_t>& rawData, uint32_t offset);

	// The commands of the list at the offset, from it through its ending
	// command; `holder` is set to the buffer that keeps them alive.
	std::span<const uint64_t> Commands(const std::vector<uint8_t>& rawData, uint32_t offset,
	                                   std::shared_ptr<const DListCommandBuffer>& holder);

private:
	struct Run
	{
		uint32_t end = 0;  // just past the ending command of every list in the run
		std::shared_ptr<const DListCommandBuffer> buffer;  // null until read
	};
	using RunMap = std::map<uint32_t, Run>;  // by the run's start

	DListType type;
	std::vector<std::shared_ptr<const DListCommandBuffer>> callerBuffers;
	std::array<RunMap, 8> runs;  // by start offset modulo 8

	// The run that holds the offset, measured (and joined with the run it
	// reaches) when the offset lies in none yet.
	RunMap::iterator FindRun(const std::vector<uint8_t>& rawData, uint32_t offset);
	std::shared_ptr<const DListCommandBuffer> CallerBufferCovering(uint32_t from, uint32_t end) const;
};
