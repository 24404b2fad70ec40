/*
 * Drives a file from parsed resources to output. ExtractAll creates the output folders. Unless the
 * file is compilable, it runs the late parse of every resource and then resolves late references
 * for every resource. It then builds declarations and the header through WriteCFile when source
 * files are wanted, and saves each resource through the current exporter set's hooks and
 * exporters. WriteCFile declares resources that have no record yet and lets them emit source, then
 * runs the declaration passes in a fixed order.
 */
#include <cstdio>

#include "core/Stream.h"
#include "core/ByteReaders.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "core/ZFileInternal.h"
#include "core/ZResourceExporter.h"

void ZFile::ExtractAll()
{
	if (mode == ZFileMode::ExternalXml)
		return;

	if (!PathExists(outputPath))
		CreateDirectories(outputPath);
	std::filesystem::path outFolder = GetOutputFolder();
	if (!PathExists(outFolder))
		CreateDirectories(outFolder);

	// A compilable file's resources were never parsed: no pass may act on them.
	if (!isCompilable)
	{
		for (size_t i = 0; i < resources.size(); i++)
		{
			ZResource* res = resources[i].get();
			// The late parse finishes for all resources before any resource resolves its late
			// references.
			GuardDataReads(this, res, [res] { res->ParseRawDataLate(); });
		}
		for (size_t i = 0; i < resources.size(); i++)
		{
			ZResource* res = resources[i].get();
			GuardDataReads(this, res, [this, res] { res->ResolveLateReferences(name); });
		}
	}

	Globals* globals = Globals::singleton;
	if (globals->emitSourceFiles)
		WriteCFile();

	ExporterSet* set = globals->CurrentExporterSet();
	if (set != nullptr && set->fileStartHook != nullptr)
		set->fileStartHook(this);

	if (!isCompilable)
	{
		const size_t count = resources.size();
		// The count is taken once, so resources added while saving are not visited.
		for (size_t i = 0; i < count; i++)
		{
			ZResource* res = resources[i].get();
			// A fresh little-endian stream for each resource. resourceSavedHook receives the same
			// writer the exporter filled.
			auto stream = std::make_shared<MemoryStream>();
			BinaryStreamWriter writer(stream);
			writer.SetByteOrder(ByteOrder::Little);

			if (globals->verboseLevel >= 1)
				std::printf("Saving resource %s\n", res->GetName().c_str());

			GuardDataReads(this, res, [&] {
				res->SaveExternal(outputPath);
				ZResourceExporter* exporter = globals->FindExporter(res->GetResourceType());
				if (exporter != nullptr)
					exporter->WriteResource(res, globals->outputPath, &writer);
			});

			if (set != nullptr && set->resourceSavedHook != nullptr)
				set->resourceSavedHook(res, &writer);
		}
	}

	if (set != nullptr && set->fileEndHook != nullptr)
		set->fileEndHook(this);
}

void ZFile::WriteCFile()
{
	if (!isCompilable)
	{
		DeclareUndeclaredResources();
		for (size_t i = 0; i < resources.size(); i++)
		{
			ZResource* res = resources[i].get();
			GuardDataReads(this, res, [this, res] { res->EmitSource(name); });
		}
	}

	ProcessDeclarations();

	if (Globals::singleton->verboseLevel >= 1)
	{
		std::filesystem::path cPath = GetOutputFolder() / (PathStem(outName) + ".c");
		std::printf("Writing C file: %s\n", cPath.string().c_str());
	}

	WriteHFile();
}

void ZFile::DeclareUndeclaredResources()
{
	for (size_t i = 0; i < resources.size(); i++)
	{
		ZResource* res = resources[i].get();
		// A resource whose offset already has a record, for example one declared by a reference,
		// is not declared again.
		if (FindDeclaration(res->GetRawDataIndex()) != nullptr)
			continue;
		DeclarationRecord* record = nullptr;
		GuardDataReads(this, res, [&] { record = res->AddOwnDeclaration(name, ""); });
		if (record != nullptr)
			record->staticMode = res->GetStaticMode();
	}
}

void ZFile::ProcessDeclarations()
{
	if (declarations.empty())
		return;

	// Merging compares exact sizes for adjacency, so the rounding to 4 comes last.
	FixTextureOverlaps();
	MergeVertexArrays();
	ReplaceReferenceTokens();
	RoundDeclarationSizes();
}

void ZFile::MergeVertexArrays()
{
	auto prev = declarations.begin();
	if (prev == declarations.end())
		return;

	auto it = std::next(prev);
	while (it != declarations.end())
	{
		DeclarationRecord& p = *prev->second;
		DeclarationRecord& c = *it->second;
		bool merges = p.isArray && c.isArray && p.typeName == c.typeName && !p.declaredInXml &&
		              !c.declaredInXml && p.typeName == "Vtx" &&
		              static_cast<uint64_t>(it->first) == prev->first + p.size;
		if (merges)
		{
			p.size += c.size;
			p.arrayItemCount += c.arrayItemCount;
			p.body += "\n" + c.body;
			// The end grew, so the index must learn it before the absorbed record is erased.
			IndexDeclarationEnd(p);
			it = EraseDeclaration(it);
		}
		else
		{
			prev = it;
			++it;
		}
	}
}

void ZFile::ReplaceReferenceTokens()
{
	Globals* globals = Globals::singleton;
	for (auto& [address, record] : declarations)
	{
		if (record->references.empty())
			continue;

		std::string& body = record->body;
		size_t used = 0;
		size_t pos = 0;
		// Each "@r" takes the next reference in order. Tokens beyond the number of references stay
		// in the body.
		while (pos + 1 < body.size() && used < record->references.size())
		{
			if (body[pos] == '@' && body[pos + 1] == 'r')
			{
				std::string refName;
				globals->NameArrayElementPointer(record->references[used], 16, this, "Vtx",
				                                 refName, workerId, true);
				body.replace(pos, 2, refName);
				// Moves past the inserted name so its own characters are not scanned for tokens.
				pos += refName.size();
				used++;
			}
			else
			{
				pos++;
			}
		}
	}
}

void ZFile::RoundDeclarationSizes()
{
	for (auto& [address, record] : declarations)
	{
		if (record->size % 4 != 0)
		{
			// Example: a size of 0x1A becomes 0x1C. The new end is then indexed.
			record->size += 4 - (record->size % 4);
			IndexDeclarationEnd(*record);
		}
	}
}
