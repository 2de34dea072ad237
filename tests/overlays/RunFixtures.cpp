// The run tests' cave fixture, compiled into this program too: the HUD is tested on real runs.
#include "tests/run/RunFixture.cpp"
