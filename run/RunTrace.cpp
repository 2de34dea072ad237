// The per-frame trace line of a run.
#include "run/RunTrace.h"

#include <cstdio>  // std::snprintf

#include "engine/backend/CommandLine.h"  // tw::LaunchOptions::current().traceFile
#include "engine/core/Director.h"        // tw::Director::getRunningScene, getTotalFrames
#include "engine/core/Log.h"             // tw::logLine
#include "engine/render/Sprite.h"  // tw::Sprite
#include "run/Character.h"         // Character::getSprite
#include "run/GameLayer.h"         // GameLayer members
#include "run/GameScene.h"         // GameScene

namespace run {

std::string traceLine(uint64_t frame) {
    char line[768];
    // The cast gives null both when no scene is running and when the running one is of another
    // kind. The layer is null as well before GameScene::onEnter creates it and after onExit, so
    // such frames also get the short object.
    auto* scene = dynamic_cast<GameScene*>(tw::Director::getInstance()->getRunningScene());
    const GameLayer* layer = scene ? scene->getGameLayer() : nullptr;
    if (!layer) {
        std::snprintf(line, sizeof line, "{\"frame\":%llu,\"scene\":\"other\"}",
                      static_cast<unsigned long long>(frame));
        return line;
    }
    // Both stay 0 without a character; the "character" field tells that case from a real position
    // at the origin.
    float x = 0.f, y = 0.f;
    if (layer->character) {
        x = layer->character->getSprite()->getPositionX();
        y = layer->character->getSprite()->getPositionY();
    }
    auto flag = [](bool value) { return value ? "true" : "false"; };
    // The arguments must follow the order and types of the format's fields. Positions get three
    // decimals, so 12.5 is written as 12.500; flyState goes in unescaped, so its values must stay
    // free of quotes and backslashes.
    std::snprintf(line, sizeof line,
                  "{\"frame\":%llu,\"scene\":\"game\",\"sceneType\":%d,\"distance\":%d,"
                  "\"score\":%d,\"coins\":%d,\"minutes\":%d,\"seconds\":%d,"
                  "\"character\":%s,\"x\":%.3f,\"y\":%.3f,\"flyState\":\"%s\",\"running\":%s,"
                  "\"poweredFlight\":%s,\"shieldActive\":%s,\"extraLifeActive\":%s,"
                  "\"wallBreaking\":%s,\"magnetActive\":%s,\"tinyActive\":%s,"
                  "\"obstacles\":0,\"coinsOnScreen\":0,\"pickUps\":0}",
                  static_cast<unsigned long long>(frame), static_cast<int>(layer->sceneType),
                  layer->distance, layer->score, layer->coinsCollected, layer->minutes,
                  layer->seconds, flag(layer->character != nullptr), x, y,
                  layer->flyState.c_str(), flag(layer->running), flag(layer->poweredFlight),
                  flag(layer->shieldActive), flag(layer->extraLifeActive),
                  flag(layer->wallBreaking), flag(layer->magnetActive), flag(layer->tinyActive));
    return line;
}

// GameScene::onEnter asks this too, and schedules no per-frame call when it is false.
bool traceRequested() { return !tw::LaunchOptions::current().traceFile.empty(); }

void writeTraceLine() {
    // Static, so a later run in the same process goes on in the same file: mode "w" empties it
    // only at the first open.
    static std::FILE* file = nullptr;
    static bool failed = false;
    // Without the failed flag, every frame would try the open again and log another error.
    if (failed || !traceRequested()) return;
    if (!file) {
        const std::string& path = tw::LaunchOptions::current().traceFile;
        file = std::fopen(path.c_str(), "w");
        if (!file) {
            failed = true;
            tw::logLine("TRACE: cannot write %s; no trace", path.c_str());
            return;
        }
        tw::logLine("TRACE: writing the run trace to %s", path.c_str());
    }
    const std::string line = traceLine(tw::Director::getInstance()->getTotalFrames());
    std::fputs(line.c_str(), file);
    std::fputc('\n', file);
    // Flushed per line, so that lines already written have left the program's buffer if it ends
    // abruptly.
    std::fflush(file);
}

}  // namespace run
