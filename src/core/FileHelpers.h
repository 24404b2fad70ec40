#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Whole-file operations. Failures to read or write are quiet (callers check
// the result where it matters); a file-system error other than a missing
// entry while listing a folder ends the run (FatalError).

// Creates the folder and its missing parents; failures are ignored.
void CreateDirectories(const std::filesystem::path& path);
// A file or folder exists at the path. A status query the system refuses
// ends the run.
bool PathExists(const std::filesystem::path& path);
// The file opens for binary reading.
bool FileOpensForReading(const std::filesystem::path& path);

// Every entry below the folder, at any depth, that is not a folder (links
// followed for the type; folders reached through links not entered). Walked
// depth first, each folder's entries in byte order of their names, so that
// runs are reproducible. Each path is the folder text as given joined with
// the entry's relative path. A missing folder gives an empty list; a path
// that names a file, or a folder that cannot be read, ends the run.
std::vector<std::string> ListFilesRecursive(const std::string& folderPath);

// The whole file; empty when it cannot be opened.
std::vector<uint8_t> ReadAllBytes(const std::filesystem::path& path);
// Replaces the file's content, creating a missing parent folder; a file that
// cannot be written is not written and nothing is reported. Returns whether
// every byte was written, for callers that must report it.
bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& data);
bool WriteTextFile(const std::filesystem::path& path, const std::string& text);

// The file's text up to its first zero byte, split at "\n": a "\r" stays at
// the end of its line, a final "\n" gives an empty last line, and an empty or
// unreadable file gives one empty line.
std::vector<std::string> ReadLines(const std::filesystem::path& path);

// The whole file as text, up to its first zero byte; empty when it cannot be
// opened.
std::string ReadTextFile(const std::filesystem::path& path);
// Creates or truncates the file and writes the bytes; no folder is created.
// Returns false when the file could not be opened or written, so that a
// caller whose output was asked for can report it.
bool WriteBufferToFile(const std::filesystem::path& path, const uint8_t* data, size_t length);
