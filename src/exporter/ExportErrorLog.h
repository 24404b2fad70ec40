#pragma once

#include <spdlog/spdlog.h>

#include <string>
#include <unordered_set>
#include <utility>

// The error lines of one resource's export, each logged the first time only:
// a damaged resource can meet the same fault in every one of its entries.
class ExportErrorLog
{
public:
	template <typename... Args>
	void Error(fmt::format_string<Args...> format, Args&&... args)
	{
		std::string line = fmt::format(format, std::forward<Args>(args)...);
		if (logged.insert(line).second)
			spdlog::error("{}", line);
	}

private:
	std::unordered_set<std::string> logged;
};
