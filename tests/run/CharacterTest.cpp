// The character classes and their decorations.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"  // tw::Sprite
#include "profile/Utility.h"       // Utility::setCharactorType
#include "run/objects/Character.h"         // Character and the four classes
#include "run/loop/GameLayer.h"         // GameLayer
#include "tests/run/RunFixture.h"  // RunTest

TEST_F(RunTest, EachTypeLoadsItsClassAndOnlyNormanHasNoEyes) {
    startRun();
    RunProbe run = probe();
    step(1);
    for (int type = 0; type < 4; ++type) {
        Utility::setCharactorType(static_cast<CharacterType>(type));
        run.layer()->loadCharactor();
        Character* character = run.character();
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

// The flame and the puff are made once and then shown by turns: never both, never twice, and
// each restarts its animation from its first frame when it is shown again.
TEST_F(RunTest, FlameAndPuffNeverDoubleUp) {
    startRun();
    step(1);  // the start flame is lit
    Character* character = probe().character();
    tw::Sprite* sprite = character->getSprite();
    character->removeCharacterFlameAnimation();  // twice, as the start flame's timer and a
    character->removeCharacterFlameAnimation();  // touch end may both do
    const size_t children = sprite->getChildrenCount();
    ASSERT_NE(nullptr, character->flameSprite.get());
    ASSERT_NE(nullptr, character->noFlameSprite.get());
    tw::Sprite* flame = character->flameSprite.get();
    tw::Sprite* puff = character->noFlameSprite.get();
    EXPECT_FALSE(flame->isVisible());
    EXPECT_TRUE(puff->isVisible());
    EXPECT_EQ(0, flame->getNumberOfRunningActions()) << "a hidden flame does not animate";
    press();
    step(1);
    tw::SpriteFrame* firstFlameFrame = flame->getSpriteFrame();
    step(3);
    EXPECT_NE(firstFlameFrame, flame->getSpriteFrame()) << "the flame animates while lit";
    release();
    press();
    step(1);
    EXPECT_EQ(firstFlameFrame, flame->getSpriteFrame()) << "a new press starts the flame from its first frame";
    EXPECT_TRUE(flame->isVisible());
    EXPECT_FALSE(puff->isVisible());
    EXPECT_EQ(flame, character->flameSprite.get()) << "the same flame, not a new one";
    EXPECT_EQ(puff, character->noFlameSprite.get());
    EXPECT_EQ(children, sprite->getChildrenCount());
}

// During a death and the continue offer the run is paused, so the dropped character's sprite
// stays on the layer with its actions running; its start-flame timer must not call back into
// the character that is gone (it used to, ten seconds after the character was made).
TEST_F(RunTest, DroppedCharacterLeavesNoStartFlameTimerOnItsSprite) {
    startRun();
    step(2);
    RunProbe run = probe();
    tw::RefPtr<tw::Sprite> sprite(run.characterSprite());
    const size_t actionsWhileAlive = sprite->getNumberOfRunningActions();
    run.layer()->pauseAllTargets();
    run.layer()->unloadCharacter();
    EXPECT_EQ(actionsWhileAlive - 1, sprite->getNumberOfRunningActions())
        << "only the start-flame timer goes; the frame animation keeps running";
    const size_t children = sprite->getChildrenCount();
    step(11 * 60);
    EXPECT_EQ(children, sprite->getChildrenCount()) << "no flame or puff was added or removed";
}
