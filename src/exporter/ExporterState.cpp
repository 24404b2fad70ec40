/*
 * Makes the single ExporterState on first use, seeding the build's default archive name.
 */
#include "exporter/ExporterState.h"

#include "builds/BuildVariant.h"
#include "exporter/ExporterArchive.h"

ExporterState::ExporterState() : archiveFileName(BuildVariant::DefaultArchiveFileName()) {}

ExporterState& ExporterState::Get()
{
	static ExporterState state;
	return state;
}
