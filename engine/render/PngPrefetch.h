// A PNG picture decoded on a worker thread ahead of its first need. A texture starts one when
// something that will draw it is made (a sprite showing it, a label's font page); its first
// upload or pixel read takes the result, waiting only for a decoding already under way (one
// still queued is decoded by the caller itself). So launch decodes the first screen's
// pictures side by side, while the sound device opens and the first frame is built, and a
// picture that nothing shows is never decoded.
#pragma once

#include <memory>  // std::shared_ptr
#include <string>  // std::string

struct SDL_Surface;

namespace tw {

class PngPrefetch {
public:
    /// At most this many worker threads decode (fewer on a machine with fewer cores).
    static constexpr int kMaxWorkers = 3;

    /// Queues the decoding of the `width` x `height` PNG at `path` (a full path, its header
    /// already read) into an RGBA32 surface. Null where no worker thread can run (a browser
    /// build without threads): the caller then decodes at first need as before.
    static std::shared_ptr<PngPrefetch> start(const std::string& path, int width, int height);

    /// The decoded surface, owned by the caller from here on, after waiting for a decoding under
    /// way; null with `error` set when decoding failed (the file vanished, changed or is
    /// damaged). Called once.
    SDL_Surface* take(std::string& error);

    /// A result nobody took is freed here (the worker holds the job while decoding).
    ~PngPrefetch();

    PngPrefetch(const std::string& path, int width, int height) : path_(path), width_(width), height_(height) {}
    PngPrefetch(const PngPrefetch&) = delete;
    PngPrefetch& operator=(const PngPrefetch&) = delete;

private:
    enum class State { Queued, Decoding, Done };
    friend struct PngPrefetchPool;
    /// Decodes into surface_ / error_ (outside the pool's lock).
    void decode();

    const std::string path_;
    const int width_, height_;
    State state_ = State::Queued;  ///< guarded by the pool's mutex
    SDL_Surface* surface_ = nullptr;
    std::string error_;
};

}  // namespace tw
