/*
 * Each wrapper is a single call to the host activity with no result read; the signature must match
 * the arguments, as "(I)V" does the exit dialog's single 0.
 */
#include "game/app/ad_sponsor.h"

#include "game/app/host_call.h"
#include "game/app/host_classes.h"

void AdSponsor::AppOpenMethod() { callHostVoid(kHostActivityClass, "AppOpenMethod", "()V"); }

void AdSponsor::showVideoSponsorAds() { callHostVoid(kHostActivityClass, "showVideoSponsorAdsMethod", "()V"); }

void AdSponsor::RateGame() { callHostVoid(kHostActivityClass, "Review_Popup", "()V"); }

void AdSponsor::showExitDialog() { callHostVoid(kHostActivityClass, "AlertDialougeBox", "(I)V", {0}); }
