/*
 * Builds the attribute tables shared by resource classes and the per-resource copies made from
 * them. Put keeps records sorted by name, and LowerBound searches them by binary search. With
 * grows tables step by step from Common and caches each step, so equal registrations share one
 * table. ResourceAttributes points at a shared table until OwnRecords copies it.
 */
#include "core/AttributeTable.h"

#include <algorithm>
#include <mutex>

namespace
{
std::mutex& SuccessorsMutex()
{
	static std::mutex mutex;
	return mutex;
}

// compare() rather than "<": clang 14 cannot build libstdc++'s three-way
// comparison of a string with a string_view, and the fuzz build uses clang.
auto LowerBound(auto& records, std::string_view attrName)
{
	// The records must already be sorted by name, and the comparison is byte-wise, so "Name" sorts
	// before "name".
	return std::lower_bound(records.begin(), records.end(), attrName,
	                        [](const RegisteredAttribute& record, std::string_view key)
	                        { return record.name.compare(key) < 0; });
}

// Adds or replaces the record, keeping the order by name.
void Put(std::vector<RegisteredAttribute>& records, RegisteredAttribute record)
{
	auto it = LowerBound(records, record.name);
	// An equal name replaces the whole record, including the default and the required flag, so a
	// name never appears twice.
	if (it != records.end() && it->name == record.name)
		*it = std::move(record);
	else
		records.insert(it, std::move(record));
}
}  // namespace

const RegisteredAttribute* FindAttribute(const std::vector<RegisteredAttribute>& records,
                                         std::string_view attrName)
{
	auto it = LowerBound(records, attrName);
	return it != records.end() && it->name == attrName ? &*it : nullptr;
}

RegisteredAttribute* FindAttribute(std::vector<RegisteredAttribute>& records, std::string_view attrName)
{
	auto it = LowerBound(records, attrName);
	return it != records.end() && it->name == attrName ? &*it : nullptr;
}

const AttributeTable* AttributeTable::Common()
{
	// Never destroyed: resources in static storage may outlive any other static.
	static const AttributeTable* common = [] {
		auto* table = new AttributeTable();
		// Name is the only required common attribute; Static defaults to "Global" and the rest to
		// empty.
		Put(table->records, {"Name", "", true, false});
		for (const char* optional : {"OutName", "Offset", "Custom"})
			Put(table->records, {optional, "", false, false});
		Put(table->records, {"Static", "Global", false, false});
		return table;
	}();
	return common;
}

const AttributeTable* AttributeTable::With(const std::string& attrName, const std::string& defaultValue,
                                           bool required) const
{
	std::lock_guard lock(SuccessorsMutex());
	// The key is the full registration, so the same name with another default or required flag
	// leads to a different table.
	std::unique_ptr<AttributeTable>& next = successors[Registration(attrName, defaultValue, required)];
	if (next == nullptr)
	{
		next = std::make_unique<AttributeTable>();
		// The new table gets a copy of the records, so the table it grows from stays unchanged.
		next->records = records;
		Put(next->records, {attrName, defaultValue, required, false});
	}
	return next.get();
}

ResourceAttributes::ResourceAttributes(const ResourceAttributes& other)
	: table(other.table),
	  own(other.own ? std::make_unique<std::vector<RegisteredAttribute>>(*other.own) : nullptr)
{
}

ResourceAttributes& ResourceAttributes::operator=(const ResourceAttributes& other)
{
	if (this != &other)
	{
		table = other.table;
		own = other.own ? std::make_unique<std::vector<RegisteredAttribute>>(*other.own) : nullptr;
	}
	return *this;
}

void ResourceAttributes::Register(const std::string& attrName, const std::string& defaultValue, bool required)
{
	// Both the shared table and any existing own copy take the registration, so Records lists the
	// same set either way.
	table = table->With(attrName, defaultValue, required);
	if (own)
		Put(*own, {attrName, defaultValue, required, false});
}

std::vector<RegisteredAttribute>& ResourceAttributes::OwnRecords()
{
	// The copy is made once, from the table as it stands; later registrations reach it through
	// Register.
	if (!own)
		own = std::make_unique<std::vector<RegisteredAttribute>>(table->Records());
	return *own;
}
