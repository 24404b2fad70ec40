#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// One XML attribute a resource class accepts.
struct RegisteredAttribute
{
	std::string name;
	std::string value;  // the default until the element gives one
	bool required = false;
	bool given = false;  // the element carried it, even with an empty value
};

// The attributes a resource class accepts, in ascending byte-wise name order.
// A table never changes once made. Registering an attribute leads from one
// table to the next, and the same registrations always lead to the same
// table, so every object of a class points at one shared table instead of
// holding its own.
class AttributeTable
{
public:
	// The five attributes of every resource.
	static const AttributeTable* Common();

	// The table with the attribute added, or replaced when the name is there.
	const AttributeTable* With(const std::string& attrName, const std::string& defaultValue,
	                           bool required) const;

	const std::vector<RegisteredAttribute>& Records() const { return records; }

private:
	using Registration = std::tuple<std::string, std::string, bool>;

	std::vector<RegisteredAttribute> records;
	// The tables one registration away, made on first use; guarded by one
	// process-wide mutex.
	mutable std::map<Registration, std::unique_ptr<AttributeTable>> successors;
};

// The record of that exact name in records sorted by name, or null.
const RegisteredAttribute* FindAttribute(const std::vector<RegisteredAttribute>& records,
                                         std::string_view attrName);
RegisteredAttribute* FindAttribute(std::vector<RegisteredAttribute>& records, std::string_view attrName);

// The attributes of one resource: its class's shared table until ParseXML
// takes the element's values into a copy of its own.
class ResourceAttributes
{
public:
	ResourceAttributes() : table(AttributeTable::Common()) {}
	ResourceAttributes(const ResourceAttributes& other);
	ResourceAttributes& operator=(const ResourceAttributes& other);
	ResourceAttributes(ResourceAttributes&&) noexcept = default;
	ResourceAttributes& operator=(ResourceAttributes&&) noexcept = default;

	void Register(const std::string& attrName, const std::string& defaultValue, bool required);

	const std::vector<RegisteredAttribute>& Records() const { return own ? *own : table->Records(); }
	// The resource's own copy, for ParseXML to fill in.
	std::vector<RegisteredAttribute>& OwnRecords();

private:
	const AttributeTable* table;
	std::unique_ptr<std::vector<RegisteredAttribute>> own;
};
