// PngPrefetch: the queue of pictures to decode and the worker threads that decode them.
#include "engine/render/PngPrefetch.h"

#include <SDL.h>  // SDL_CreateRGBSurfaceWithFormat, SDL_FreeSurface

#include <algorithm>           // std::find, std::min
#include <condition_variable>  // std::condition_variable
#include <deque>               // std::deque
#include <mutex>               // std::mutex, std::unique_lock
#include <system_error>        // std::system_error (no thread could be started)
#include <thread>              // std::thread

#include "engine/render/PngFile.h"  // decodePng

namespace tw {

/// The jobs not taken by a worker yet, and the workers. Never destroyed: idle workers wait on
/// it until the process ends.
struct PngPrefetchPool {
    std::mutex mutex;
    std::condition_variable queued;   ///< a job was queued
    std::condition_variable decoded;  ///< a job is done
    std::deque<std::shared_ptr<PngPrefetch>> jobs;
    int workers = 0, idle = 0;

    static PngPrefetchPool& instance() {
        static PngPrefetchPool* pool = new PngPrefetchPool();
        return *pool;
    }

    static int workerLimit() {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        return std::max(1, std::min(PngPrefetch::kMaxWorkers, cores - 1));
    }

    void work() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            ++idle;
            queued.wait(lock, [this] { return !jobs.empty(); });
            --idle;
            std::shared_ptr<PngPrefetch> job = std::move(jobs.front());
            jobs.pop_front();
            // The worker holds the only reference: the texture that wanted it is gone.
            if (job.use_count() == 1) continue;
            job->state_ = PngPrefetch::State::Decoding;
            lock.unlock();
            job->decode();
            lock.lock();
            job->state_ = PngPrefetch::State::Done;
            decoded.notify_all();
        }
    }

    /// False when no worker runs and none can be started.
    bool ensureWorker() {
        if (idle >= static_cast<int>(jobs.size()) || workers >= workerLimit()) return workers > 0;
        try {
            std::thread([this] { work(); }).detach();
            ++workers;
        } catch (const std::system_error&) {
        }
        return workers > 0;
    }
};

std::shared_ptr<PngPrefetch> PngPrefetch::start(const std::string& path, int width, int height) {
#ifdef __EMSCRIPTEN__
    (void)path, (void)width, (void)height;
    return nullptr;  // no threads in the browser build
#else
    auto job = std::make_shared<PngPrefetch>(path, width, height);
    PngPrefetchPool& pool = PngPrefetchPool::instance();
    std::lock_guard<std::mutex> lock(pool.mutex);
    pool.jobs.push_back(job);
    if (!pool.ensureWorker()) {
        pool.jobs.pop_back();
        return nullptr;
    }
    pool.queued.notify_one();
    return job;
#endif
}

SDL_Surface* PngPrefetch::take(std::string& error) {
    PngPrefetchPool& pool = PngPrefetchPool::instance();
    std::unique_lock<std::mutex> lock(pool.mutex);
    if (state_ == State::Queued) {
        // No worker has it yet: decoding it here is sooner than waiting behind the others.
        auto queued = std::find_if(pool.jobs.begin(), pool.jobs.end(),
                                   [this](const std::shared_ptr<PngPrefetch>& job) { return job.get() == this; });
        if (queued != pool.jobs.end()) pool.jobs.erase(queued);
        state_ = State::Decoding;
        lock.unlock();
        decode();
        lock.lock();
        state_ = State::Done;
    }
    pool.decoded.wait(lock, [this] { return state_ == State::Done; });
    SDL_Surface* surface = surface_;
    surface_ = nullptr;
    error = error_;
    return surface;
}

PngPrefetch::~PngPrefetch() {
    if (surface_) SDL_FreeSurface(surface_);
}

void PngPrefetch::decode() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error_ = SDL_GetError();
        return;
    }
    if (!decodePng(path_, width_, height_, static_cast<uint8_t*>(surface->pixels), surface->pitch, error_)) {
        SDL_FreeSurface(surface);
        return;
    }
    surface_ = surface;
}

}  // namespace tw
