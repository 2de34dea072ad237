// The frame trace: scene, overlays, touchables and the nodes' own fields, one line per frame.
#include "engine/backend/FrameTrace.h"

#include <algorithm>  // std::max, std::min
#include <cerrno>   // errno
#include <cstdio>   // std::FILE, std::snprintf
#include <cstring>  // std::strerror

#include <unistd.h>  // close

#include "engine/audio/AudioEngine.h"  // allocatedChannels, effectsPlaying
#include "engine/core/Director.h"     // running scene, frame number, end-of-frame hook
#include "engine/core/Log.h"          // logLine, Log::noteOutputFailure
#include "engine/core/OutputFile.h"   // openOutputFile
#include "engine/core/Scene.h"        // Scene::getSceneName
#include "engine/render/Label.h"      // Label::getString
#include "engine/render/Sprite.h"     // Sprite::getSpriteFrame
#include "engine/render/SpriteFrame.h"  // SpriteFrame::getName
#include "engine/render/Texture.h"    // Texture::path
#include "engine/ui/Menu.h"           // Menu::isEnabled
#include "engine/ui/MenuItem.h"       // MenuItem
#include "engine/ui/ScrollView.h"     // ScrollView::viewRectInWorld

namespace tw {
namespace {

struct TraceFile {
    std::FILE* file = nullptr;
    int hook = 0;
    std::string lastTouchables;
    bool firstFrame = true;
    bool writeFailed = false;
};

TraceFile& trace() {
    static TraceFile state;
    return state;
}

void appendEscaped(std::string& out, const std::string& text) { FrameTrace::appendJsonString(out, text); }

/// What a touchable item shows: the first visible picture or text inside it.
std::string pictureName(const Node* node) {
    if (!node->isVisible()) return "";
    if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        if (const SpriteFrame* frame = sprite->getSpriteFrame()) {
            if (!frame->getName().empty()) return frame->getName();
            if (const Texture* texture = sprite->getTexture()) {
                const std::string& path = texture->path();
                const size_t slash = path.find_last_of('/');
                return slash == std::string::npos ? path : path.substr(slash + 1);
            }
        }
    }
    if (const auto* label = dynamic_cast<const Label*>(node)) return label->getString();
    for (const Node* child : node->getChildren()) {
        std::string name = pictureName(child);
        if (!name.empty()) return name;
    }
    return "";
}

/// The part of `a` inside `b`; empty (zero size) when they do not overlap.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

/// Appends the touchable items under `node` in drawing order. `menuEnabled`: every menu
/// between the scene and here is enabled. `clip`: the world rectangle that the enclosing
/// scroll views leave reachable (null: no scroll view); an item scrolled out of it is not
/// touchable, and one partly in it is given by its reachable part.
void collectTouchables(const Node* node, bool menuEnabled, const Rect* clip, std::string& out) {
    if (!node->isVisible()) return;
    if (const auto* menu = dynamic_cast<const Menu*>(node)) menuEnabled = menuEnabled && menu->isEnabled();
    Rect scrollClip;
    if (const auto* scroll = dynamic_cast<const ScrollView*>(node)) {
        const Node* parent = scroll->getParent();
        scrollClip = scroll->viewRectInWorld(parent ? parent->nodeToWorldTransform() : AffineTransform());
        if (clip) scrollClip = intersection(scrollClip, *clip);
        clip = &scrollClip;
    }
    if (const auto* item = dynamic_cast<const MenuItem*>(node)) {
        if (!menuEnabled || !item->isEnabled()) return;
        Director* director = Director::getInstance();
        const Size design = director->getWinSize();
        const Size frame = director->getFrameSize();
        const Rect local(0.f, 0.f, item->getContentSize().width, item->getContentSize().height);
        Rect world = item->nodeToWorldTransform().applyToRect(local);
        if (clip) {
            world = intersection(world, *clip);
            if (world.size.width <= 0.f || world.size.height <= 0.f) return;
        }
        // Design (y up) -> window pixels (y down) -> window fractions (y up).
        const AffineTransform toFrame = director->designToFrameTransform();
        const Rect pixels = toFrame.applyToRect(world);
        const float fw = frame.width > 0 ? frame.width : design.width;
        const float fh = frame.height > 0 ? frame.height : design.height;
        char rect[160];
        std::snprintf(rect, sizeof rect, ",\"rect\":[%.4f,%.4f,%.4f,%.4f]}", pixels.minX() / fw,
                      1.f - pixels.maxY() / fh, pixels.size.width / fw, pixels.size.height / fh);
        if (out.size() > 1) out += ',';
        out += "{\"name\":";
        appendEscaped(out, pictureName(item));
        out += rect;
        return;  // an item's pictures are not items of their own
    }
    for (const Node* child : node->getChildren()) collectTouchables(child, menuEnabled, clip, out);
}

void collectOverlays(const Node* node, std::string& out) {
    if (!node->isVisible()) return;
    if (!node->getOverlayName().empty()) {
        if (out.size() > 1) out += ',';
        appendEscaped(out, node->getOverlayName());
    }
    for (const Node* child : node->getChildren()) collectOverlays(child, out);
}

void collectFields(const Node* node, std::string& out) {
    if (!node->isVisible()) return;
    node->appendTraceFields(out);
    for (const Node* child : node->getChildren()) collectFields(child, out);
}

void writeCurrentFrame() {
    TraceFile& state = trace();
    if (!state.file) return;
    const std::string touchables = FrameTrace::touchables();
    const bool changed = state.firstFrame || touchables != state.lastTouchables;
    state.firstFrame = false;
    if (changed) state.lastTouchables = touchables;
    const std::string text = FrameTrace::line(Director::getInstance()->getTotalFrames(), changed);
    if ((std::fputs(text.c_str(), state.file) < 0 || std::fputc('\n', state.file) == EOF ||
         std::fflush(state.file) != 0) && !state.writeFailed) {
        state.writeFailed = true;
        Log::noteOutputFailure();  // a trace that was asked for and lost fails the run
        logLine("TRACE: cannot write the trace file (%s)", std::strerror(errno));
    }
}

}  // namespace

void FrameTrace::appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += char(c);
        }
    }
    out += '"';
}

std::string FrameTrace::touchables() {
    std::string out = "[";
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene) {
        const Node* modal = Node::topModalNode(scene);
        collectTouchables(modal ? modal : scene, true, nullptr, out);
    }
    out += ']';
    return out;
}

std::string FrameTrace::line(uint64_t frame, bool withTouchables) {
    Scene* scene = Director::getInstance()->getRunningScene();
    std::string out = "{\"frame\":" + std::to_string(frame) + ",\"scene\":";
    appendEscaped(out, scene ? scene->getSceneName() : std::string());
    out += ",\"overlays\":";
    std::string overlays = "[";
    if (scene) collectOverlays(scene, overlays);
    out += overlays + "]";
    if (withTouchables) out += ",\"touchables\":" + touchables();
    const AudioEngine& audio = AudioEngine::getInstance();
    out += ",\"audioChannels\":" + std::to_string(audio.allocatedChannels()) +
           ",\"effectsPlaying\":" + std::to_string(audio.effectsPlaying());
    if (scene) collectFields(scene, out);
    out += '}';
    return out;
}

bool FrameTrace::start(const std::string& path) {
    stop();
    TraceFile& state = trace();
    std::string why;
    // A terminal too, as for the log: the browser build writes the trace to its console
    // through /dev/stdout.
    OutputOptions options;
    options.allowTerminal = true;
    const int fd = openOutputFile(path, options, &why);
    state.file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!state.file) {
        if (fd >= 0) ::close(fd);
        logLine("TRACE: cannot write %s (%s); no trace", path.c_str(), fd >= 0 ? std::strerror(errno) : why.c_str());
        return false;
    }
    state.firstFrame = true;
    state.writeFailed = false;
    state.lastTouchables.clear();
    state.hook = Director::getInstance()->addEndOfFrameHook(writeCurrentFrame);
    logInfo("TRACE: writing the frame trace to %s", path.c_str());
    return true;
}

void FrameTrace::stop() {
    TraceFile& state = trace();
    if (!state.file) return;
    Director::getInstance()->removeEndOfFrameHook(state.hook);
    std::fclose(state.file);
    state.file = nullptr;
}

bool FrameTrace::isOn() { return trace().file != nullptr; }

}  // namespace tw
