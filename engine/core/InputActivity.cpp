// InputActivity: the counter behind the idle checks.
#include "engine/core/InputActivity.h"

namespace tw {
namespace InputActivity {
namespace {
uint64_t events = 0;
}  // namespace

void note() { ++events; }
uint64_t count() { return events; }

}  // namespace InputActivity
}  // namespace tw
