// What every fuzz target shares: the libFuzzer entry point's signature and a quiet log (the
// readers log one line per bad input, which would drown the fuzzer's own output).
#pragma once

#include <cstddef>  // size_t
#include <cstdint>  // uint8_t
#include <string>   // std::string

#include "engine/core/Log.h"  // tw::Log::setEchoToStderr

/// The libFuzzer entry point each fuzz_<name>.cpp defines. The replay program (ReplayMain.cpp)
/// calls the same function for every file of a corpus, so CI runs the corpora without clang.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

/// Turns off the log's stderr echo once per process (the log ring still records lines).
inline void quietLog() {
    static const bool once = (tw::Log::setEchoToStderr(false), true);
    (void)once;
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// A private scratch folder for targets that must read through files, made once per process
/// (in /dev/shm when it is there, so the writes and syncs cost little).
std::string scratchFolder();

/// Writes `bytes` to `path`, replacing it.
void writeFile(const std::string& path, const std::string& bytes);

/// Stops the process (a finding): a property of the reader did not hold.
[[noreturn]] void fail(const char* what);

}  // namespace fuzz
