// Runs a fuzz target over saved inputs without the fuzzing engine, so that
// the normal test build replays every corpus and reproducer:
//
//   fuzz-replay TARGET PATH...
//
// TARGET is a target's name (tests/fuzz/TARGETFuzz.cpp). Each PATH is an
// input file or a folder whose files (at any depth, in sorted order) are
// inputs; a missing PATH is skipped. It fails for an unknown target or when
// no input was found, and otherwise ends as the target does: a crash or a
// sanitizer report stops it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ReplayTargets.h"

namespace
{
std::vector<std::filesystem::path> InputsBelow(const std::filesystem::path& path)
{
	std::vector<std::filesystem::path> inputs;
	if (std::filesystem::is_directory(path))
	{
		for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
		{
			if (entry.is_regular_file())
				inputs.push_back(entry.path());
		}
		std::sort(inputs.begin(), inputs.end());
	}
	else if (std::filesystem::exists(path))
	{
		inputs.push_back(path);
	}
	else
	{
		std::printf("skipped (missing): %s\n", path.string().c_str());
	}
	return inputs;
}

const ReplayTarget* FindTarget(const char* name)
{
	for (size_t i = 0; i < kReplayTargetCount; i++)
	{
		if (std::strcmp(kReplayTargets[i].name, name) == 0)
			return &kReplayTargets[i];
	}
	return nullptr;
}
}  // namespace

int main(int argc, char* argv[])
{
	const ReplayTarget* target = argc >= 2 ? FindTarget(argv[1]) : nullptr;
	if (target == nullptr)
	{
		std::fprintf(stderr, "usage: fuzz-replay TARGET PATH...\ntargets:");
		for (size_t i = 0; i < kReplayTargetCount; i++)
			std::fprintf(stderr, " %s", kReplayTargets[i].name);
		std::fprintf(stderr, "\n");
		return 2;
	}

	size_t count = 0;
	for (int i = 2; i < argc; i++)
	{
		for (const std::filesystem::path& input : InputsBelow(argv[i]))
		{
			std::ifstream stream(input, std::ios::binary);
			const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
			                                 std::istreambuf_iterator<char>());
			std::printf("input: %s\n", input.string().c_str());
			std::fflush(stdout);
			target->entry(bytes.data(), bytes.size());
			count++;
		}
	}
	std::printf("%zu inputs replayed\n", count);
	return count == 0 ? 1 : 0;
}
