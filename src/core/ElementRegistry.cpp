#include "core/ElementRegistry.h"

#include "core/ZFile.h"
#include "resources/ZMtx.h"

// One line per XML element name. "Room", "Scene" and "AltHeader" share the room
// class and "Path" and "PathList" the path class.
void RegisterElementFactories()
{
	ZFile::AddElementFactory("Mtx", MakeResource<ZMtx>);
}
