#pragma once

// Binds every XML element name of a resource description to the factory of its
// resource class (ZFile::AddElementFactory). Runs once, the first time the
// registry is read; calling it again changes nothing. A class that is not built
// yet has no line here, so its element is reported as unknown.
void RegisterElementFactories();
