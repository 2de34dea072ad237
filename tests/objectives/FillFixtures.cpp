// The run tests' walls, coins and pick-ups fixture, compiled into this program too.
#include "tests/run/fill/FillFixture.cpp"
