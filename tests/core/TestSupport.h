#pragma once

#include <string>

#include "core/WarningHandler.h"

// The text of the run-ending error a step raised, or "" when it raised none.
template <typename Step>
std::string ErrorOf(Step&& step)
{
	try
	{
		step();
	}
	catch (const FatalError& error)
	{
		return error.what();
	}
	return "";
}
