// Reading what the real binary wrote, for the tests that drive it: files, a frame trace's lines,
// a folder's files with their bytes, and the small searches over trace lines the tests share.
#pragma once

#include <filesystem>  // std::filesystem
#include <fstream>     // std::ifstream
#include <iterator>    // std::istreambuf_iterator
#include <map>         // std::map
#include <regex>       // std::regex
#include <string>      // std::string
#include <vector>      // std::vector

namespace tracefiles {

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

/// Every file under `folder` with its bytes, by its path relative to `folder`.
inline std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = readAll(entry.path().string());
    return files;
}

/// A trace line without its "frame" field, which counts the process's frames.
inline std::string withoutFrame(const std::string& line) {
    static const std::regex frame("^\\{\"frame\":[0-9]+,");
    return std::regex_replace(line, frame, "{");
}

inline bool has(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

/// The first 1-based frame from `from` whose line has `text`, or 0.
inline size_t firstWith(const std::vector<std::string>& trace, const std::string& text, size_t from = 1) {
    for (size_t i = from; i <= trace.size(); ++i)
        if (has(trace[i - 1], text)) return i;
    return 0;
}

}  // namespace tracefiles
