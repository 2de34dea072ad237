// InputActivity: the counters behind the idle checks.
#include "engine/core/InputActivity.h"

namespace tw {
namespace InputActivity {
namespace {
uint64_t events = 0;
uint64_t pressEvents = 0;
}  // namespace

void note() { ++events; }
void notePress() {
    ++events;
    ++pressEvents;
}
uint64_t count() { return events; }
uint64_t presses() { return pressEvents; }

}  // namespace InputActivity
}  // namespace tw
