#pragma once

// What differs between the title-B build ("vorpex") and the title-A build
// ("vorpex-kav"). Each executable links exactly one of BuildVQ.cpp and
// BuildKav.cpp; shared code asks these functions instead of testing macros.
namespace BuildVariant
{
// True in the title-A build.
bool IsTitleABuild();

// The archive written when "--brxfile" is not given.
const char* DefaultArchiveFileName();

// Whether the ROM reader decodes the uncompressed multi-block archives at
// their list positions (title B only; title A stores them as they lie).
bool RomDecodesMultiBlockFiles();
}  // namespace BuildVariant
