#pragma once
// Rewarded ads: the host reports through three exported callbacks, which
// forward to the registered listener. No screen registers one, so they have
// no visible effect. The callbacks may come on the host's own thread, hence
// the atomic pointer.
#include <atomic>

class MarbleWingRewardListener {
public:
    virtual ~MarbleWingRewardListener() = default;
    virtual void onRewardAdLoaded() = 0;
    virtual void onRewardAdFailedToLoad() = 0;
    virtual void onUserEarnedReward() = 0;
};

/// The registered reward listener; empty at start.
extern std::atomic<MarbleWingRewardListener*> marbleWingRewardListener;

// Called by the host's rewarded-ad class. The two parameters are the host
// environment and the calling object; the game uses neither.
extern "C" {
void Java_com_sdk_marblewing_MarbleWingRewardedAdmob_MarbleWingOnRewardADLoaded(void* env, void* self);
void Java_com_sdk_marblewing_MarbleWingRewardedAdmob_MarbleWingOnRewardAdFailedToLoad(void* env, void* self);
void Java_com_sdk_marblewing_MarbleWingRewardedAdmob_MarbleWingOnUserEarnedReward(void* env, void* self);
}
