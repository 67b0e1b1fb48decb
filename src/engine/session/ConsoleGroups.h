#pragma once

#include "model/ConsoleStateRecords.h"
#include "model/ConsoleTypes.h"
#include "model/WirelessTypes.h"

#include <array>

/** The state all three console kinds share, mirrored both ways with the console model's own
    values of the same names. */
struct ConsoleState
{
    ConsoleState() = default;

    /** The console is the device selected in the application. */
    Property<bool> attached { false };
    /** The console's whole tree has arrived; its connection test reads the model's own flag. */
    Property<bool> treeReady { false };
    Property<TransferModeType> transferMode { transferModeNone };
    /** The folder on this computer under which the console's pad sounds are reached. */
    Property<juce::String> padsFolder;
    Property<OutputMultiModeType> outputMultiMode { outputMultiOff };
    Property<int> usbHostOnUsb2 { 0 };

    ConsoleState (const ConsoleState&) = delete;
    ConsoleState& operator= (const ConsoleState&) = delete;
};

/** The mixer of the main and compact consoles, shaped as the VelmaroTarsen2 model's records
    so that the two pair position by position. */
struct ConsoleMixerMirror
{
    static constexpr int numChannels = 19;
    static constexpr int numProcessing = 9;

    ConsoleMixerMirror() = default;

    std::array<SourceState, numChannels> channels;
    /** The console's USB-hosted input; its usbHostOnUsb2 is the hosted product's code, 65535
        for none. */
    SourceState hostedChannel;
    std::array<ChannelState, numProcessing> processing;
    ChannelState extraProcessing;
    GuiState eqModes;

    ConsoleMixerMirror (const ConsoleMixerMirror&) = delete;
    ConsoleMixerMirror& operator= (const ConsoleMixerMirror&) = delete;
};

/** The mixer and system values of the streamer console, shaped as the Plektra model's. */
struct StreamerMixerMirror
{
    static constexpr int numSlots = 7;

    StreamerMixerMirror() = default;

    Property<bool> presenterMode { false };
    Property<VlSyncTypes::MiscSystem::PresenterSoftwareType> presenterSoftware { VlSyncTypes::MiscSystem::PresenterSoftwareType {} };
    Property<bool> emergencyMute { false };
    Property<WirelessMicrophoneType> wirelessMicrophone { wirelessMicrophoneNone };
    Property<WirelessDeviceTypes::GainAssistMode> gainAssistMode { WirelessDeviceTypes::gainAssistManualFirst };
    Property<bool> transmitterPad { false };

    std::array<AuxiliaryState, numSlots> buses;
    std::array<SourceState, numSlots> channels;
    SourceState hostedChannel;
    std::array<ChannelState, numSlots> processing;
    ChannelState extraProcessing;
    GuiState eqModes;

    StreamerMixerMirror (const StreamerMixerMirror&) = delete;
    StreamerMixerMirror& operator= (const StreamerMixerMirror&) = delete;
};
