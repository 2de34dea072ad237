// Application: what the game implements so the platform backend can start it and tell it about
// the life of the process. The backend calls these on the main thread.
#pragma once

namespace tw {

class Application {
public:
    virtual ~Application();

    /// Called once after the window (or the headless surface) exists and the director knows its
    /// frame size. Set up the design size and run the first scene. Return false to quit.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The application lost the foreground (window minimised or unfocused, app switched away).
    virtual void applicationDidEnterBackground() = 0;
    /// The application is back in the foreground.
    virtual void applicationWillEnterForeground() = 0;

    /// The application object that exists now (the last one constructed), or null.
    static Application* getInstance();

protected:
    Application();
};

}  // namespace tw
