// UserData: the record attached to every physics body of a run. It names what the body is (kind
// and group kind), points to the sprite the body follows, and carries the flags through which the
// run removes bodies (readyForDeletion) and handles each contact once (collision).
#pragma once

#include <string>  // std::string

#include "engine/core/Ref.h"  // tw::Ref, tw::RefPtr

namespace tw {
class Sprite;
}

/// Reference-counted; one reference is held by the body it is attached to (released when the
/// body is destroyed), further ones by the entity that created it.
class UserData : public tw::Ref {
public:
    /// A record with kinds 0, tags 0, all flags false and no sprite.
    static UserData* create();
    /// A record whose sprite is made from the named sprite frame. A missing frame logs one line
    /// and gives an empty sprite, so the body still has something to follow.
    static UserData* createWithFrameName(const std::string& frame);

    UserData() = default;
    ~UserData() override;

    /// Clears magnetApplied and makes `sprite` from the sprite frame (retained).
    void initWithFrameName(const std::string& frame);
    /// Back to a new record's state (kinds and tags 0, flags false), following `newSprite`:
    /// a record built again for a new wall (run::WallPool).
    void reset(tw::Sprite* newSprite);
    /// A new autoreleased sprite from an image file; not stored in the record.
    static tw::Sprite* initWithFileName(const std::string& file);

    int getUserDataType() const { return userDataType; }
    void setUserDataType(int kind) { userDataType = kind; }
    int getVirtualUserDataType() const { return virtualUserDataType; }
    void setVirtualUserDataType(int groupKind) { virtualUserDataType = groupKind; }
    virtual int getTag() const { return tag; }
    void setTag(int value) { tag = value; }
    int getParentTag() const { return parentTag; }
    void setParentTag(int value) { parentTag = value; }
    bool getReadyForDeletion() const { return readyForDeletion; }
    void setReadyForDeletion(bool ready) { readyForDeletion = ready; }
    bool getCollision() const { return collision; }
    void setCollision(bool handled) { collision = handled; }
    tw::Sprite* getSprite() const { return sprite.get(); }
    /// Retains the new sprite and releases the old one; null drops it.
    void setSprite(tw::Sprite* newSprite);

    int userDataType = 0;         ///< kind (cave piece, character, coin, ...)
    int virtualUserDataType = 0;  ///< group kind; 0 when not set
    int tag = 0;
    int parentTag = 0;
    bool readyForDeletion = false;
    bool magnetApplied = false;
    tw::RefPtr<tw::Sprite> sprite;
    bool collision = false;
};
