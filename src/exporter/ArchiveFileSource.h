#pragma once

#include <string>

typedef struct zip zip_t;

// Opens the archive file at `path` as zip_open does, with the same flags and
// errors, but over a source that takes what the close writes into memory and
// hands it to the file in one piece. libzip writes an archive entry by entry
// and seeks back over each entry's header, which on the file costs several
// system calls per entry. The file itself (reading an existing archive, the
// temporary file beside it, the rename) stays libzip's.
//
// A close that is cancelled, or that fails before the archive is complete,
// never creates the temporary file; nor does one whose run has caught SIGINT
// or SIGTERM by the time the archive is complete.
//
// Null on failure, with libzip's error code in `errorCode`.
zip_t* OpenArchiveFile(const std::string& path, int flags, int& errorCode);
