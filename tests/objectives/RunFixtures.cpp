// The run tests' cave fixture, compiled into this program too: the objectives are tested on
// real runs.
#include "tests/run/RunFixture.cpp"
