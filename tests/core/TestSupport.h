#pragma once

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>

#include "core/Globals.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"

// A fresh settings object and warning table for every test, with room for the
// file under test and the XML document its elements are parsed from.
class FileFixture : public testing::Test
{
protected:
	Globals globals;
	std::unique_ptr<ZFile> file;
	tinyxml2::XMLDocument doc;

	void SetUp() override
	{
		const char* argv[] = {"vorpex"};
		WarningHandler::Init(1, argv);
	}
};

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
