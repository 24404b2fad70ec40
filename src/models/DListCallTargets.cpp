#include "models/DListCallTargets.h"

#include <algorithm>
#include <cstdint>

#include "core/ByteReaders.h"
#include "models/ZDisplayList.h"

namespace
{
bool Covers(const DListCommandBuffer* buffer, uint32_t from, uint32_t end)
{
	return buffer != nullptr && buffer->start <= from && (from - buffer->start) % 8 == 0 &&
	       end <= buffer->start + 8 * static_cast<uint64_t>(buffer->commands.size());
}

std::shared_ptr<const DListCommandBuffer> ReadBuffer(const std::vector<uint8_t>& rawData,
                                                     uint32_t start, uint32_t end)
{
	auto buffer = std::make_shared<DListCommandBuffer>();
	buffer->start = start;
	buffer->commands.reserve((end - start) / 8);
	for (uint64_t at = start; at < end; at += 8)
		buffer->commands.push_back(ReadUInt64BE(rawData, static_cast<int64_t>(at)));
	return buffer;
}
}  // namespace

DListCallTargets::DListCallTargets(DListType nType) : type(nType)
{
}

void DListCallTargets::AddBuffer(std::shared_ptr<const DListCommandBuffer> buffer)
{
	callerBuffers.push_back(std::move(buffer));
}

uint32_t DListCallTargets::Length(const std::vector<uint8_t>& rawData, uint32_t offset)
{
	return FindRun(rawData, offset)->second.end - offset;
}

std::span<const uint64_t> DListCallTargets::Commands(const std::vector<uint8_t>& rawData,
                                                     uint32_t offset,
                                                     std::shared_ptr<const DListCommandBuffer>& holder)
{
	Run& run = FindRun(rawData, offset)->second;
	if (!Covers(run.buffer.get(), offset, run.end))
	{
		std::shared_ptr<const DListCommandBuffer> buffer = CallerBufferCovering(offset, run.end);
		if (buffer == nullptr)
		{
			// The run's own commands are checked first, as a list reading them would.
			RequireDataRange(rawData, offset, run.end - offset);
			// A run that was read before grows towards its start: read as far
			// again in front of the offset, so that calls walking back through
			// the run read it a bounded number of times in all.
			uint32_t start = offset;
			if (run.buffer != nullptr)
				start -= std::min(run.end - offset, offset - offset % 8);
			buffer = ReadBuffer(rawData, start, run.end);
		}
		run.buffer = std::move(buffer);
	}

	holder = run.buffer;
	const size_t first = (offset - run.buffer->start) / 8;
	return std::span<const uint64_t>(run.buffer->commands).subspan(first, (run.end - offset) / 8);
}

DListCallTargets::RunMap::iterator DListCallTargets::FindRun(const std::vector<uint8_t>& rawData,
                                                            uint32_t offset)
{
	RunMap& classRuns = runs[offset % 8];
	auto next = classRuns.upper_bound(offset);
	if (next != classRuns.begin())
	{
		auto holding = std::prev(next);
		if (offset < holding->second.end)
			return holding;
	}

	// Measured only up to the next run: from there on the list is that run's.
	const uint64_t stopAt = next != classRuns.end() ? next->first : UINT64_MAX;
	const uint64_t stop = ZDisplayList::ScanToListEnd(rawData, offset, type, stopAt);
	Run run;
	if (stop == stopAt)
	{
		run = std::move(next->second);
		classRuns.erase(next);
	}
	else
		run.end = static_cast<uint32_t>(stop + 8);
	return classRuns.emplace(offset, std::move(run)).first;
}

std::shared_ptr<const DListCommandBuffer> DListCallTargets::CallerBufferCovering(uint32_t from,
                                                                                 uint32_t end) const
{
	for (const auto& buffer : callerBuffers)
	{
		if (Covers(buffer.get(), from, end))
			return buffer;
	}
	return nullptr;
}
