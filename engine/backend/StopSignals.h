// SIGINT, SIGTERM and SIGHUP as a request to stop: the frame loop polls it between frames and
// then shuts down as on a normal end (scenes leave the stage, the profile is written), so an
// interrupted run, or one whose terminal was closed, loses nothing. The window backend leaves
// SIGINT and SIGTERM to SDL, which turns them into a window close, and takes SIGHUP itself.
#pragma once

namespace tw {

/// Installs handlers for SIGINT, SIGTERM and SIGHUP that only record the signal. Call once,
/// before the frame loop starts.
void installStopSignalHandlers();
/// The same for SIGHUP alone (SDL handles the other two where a window is open).
void installHangUpHandler();
/// The signal number received since installation (SIGINT, SIGTERM or SIGHUP), or 0.
int pendingStopSignal();
/// "SIGINT", "SIGTERM", "SIGHUP", or "a signal".
const char* stopSignalName(int signal);
/// The exit code of a process stopped by `signal`: 128 + signal (130 for SIGINT, 143 for
/// SIGTERM, 129 for SIGHUP).
int exitCodeForSignal(int signal);
/// Forgets a received signal (tests).
void clearPendingStopSignal();

}  // namespace tw
