// UserData: the physics record of a run's bodies.
#include "run/objects/UserData.h"

#include "engine/render/Sprite.h"  // tw::Sprite
#include "run/objects/RunSprites.h"        // run::spriteWithFrame, run::spriteWithFile

UserData* UserData::create() {
    UserData* record = new UserData();
    // The caller must take its own reference, or the record goes when the autorelease pool drains.
    record->autorelease();
    return record;
}

UserData* UserData::createWithFrameName(const std::string& frame) {
    UserData* record = create();
    record->initWithFrameName(frame);
    return record;
}

// Defined here, where tw::Sprite is complete; the header only forward-declares it.
UserData::~UserData() = default;

void UserData::initWithFrameName(const std::string& frame) {
    // Kinds, tags and the other flags keep their values; reset() clears those too.
    magnetApplied = false;
    setSprite(run::spriteWithFrame(frame));
}

tw::Sprite* UserData::initWithFileName(const std::string& file) { return run::spriteWithFile(file); }

void UserData::reset(tw::Sprite* newSprite) {
    // WallPool::take reuses records, so a field missed here would carry the last wall's value into
    // the next.
    userDataType = 0;
    virtualUserDataType = 0;
    tag = 0;
    parentTag = 0;
    readyForDeletion = false;
    magnetApplied = false;
    collision = false;
    setSprite(newSprite);
}

void UserData::setSprite(tw::Sprite* newSprite) { sprite.reset(newSprite); }
