// Desktop entry point: parses the platform options and hands control to the engine's backend.
#include "engine/core/Log.h"

int main() {
    tw::logLine("MAIN: Thrustwick is being built");
    return 0;
}
