// The character classes and their decorations.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"  // tw::Sprite
#include "profile/Utility.h"       // Utility::setCharactorType
#include "run/Character.h"         // Character and the four classes
#include "run/GameLayer.h"         // GameLayer
#include "tests/run/RunFixture.h"  // RunTest

TEST_F(RunTest, EachTypeLoadsItsClassAndOnlyNormanHasNoEyes) {
    startRun();
    GameLayer* run = layer();
    step(1);
    for (int type = 0; type < 4; ++type) {
        Utility::setCharactorType(static_cast<CharacterType>(type));
        run->loadCharactor();
        Character* character = run->character;
        ASSERT_NE(nullptr, character);
        const bool classMatches[] = {dynamic_cast<NormanBlueCharacter*>(character) != nullptr,
                                     dynamic_cast<JohnyOrangeCharacter*>(character) != nullptr,
                                     dynamic_cast<BellaRedCharater*>(character) != nullptr,
                                     dynamic_cast<VinnyGreenCharacter*>(character) != nullptr};
        EXPECT_TRUE(classMatches[type]) << "type " << type;
        character->addEyesAnimation();
        EXPECT_EQ(type != 0, character->eyesSprite.get() != nullptr) << "type " << type;
        character->removeEyesAnimation();
        character->removeCharacterRocketFlame();  // never added: nothing happens
        EXPECT_EQ(nullptr, character->rocketFlameSprite.get());
        step(1);  // the previous character's bodies go at this tick
    }
    Utility::setCharactorType(kCharacterTypeNormanBlue);
}

TEST_F(RunTest, FlameAndPuffNeverDoubleUp) {
    startRun();
    step(1);  // the start flame is lit
    Character* character = layer()->character;
    tw::Sprite* sprite = character->getSprite();
    const size_t withFlame = sprite->getChildrenCount();
    character->removeCharacterFlameAnimation();  // twice, as the start flame's timer and a
    character->removeCharacterFlameAnimation();  // touch end may both do
    EXPECT_EQ(withFlame, sprite->getChildrenCount());
    EXPECT_EQ(nullptr, character->flameSprite.get());
    EXPECT_NE(nullptr, character->noFlameSprite.get());
    press();
    EXPECT_NE(nullptr, character->flameSprite.get());
    EXPECT_EQ(nullptr, character->noFlameSprite.get());
    EXPECT_EQ(withFlame, sprite->getChildrenCount());
}
