// Crash-safe file replacement and quarantine of unreadable files, shared by every writer of the
// player's data folder (settings, local platform records).
#pragma once

#include <string>  // std::string

namespace tw {

/// Replaces `path` with `bytes` so that after a crash at any moment the file holds either its
/// old or its new complete contents: writes "<path>.tmp", syncs it, renames it over `path` and
/// syncs the folder. Creates missing folders. False with the reason in `error`; the old file is
/// then untouched. With `stopAfterTemp` (tests) it stops, as if the process died, after the
/// temporary file is synced, and returns false.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error,
                         bool stopAfterTemp = false);

/// Renames an unreadable file to "<path>.corrupt-<n>" (first free n from 1) so it is kept for
/// inspection and not overwritten. Returns the new name, or empty (reason in `error`).
std::string keepFileAside(const std::string& path, std::string* error);

/// Whether files can be created in `folder` (created when missing): makes and removes a probe
/// file there. False with the reason in `error` (e.g. "Permission denied").
bool canWriteInFolder(const std::string& folder, std::string* error);

/// Suffix of the temporary file that writeFileAtomically uses beside the target.
inline const char* atomicTempSuffix() { return ".tmp"; }

}  // namespace tw
