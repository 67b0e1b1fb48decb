#pragma once

#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorBoardConfig.h"

#include <juce_core/juce_core.h>

#include <memory>

class QuenlorInfo;

/** The video console's side of a slot record (kind 32): the console's property model (the
    one the console object placed in the slot works on), the connection facts its discovery
    reply brings, and the console's OSC link state and requests. The video console's pages
    bind to this group, never to the console object. */
struct VideoConsoleMirror
{
    VideoConsoleMirror();
    ~VideoConsoleMirror();

    /** The console's model, at the model's defaults until a console fills the slot and again
        once it has left (releaseConsole). Built when first asked for and kept for the
        record's life: it is large, and of the session's 32 slots most never hold a video
        console. */
    QuenlorInfo& getQuenlorInfo();

    /** The console's firmware version as text ("Device Firmware"). */
    Property<juce::String> firmwareVersionText;
    /** The console's network address as text. */
    Property<juce::String> ipAddress;
    Property<QuenlorTransportType> transportType { QuenlorTransportType (3) };
    Property<QuenlorBoardConfig::Model> boardModel { QuenlorBoardConfig::Model (3) };

    /** A page asks for the OSC connection to be opened, or closed. */
    sigslot::signal_st<> connectRequested;
    sigslot::signal_st<> disconnectRequested;
    /** The console object reports its OSC connection up, or down with its text. */
    sigslot::signal_st<> oscConnected;
    sigslot::signal_st<juce::String> oscDisconnected;
    /** Follows the console object's link flag. */
    Property<bool> oscLinkUp { false };

    VideoConsoleMirror (const VideoConsoleMirror&) = delete;
    VideoConsoleMirror& operator= (const VideoConsoleMirror&) = delete;

private:
    std::unique_ptr<QuenlorInfo> quenlorInfo;
};
