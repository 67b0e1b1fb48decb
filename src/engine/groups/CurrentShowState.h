#pragma once

#include "model/SyncProperty.h"

/** The show that the console has loaded ("CURRENTSHOW"). Message thread. */
struct CurrentShowState
{
    explicit CurrentShowState (SyncTree* tree);

    SyncProperty<juce::String> currentShowName;
    SyncProperty<int> currentShowIcon;
    SyncProperty<juce::String> currentShowUUID;

    JUCE_DECLARE_NON_COPYABLE (CurrentShowState)
};
