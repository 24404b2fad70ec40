#pragma once

// Run mode of the program, and mode of every ZFile. Other code compares
// against these numbers, so the values are fixed.
enum class ZFileMode
{
	TextureSource = 0,  // "btex"
	BlobSource = 2,  // "bblb"
	SourceFromXml = 3,  // "bsf"
	BackgroundSource = 4,  // "bren"
	ExtractXml = 5,  // "e"
	ExternalXml = 6,  // files named by the configuration or an "ExternalFile": declared, never extracted
	ExtractFolder = 7,  // "ed"
	Invalid = 8,
	PackExtractedFiles = 1001,  // "gbrx", supplied by the exporter set's mode-word hook
};
