/*
 * Runs the breath particle in an endless six-second cycle and ends it on request.
 */
#include "game/treatment/tools/smell_puffs.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"

using namespace engine;

void startSmellPuffs(ParticleSystem* smell) {
    // Two seconds off, two on, two off: puffs start at 2, 8 and 14 s, four seconds apart.
    smell->runAction(Repeat::create(
        Sequence::create(DelayTime::create(2.0f), CallFunc::create([smell] { smell->resetSystem(); }),
                         DelayTime::create(2.0f), CallFunc::create([smell] { smell->stopSystem(); }),
                         DelayTime::create(2.0f)),
        Repeat::kForever));
}

void endSmellPuffs(ParticleSystem* smell) {
    // The cycle stops first, or its next resetSystem would start the puffs again.
    smell->stopAllActions();
    smell->stopSystem();
}
