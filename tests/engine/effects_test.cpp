// Particle systems and the skeletal-animation node: how long they live and when they report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particle_system.h"
#include "engine/skeleton_node.h"
#include "layout_fixture.h"
#include "support/director_helpers.h"
#include "support/log_capture.h"

using namespace engine;
using testsupport::advanceFrames;
using testsupport::LogCapture;

namespace {

// Both numbers come in as text and go into the XML unchanged, so a caller can pass "-1" as easily
// as "0.5". The lifespan variance is 0, which gives each particle exactly the life passed in. The
// tests below rely on that to name the very frame in which the last particle dies.
std::string particlePlist(const std::string& duration, const std::string& life) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>duration</key><real>" +
           duration +
           "</real>"
           "<key>maxParticles</key><integer>30</integer>"
           "<key>particleLifespan</key><real>" +
           life +
           "</real>"
           "<key>particleLifespanVariance</key><real>0</real>"
           "<key>speed</key><real>100</real><key>angle</key><real>90</real><key>angleVariance</key><real>0</"
           "real>"
           "<key>startParticleSize</key><real>10</real><key>finishParticleSize</key><real>-1</real>"
           "</dict></plist>";
}

class EffectsTest : public testsupport::ContentTest {};

TEST_F(EffectsTest, AnAutoRemovedBurstLeavesWhenItsLastParticleDies) {
    write("Plist/burst.plist", particlePlist("0.5", "0.3"));
    ParticleSystem* burst = ParticleSystemQuad::create("Plist/burst.plist");
    burst->setAutoRemoveOnFinish(true);
    scene()->addChild(burst);

    // Frames are counted at 60 a second: 29 / 60 = 0.483 s, one frame short of the 0.5 s duration.
    advanceFrames(29);  // 0.48 s: still emitting
    EXPECT_TRUE(burst->isActive());
    EXPECT_GT(burst->getParticleCount(), 0);
    advanceFrames(1);  // 0.5 s: emission ends, particles still fly
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    // 30 + 17 = 47 frames, or 0.783 s. A particle sent out just before emission ended has 0.3 s to
    // live and is still in the air, so the system has to stay.
    advanceFrames(17);  // 0.78 s
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    advanceFrames(1);  // 0.8 s = duration + life: the last particle is gone, and so is the system
    // The scene is asked rather than burst, because leaving the scene may have destroyed the
    // system and left the pointer dangling.
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(EffectsTest, WithoutAutoRemoveAFinishedSystemStays) {
    write("Plist/burst.plist", particlePlist("0.2", "0.1"));
    ParticleSystem* burst = ParticleSystem::create("Plist/burst.plist");
    scene()->addChild(burst);
    // Duration and life add up to 0.3 s, or 18 frames, so a full second leaves ample time for a
    // wrong removal to show.
    advanceFrames(60);
    EXPECT_TRUE(burst->isFinished());
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
}

TEST_F(EffectsTest, ASystemOfEndlessDurationKeepsEmitting) {
    write("Plist/fire.plist", particlePlist("-1", "0.5"));
    ParticleSystem* fire = ParticleSystem::create("Plist/fire.plist");
    // Auto-remove is on so that a system which wrongly came to an end would also be missing from
    // the scene in the last check.
    fire->setAutoRemoveOnFinish(true);
    scene()->addChild(fire);
    // 100 s is 200 lifetimes of 0.5 s. A count above 0 at that point can only come from particles
    // sent out again and again, not from a first batch.
    testsupport::advanceSeconds(100);
    EXPECT_TRUE(fire->isActive());
    EXPECT_EQ(fire->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_GT(fire->getParticleCount(), 0) << "renewed as they die";
    EXPECT_LE(fire->getParticleCount(), 30) << "never more than maxParticles";
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
}

TEST_F(EffectsTest, ParticlesMoveAlongTheirAngleAndRunsRepeat) {
    write("Plist/up.plist", particlePlist("1", "1"));
    // Each call builds a new system from the same file and takes it out of the scene before
    // returning, so the second run starts from the same state as the first. The heights are copied
    // out before the removal, while the system is sure to exist.
    const auto positions = [this] {
        ParticleSystem* up = ParticleSystem::create("Plist/up.plist");
        scene()->addChild(up);
        advanceFrames(30);
        std::vector<float> ys;
        for (const auto& p : up->getParticles()) {
            // An angle of 90 without variance is straight up, so x stays at 0 apart from the
            // rounding of the cosine.
            EXPECT_NEAR(p.position.x, 0.f, 1e-3);
            ys.push_back(p.position.y);
        }
        up->removeFromParent();
        return ys;
    };
    const std::vector<float> first = positions();
    // This has to stop the test on failure, since front() on an empty vector is undefined.
    ASSERT_FALSE(first.empty());
    // 30 particles a second: the first leaves in the 2nd frame and has flown 28 frames at 100 upwards.
    EXPECT_NEAR(first.front(), 28 * 100 / 60.f, 1e-3f);
    // At 60 frames and 30 particles a second one leaves every 2nd frame, so 30 frames give 15.
    // With a life of 1 s none of them has died after 0.5 s.
    EXPECT_EQ(first.size(), 15u);
    EXPECT_EQ(positions(), first) << "the system's own generator makes runs repeat";
}

TEST_F(EffectsTest, AMissingFileGivesAShortDefaultBurstAndOneLine) {
    // The capture is set up before create(), because the line is logged while the file is being
    // loaded.
    LogCapture log;
    ParticleSystem* missing = ParticleSystem::create("Plist/MX_Firework_1.plist");
    // Even a failed load must hand back a usable system, and the calls below go through this
    // pointer.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("Plist/MX_Firework_1.plist"), 1);
    missing->setAutoRemoveOnFinish(true);
    scene()->addChild(missing);
    testsupport::advanceSeconds(1.0);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(EffectsTest, AMalformedFileIsNamedOnceAndPlaysTheDefault) {
    // The text breaks off after a key, with neither a value nor closing tags.
    write("Plist/bad.plist", "<plist><dict><key>duration</key>");
    LogCapture log;
    ParticleSystem* bad = ParticleSystem::create("Plist/bad.plist");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("bad.plist"), 1);
    EXPECT_EQ(bad->getDuration(), ParticleSystem::kDefaultDuration);
}

// --- Skeleton ------------------------------------------------------------------------------------

TEST_F(EffectsTest, ASkeletonAnimationEndsAfterTheLengthItsFileGives) {
    write("spine/cloud.json",
          R"({ "animations": [ { "name": "drift", "duration": 0.5 }, { "name": "puff" } ] })");
    SkeletonNode* cloud = SkeletonNode::create("spine/cloud.json");
    scene()->addChild(cloud);
    std::vector<std::string> ended;
    // The call-back captures ended and cloud by reference, so both must live for as long as frames
    // are advanced.
    cloud->playAnimation("drift", false, [&](SkeletonNode* node, const std::string& name) {
        EXPECT_EQ(node, cloud);
        ended.push_back(name);
    });
    // 0.5 s is 30 frames, so the end is due in the next one and not before.
    advanceFrames(29);
    EXPECT_TRUE(ended.empty());
    advanceFrames(1);
    EXPECT_EQ(ended, std::vector<std::string>{"drift"});
    EXPECT_FALSE(cloud->isPlaying());
    // Another second passes to show that an animation played once does not report its end again.
    advanceFrames(60);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_FLOAT_EQ(cloud->getAnimationDuration("puff"), SkeletonNode::kDefaultDuration);
}

TEST_F(EffectsTest, ALoopingSkeletonAnimationReportsEveryLoop) {
    write("spine/cloud.json", R"({ "animations": [ { "name": "drift", "duration": 0.5 } ] })");
    SkeletonNode* cloud = SkeletonNode::create("spine/cloud.json");
    scene()->addChild(cloud);
    int loops = 0;
    cloud->playAnimation("drift", true, [&](SkeletonNode*, const std::string&) { ++loops; });
    // Loops end at frames 30, 60, 90 and 120. The fourth falls on the very last frame advanced, so
    // summed frame times must not drift past it.
    testsupport::advanceSeconds(2.0);
    EXPECT_EQ(loops, 4);
    EXPECT_TRUE(cloud->isPlaying());
}

TEST_F(EffectsTest, AMissingSkeletonFileUsesTheDefaultLength) {
    LogCapture log;
    SkeletonNode* cloud = SkeletonNode::create("spine/M3_Scene_4_FX_Cloud.json");
    EXPECT_EQ(log.count("spine/M3_Scene_4_FX_Cloud.json"), 1);
    scene()->addChild(cloud);
    int ends = 0;
    // No file was loaded, so this name is known nowhere, yet it plays for the default length and
    // still reports its end.
    cloud->playAnimation("animation", false, [&](SkeletonNode*, const std::string&) { ++ends; });
    testsupport::advanceSeconds(SkeletonNode::kDefaultDuration);
    EXPECT_EQ(ends, 1);
}

}  // namespace
