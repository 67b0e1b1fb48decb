#pragma once

#include "devices/videoconsole/discovery/NetworkAdapters.h"

/** Where the video console discovery reads the computer's interfaces from, and whether it
    watches at all; tests replace either. Kept apart from the discovery, so that what holds
    these options (the engine's start-up options) includes nothing of the discovery itself. */
struct QuenlorDiscoveryOptions
{
    NetworkAdapters::Source interfaces = NetworkAdapters::listSystemInterfaces;
    juce::File sysfsRoot = NetworkAdapters::defaultSysfsRoot();
    /** False: the thread never starts, so nothing is sent or heard; tests then play the
        cycles themselves through applyReplies and applyLiveHosts. */
    bool watch = true;
};
