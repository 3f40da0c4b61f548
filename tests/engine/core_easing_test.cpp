// Easing curves: both ends fixed, and sample values of the standard curves
// (power curves with a rate; the "back" curves with overshoot 1.70158).
#include <cmath>
#include <string>
#include <vector>

#include "core_support.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/easing.h"
#include "engine/actions/interval_actions.h"

using namespace engine;
using easing::Curve;

namespace {

struct CurveCase {
    std::string name;
    Curve curve;
    float rate;
    std::vector<std::pair<float, double>> samples;  // t -> f(t)
};

const std::vector<CurveCase>& curveTable() {
    static const std::vector<CurveCase> table = {
        {"linear", Curve::Linear, 2, {{0.25f, 0.25}, {0.5f, 0.5}, {0.75f, 0.75}}},
        {"ease-in rate 2", Curve::In, 2, {{0.25f, 0.0625}, {0.5f, 0.25}, {0.75f, 0.5625}}},
        {"ease-in rate 3", Curve::In, 3, {{0.5f, 0.125}, {0.25f, 0.015625}}},
        {"ease-out rate 2", Curve::Out, 2, {{0.25f, 0.5}, {0.5f, 0.70710678}, {0.81f, 0.9}}},
        {"ease-out rate 0.5 (the game's pop)", Curve::Out, 0.5f, {{0.5f, 0.25}, {0.25f, 0.0625}}},
        {"ease-in-out rate 2", Curve::InOut, 2, {{0.25f, 0.125}, {0.5f, 0.5}, {0.75f, 0.875}}},
        {"ease-in-out rate 3", Curve::InOut, 3, {{0.25f, 0.0625}, {0.75f, 0.9375}}},
        // t^2 ((s + 1) t - s), s = 1.70158
        {"back-in", Curve::BackIn, 2, {{0.25f, -0.0641365625}, {0.5f, -0.0876975}, {0.75f, 0.1825903125}}},
        // u^2 ((s + 1) u + s) + 1, u = t - 1
        {"back-out", Curve::BackOut, 2, {{0.25f, 0.8174096875}, {0.5f, 1.0876975}, {0.75f, 1.0641365625}}},
        // with s' = 1.525 s, each half a scaled back curve
        {"back-in-out", Curve::BackInOut, 2,
         {{0.25f, -0.0996818438}, {0.5f, 0.5}, {0.75f, 1.0996818438}, {0.1f, -0.0375185520}}},
    };
    return table;
}

TEST(EasingCurves, EndsAreFixed) {
    for (const auto& c : curveTable()) {
        EXPECT_FLOAT_EQ(easing::apply(c.curve, 0.0f, c.rate), 0.0f) << c.name;
        EXPECT_FLOAT_EQ(easing::apply(c.curve, 1.0f, c.rate), 1.0f) << c.name;
    }
    for (Curve curve : {Curve::SineIn, Curve::SineOut, Curve::SineInOut}) {
        EXPECT_FLOAT_EQ(easing::apply(curve, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(easing::apply(curve, 1.0f), 1.0f);
    }
}

TEST(EasingCurves, SampleValues) {
    for (const auto& c : curveTable())
        for (auto [t, expected] : c.samples)
            EXPECT_NEAR(easing::apply(c.curve, t, c.rate), expected, 2e-6) << c.name << " at " << t;
}

TEST(EasingCurves, BackCurvesOvershoot) {
    float lowest = 1, highest = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        lowest = std::min(lowest, easing::apply(Curve::BackIn, t));
        highest = std::max(highest, easing::apply(Curve::BackOut, t));
    }
    // The standard overshoot of about 10 %.
    EXPECT_NEAR(lowest, -0.1004, 1e-3);
    EXPECT_NEAR(highest, 1.1004, 1e-3);
}

class EasedActions : public core_test::EngineTest {};

// An easing wraps its action's time; an eased spawn or sequence hands the eased
// time on to its parts, also beyond 0..1 and back again, so each follows the
// curve as its single move would (108.77 at 0.5 s is the back-out's
// overshoot, 106.41 at 0.75 s its way back). A spawn's shorter part ends at
// its end and stays there.
TEST_F(EasedActions, EaseWrapsTheInnerActionsTime) {
    struct Row {
        std::string name;
        std::function<std::unique_ptr<Action>()> make;
        std::vector<std::pair<int, float>> xAtFrame;  // frame of 1/4 s -> x
        float endScale = 1;
    };
    auto halves = [] { return Sequence::create(MoveBy::create(0.5f, {50, 0}), MoveBy::create(0.5f, {50, 0})); };
    const std::vector<Row> rows = {
        {"ease-in 2 of move-by 100", [] { return EaseIn(MoveBy::create(1, {100, 0}), 2); },
         {{1, 6.25f}, {2, 25}, {3, 56.25f}, {4, 100}}},
        {"ease-out 2 of move-to 100", [] { return EaseOut(MoveTo::create(1, {100, 0}), 2); },
         {{1, 50}, {4, 100}}},
        {"ease-in-out 2 of move-by 100", [] { return EaseInOut(MoveBy::create(1, {100, 0}), 2); },
         {{1, 12.5f}, {2, 50}, {3, 87.5f}, {4, 100}}},
        {"ease-back-in of move-by 100", [] { return EaseBackIn(MoveBy::create(1, {100, 0})); },
         {{2, -8.76975f}, {4, 100}}},
        {"ease-back-out of move-by 100", [] { return EaseBackOut(MoveBy::create(1, {100, 0})); },
         {{2, 108.76975f}, {4, 100}}},
        {"ease-back-in-out of move-by 100", [] { return EaseBackInOut(MoveBy::create(1, {100, 0})); },
         {{1, -9.96818f}, {3, 109.96818f}, {4, 100}}},
        {"ease-back-out of a spawn",
         [] { return EaseBackOut(Spawn::create(MoveBy::create(1, {100, 0}), ScaleTo::create(0.5f, 2))); },
         {{1, 81.74097f}, {2, 108.76975f}, {3, 106.41366f}, {4, 100}}, 2},
        {"ease-back-in of a spawn",
         [] { return EaseBackIn(Spawn::create(MoveBy::create(1, {100, 0}), ScaleTo::create(1, 2))); },
         {{2, -8.76975f}, {4, 100}}, 2},
        {"ease-back-out of a sequence", [halves] { return EaseBackOut(halves()); },
         {{1, 81.74097f}, {2, 108.76975f}, {3, 106.41366f}, {4, 100}}},
        {"ease-back-in of a sequence", [halves] { return EaseBackIn(halves()); }, {{2, -8.76975f}, {4, 100}}},
    };
    for (const Row& r : rows) {
        engine::Engine::reset();
        stage().setAnimationInterval(0.25f);
        Scene* scene = startScene();
        Node* node = addNode(scene);
        node->runAction(r.make());
        int frame = 0;
        for (auto [f, x] : r.xAtFrame) {
            while (frame < f) {
                stage().mainLoop();
                ++frame;
            }
            EXPECT_NEAR(node->getPositionX(), x, 1e-3) << r.name << " at frame " << f;
        }
        EXPECT_FLOAT_EQ(node->getScale(), r.endScale) << r.name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << r.name;
    }
}

TEST_F(EasedActions, EaseOfScaleAndReverse) {
    stage().setAnimationInterval(0.25f);
    Scene* scene = startScene();
    Node* node = addNode(scene);
    node->runAction(EaseOut(ScaleTo::create(1, 3), 0.5f));  // pow(t, 2)
    frames(2);
    EXPECT_NEAR(node->getScale(), 1.5f, 1e-5);
    frames(2);
    EXPECT_FLOAT_EQ(node->getScale(), 3.0f);
    // The reverse of ease-in is ease-out of the reversed action.
    auto eased = EaseIn(MoveBy::create(1, {100, 0}), 2);
    auto back = eased->reverse();
    node->setPosition(0, 0);
    node->runAction(std::move(back));
    frames(1);
    EXPECT_NEAR(node->getPositionX(), -50, 1e-3);  // ease-out 2 at 0.25 is 0.5
}

}  // namespace
