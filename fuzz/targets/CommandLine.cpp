// Fuzz target: the desktop command line; the input is the arguments, one per line.
#include <vector>  // std::vector

#include "engine/backend/CommandLine.h"  // tw::parseCommandLine
#include "fuzz/FuzzTarget.h"

// Splits the fuzz input into arguments and runs the parser on them; its result is ignored, since
// only a crash or sanitizer report matters here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::vector<std::string> arguments{"thrustwick"};
    std::string current;
    for (size_t i = 0; i < size && arguments.size() < 64; ++i) {
        // Empty lines count: a, two newlines, then b gives "a", "" and "b" after the program name.
        if (data[i] == '\n') {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) arguments.push_back(current);
    std::vector<const char*> argv;
    // Pointers are taken only once the list is complete, because growing it could move the
    // strings.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    tw::LaunchOptions options;
    std::string error;
    tw::parseCommandLine(static_cast<int>(argv.size()), argv.data(), &options, &error);
    return 0;
}
