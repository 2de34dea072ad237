// ScreenLayer: sheets held while on the stage, modal confinement, open and close.
#include "engine/ui/ScreenLayer.h"

#include <map>  // sheet users

#include "engine/core/Ref.h"                  // RefPtr
#include "engine/core/TouchDispatcher.h"      // kModalTouchPriority
#include "engine/render/SpriteFrameCache.h"  // SpriteFrameCache

namespace tw {
namespace {

/// Screens on the stage per sheet name. Main thread only.
std::map<std::string, int>& sheetCounts() {
    static std::map<std::string, int> counts;
    return counts;
}

}  // namespace

bool ScreenLayer::initScreen(const Options& options) {
    setOverlayName(options.overlayName);
    sheets_ = options.sheets;
    privateSheets_ = options.privateSheets;
    // Loaded now, so that the subclass can build its pictures from them right after this call.
    holdSheets();
    setModal(options.modal);
    setRunsWhileDirectorPaused(options.runsWhileDirectorPaused);
    setBackKeyEnabled(true);
    if (options.modal) {
        // Claims what its own items leave, before anything below sees it.
        setTouchPriority(kModalTouchPriority);
        setTouchEnabled(true);
    }
    return true;
}

void ScreenLayer::open(Node* parent, int z) {
    if (!parent || getParent()) return;
    parent->addChild(this, z);
}

void ScreenLayer::close() {
    if (!getParent()) return;
    RefPtr<ScreenLayer> keep(this);
    removeFromParent(true);
    if (onClose_) {
        std::function<void()> onClose = std::move(onClose_);
        onClose_ = nullptr;
        onClose();
    }
}

bool ScreenLayer::onTouchBegan(const Touch&) { return isModal(); }

void ScreenLayer::onBackKey() {}

void ScreenLayer::holdSheets() {
    if (sheetsHeld_) return;
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    for (const std::string& sheet : sheets_) cache.addSpriteFramesWithFile(sheet + ".plist");
    for (const std::string& sheet : privateSheets_)
        if (sheetCounts()[sheet]++ == 0) cache.addSpriteFramesWithFile(sheet + ".plist");
    sheetsHeld_ = true;
}

void ScreenLayer::releaseSheets() {
    if (!sheetsHeld_) return;
    sheetsHeld_ = false;
    for (const std::string& sheet : privateSheets_) {
        int& users = sheetCounts()[sheet];
        if (--users > 0) continue;
        sheetCounts().erase(sheet);
        SpriteFrameCache::getInstance().removeSpriteFramesFromFile(sheet + ".plist");
    }
}

ScreenLayer::~ScreenLayer() { releaseSheets(); }  // made but never shown

void ScreenLayer::onEnter() {
    holdSheets();  // again after an earlier exit
    Layer::onEnter();
}

void ScreenLayer::onExit() {
    Layer::onExit();
    releaseSheets();
}

int ScreenLayer::sheetUsers(const std::string& sheet) {
    auto found = sheetCounts().find(sheet);
    return found == sheetCounts().end() ? 0 : found->second;
}

}  // namespace tw
