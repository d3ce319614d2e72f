// Writing a file's whole content without ever losing the old one or blocking on a pipe: a regular
// file is replaced in one step by a new file beside it, a pipe or a device takes the data as it
// comes, and a symbolic link leads to the file it names, which is what changes.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

// Follows the symbolic links at the end of path to the name they finally lead to (a file that
// may not exist yet), stopping at a name under /proc, which stands for an open file. False with
// errno set when they cannot be followed (ELOOP, a link that cannot be read).
bool ResolveLinks(const std::string& path, std::string* target);

// The folder of a path ("." for a bare name).
std::string FolderOf(const std::string& path);

// Writes all of data to fd, going on after interruptions. False with errno set.
bool WriteAll(int fd, const void* data, size_t size);

// Creates a new file in target's folder, named after target (".NAME.tmp-…") and opened
// exclusively for writing with mode (before the umask); its descriptor, or -1 with errno set.
int CreateBeside(const std::string& target, mode_t mode, std::string* temporary);

// Removes the files that CreateBeside made for target and nobody renamed: those of writers that
// were killed. Only for writers that all hold one lock while their files exist.
void RemoveLeftBeside(const std::string& target);

// Makes data the content of the file at path. A regular file (or a new one) is written as a new
// file in the same folder that then takes the file's name, keeping the old file's permissions:
// on failure the old file is untouched and the new one gone. A pipe, a device or a file reached
// through /proc (such as /dev/stdout) is written directly, and nothing is removed; a pipe that
// no process reads is an error (ENXIO), not a wait. A file this process may not write is an
// error (EACCES) rather than replaced. False with errno saying why.
bool WriteFileContent(const std::string& path, const void* data, size_t size);
