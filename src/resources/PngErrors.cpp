/*
 * Hands a PNG failure to the warning handler as an invalid-PNG error with an empty body.
 */
#include "resources/PngErrors.h"

#include "core/WarningHandler.h"

void RaisePngError(const std::string& header)
{
	RAISE_ERROR(WarningType::InvalidPNG, header, "");
}
