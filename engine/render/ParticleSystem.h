// ParticleSystem: a node that emits and draws particles as described by a particle plist (keys
// documented with ParticleSettings in engine/render/ParticleEmitter.h). Particles are launched
// from the node's position and then live in the parent's space, so a moving emitter leaves a
// trail. All particles share one texture and are drawn in one batch; the pool is allocated
// when the system is made (or setTotalParticles is called), never during a steady frame.
//
// Randomness: each system draws its own seed from a process-wide seed stream, so a run started
// with the same setRandomSeed() and the same sequence of systems looks the same.
#pragma once

#include <cstdint>  // uint64_t
#include <string>   // std::string

#include "engine/core/Node.h"               // Node
#include "engine/core/Ref.h"                // RefPtr
#include "engine/render/GeometryBuffer.h"   // GeometryBuffer
#include "engine/render/ParticleEmitter.h"  // ParticleEmitter, ParticleSettings

namespace tw {

class Texture;

class ParticleSystem : public Node {
public:
    /// A running system from the plist `plistFile` (resource name or absolute path). The file is
    /// parsed once per process and its settings reused (a grass burst at every scrape costs no
    /// parsing); it is read again when it changes on disk. Logs one "PARTICLE: loaded" line per
    /// read. A missing or malformed file still gives a system (logged by the
    /// plist reader): it emits nothing and counts as finished, so auto-removal still works.
    /// A missing texture draws plain coloured squares.
    static ParticleSystem* create(const std::string& plistFile);
    /// A running system from settings made in code (sanitized here).
    static ParticleSystem* createWithSettings(const ParticleSettings& settings, Texture* texture = nullptr);
    bool init(const ParticleSettings& settings, Texture* texture);
    /// A system from `plistFile` (as create()) kept for restarts: a pool's member, shown again
    /// and again by restartSystem() (the chips of every wall smash). It is made stopped, draws
    /// no seed and has no update registered until its first restart.
    static ParticleSystem* createForRestarts(const std::string& plistFile);
    /// Starts again exactly as a new system from the same settings would: a seed of its own
    /// drawn from the process-wide seed stream now, no particles, emission from time 0, and its
    /// update registered anew (after every registered call-back, as a new system's is). Add it
    /// to its parent first or right after, in the same frame.
    void restartSystem();

    /// Restarts the process-wide seed stream (the --seed option and tests call this).
    static void setRandomSeed(uint64_t seed);
    /// The seed stream's state, and setting it back (a replay starts where its run started).
    static uint64_t randomState();
    static void setRandomState(uint64_t state);

    /// Largest number of particles alive at once (0..ParticleSettings::kMaxParticles).
    void setTotalParticles(int count);
    int getTotalParticles() const { return emitter_.totalParticles(); }
    int getParticleCount() const { return emitter_.particleCount(); }

    /// When set, the system removes itself from its parent once it has stopped emitting and
    /// its last particle has died. Default false.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    /// Stops emitting; live particles finish their lives.
    void stopSystem() { emitter_.stop(); }
    /// Starts again with no particles.
    void resetSystem() { emitter_.reset(); }
    bool isActive() const { return emitter_.isActive(); }
    bool isFinished() const { return emitter_.isFinished(); }

    void setBlendAdditive(bool additive) { additive_ = additive; }
    bool isBlendAdditive() const { return additive_; }
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    const ParticleEmitter& emitter() const { return emitter_; }

    /// One frame of simulation (scheduled every frame while on the stage).
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

    /// Use create(); public only so that createAndInit can construct it.
    ParticleSystem() = default;

private:
    ParticleEmitter emitter_;
    RefPtr<Texture> texture_;
    bool additive_ = false;
    bool autoRemoveOnFinish_ = false;
    AffineTransform parentToWorld_;  ///< of the current visit (particles live in parent space)
    GeometryBuffer geometry_;
};

}  // namespace tw
