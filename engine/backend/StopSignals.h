// SIGINT and SIGTERM as a request to stop: the headless frame loop polls it between frames and
// then shuts down as on a normal end (scenes leave the stage, the profile is written), so an
// interrupted run loses nothing. The window backend leaves these signals to SDL, which turns
// them into a window close.
#pragma once

namespace tw {

/// Installs handlers for SIGINT and SIGTERM that only record the signal. Call once, before
/// the frame loop starts.
void installStopSignalHandlers();
/// The signal number received since installation (SIGINT or SIGTERM), or 0.
int pendingStopSignal();
/// The exit code of a process stopped by `signal`: 128 + signal (130 for SIGINT, 143 for SIGTERM).
int exitCodeForSignal(int signal);
/// Forgets a received signal (tests).
void clearPendingStopSignal();

}  // namespace tw
