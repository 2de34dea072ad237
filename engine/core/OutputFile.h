// Opening the files the program writes on its caller's request (screenshots, the log, the frame
// trace, the analytics log): whatever sits at the path, opening never waits and never writes into
// something that is not a file (a FIFO, a device, a socket).
// It lives in core because the log, the lowest writer of all, opens its file through it.
#pragma once

#include <sys/types.h>  // mode_t

#include <cstddef>  // size_t
#include <string>   // std::string

namespace tw {

/// How an output is opened.
struct OutputOptions {
    bool append = false;         ///< O_APPEND instead of truncating
    bool allowTerminal = false;  ///< a terminal is accepted too (the log)
    bool noFollow = false;       ///< a symbolic link at the path itself is refused
    bool isPrivate = false;      ///< created 0600 (the log: it names the player's folders), else 0666 less the umask
};

/// Opens `path` for writing, created when missing (see OutputOptions::isPrivate). Only a regular file is
/// accepted (or a terminal, with `allowTerminal`): the path is looked at before opening, and the
/// open itself is non-blocking, so a FIFO without a reader fails at once and one with a reader
/// is refused after, never waited on. Returns a descriptor in blocking mode, close-on-exec, owned
/// by the caller; or -1 with `reason` set to a short text such as "it is a FIFO".
int openOutputFile(const std::string& path, const OutputOptions& options, std::string* reason);

/// Why a file of `mode` (stat's st_mode) is not a regular file: "it is a folder", "it is a
/// FIFO", "it is a device", ... (shared with the readers, which refuse the same kinds).
const char* notRegularReason(mode_t mode);

/// Writes all `size` bytes to `fd` (retrying short writes and EINTR). False with `reason`
/// (e.g. "No space left on device").
bool writeAllTo(int fd, const void* data, size_t size, std::string* reason);

/// Writes `size` bytes as the whole new contents of the output at `path` (openOutputFile with
/// default options, write, close; a failed close counts). False with `reason`.
bool writeOutputFile(const std::string& path, const void* data, size_t size, std::string* reason);

}  // namespace tw
