#pragma once

#include <memory>
#include <string>

// Text that is empty in most objects that hold it: kept behind a pointer, so
// an empty value costs 8 bytes instead of a std::string's 32. Copies are deep.
class CompactText
{
public:
	CompactText() = default;
	CompactText(const CompactText& other) { *this = other; }
	CompactText& operator=(const CompactText& other)
	{
		if (this != &other)
			*this = other.Get();
		return *this;
	}
	CompactText(CompactText&&) noexcept = default;
	CompactText& operator=(CompactText&&) noexcept = default;

	CompactText& operator=(const std::string& value)
	{
		if (value.empty())
			text.reset();
		else if (text)
			*text = value;
		else
			text = std::make_unique<std::string>(value);
		return *this;
	}

	const std::string& Get() const
	{
		static const std::string empty;
		return text ? *text : empty;
	}
	bool empty() const { return text == nullptr; }

private:
	std::unique_ptr<std::string> text;  // null exactly when the text is empty
};
