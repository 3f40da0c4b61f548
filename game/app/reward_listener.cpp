/*
 * Passes each host callback to the matching listener method, on the thread the callback arrives
 * on. The exported names follow JNI's naming scheme, so renaming one breaks the host's link to it.
 */
#include "game/app/reward_listener.h"

std::atomic<MarbleWingRewardListener*> marbleWingRewardListener{nullptr};

extern "C" {

void Java_com_sdk_marblewing_MarbleWingRewardedAdmob_MarbleWingOnRewardADLoaded(void*, void*) {
    // One load into a local makes the null test and the call use the same pointer.
    if (MarbleWingRewardListener* listener = marbleWingRewardListener.load()) listener->onRewardAdLoaded();
}

void Java_com_sdk_marblewing_MarbleWingRewardedAdmob_MarbleWingOnRewardAdFailedToLoad(void*, void*) {
    if (MarbleWingRewardListener* listener = marbleWingRewardListener.load()) listener->onRewardAdFailedToLoad();
}

void Java_com_sdk_marblewing_MarbleWingRewardedAdmob_MarbleWingOnUserEarnedReward(void*, void*) {
    if (MarbleWingRewardListener* listener = marbleWingRewardListener.load()) listener->onUserEarnedReward();
}

}  // extern "C"
