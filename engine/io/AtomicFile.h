// Crash-safe file replacement and quarantine of unreadable files, shared by every writer of the
// player's data folder (settings, local platform records).
#pragma once

#include <string>  // std::string

namespace tw {

/// Replaces `path` with `bytes` so that after a crash at any moment the file holds either its
/// old or its new complete contents: writes a temporary file of its own beside it
/// ("<path>.tmp-XXXXXX", made by mkstemp, so two processes writing the same file never share or
/// remove each other's), syncs it, renames it over `path` and syncs the folder. Missing folders
/// are created private to the user (0700). False with the reason in `error`; the old file is
/// then untouched. With `stopAfterTemp` (tests) it stops, as if the process died, after the
/// temporary file is synced, and returns false.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error,
                         bool stopAfterTemp = false);

/// Renames an unreadable file to "<path>.corrupt-<n>" (first free n from 1) so it is kept for
/// inspection and not overwritten. Returns the new name, or empty (reason in `error`).
std::string keepFileAside(const std::string& path, std::string* error);

/// Writes `bytes` (the contents of `path` as read) to a new "<path>.corrupt-<n>" and leaves
/// `path` in place: for a file that was read in part, whose readable rest is still in use.
/// Returns the new name, or empty (reason in `error`).
std::string keepCopyAside(const std::string& path, const std::string& bytes, std::string* error);

/// Removes temporary files left beside `path` by writers that died mid-write. Only a caller that
/// knows no other writer is active (it holds the profile lock) may call this.
void removeStaleTempFiles(const std::string& path);

/// Whether files can be created in `folder` (created private when missing): makes and removes
/// a probe file there. False with the reason in `error` (e.g. "Permission denied").
bool canWriteInFolder(const std::string& folder, std::string* error);

/// Creates `folder` and its missing parents with mode 0700 (existing ones are left as they are).
bool makePrivateDirectories(const std::string& folder, std::string* error);

/// Prefix of the temporary files that writeFileAtomically uses beside the target.
inline const char* atomicTempSuffix() { return ".tmp"; }

}  // namespace tw
