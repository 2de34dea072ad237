// Application: remembers the live application object for the backend.
#include "engine/core/Application.h"

namespace tw {
namespace {
Application* g_application = nullptr;
}  // namespace

Application::Application() { g_application = this; }

Application::~Application() {
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

}  // namespace tw
