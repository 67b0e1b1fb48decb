#pragma once

#include "core/RecordMembers.h"
#include "model/ConsoleStateRecords.h"
#include "model/ConsoleTypes.h"
#include "model/WirelessTypes.h"

#include <array>
#include <tuple>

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

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.attached, s.treeReady, s.transferMode, s.padsFolder, s.outputMultiMode, s.usbHostOnUsb2);
    }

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

    template <typename Self>
    static auto membersOf (Self& s) { return std::tie (s.channels, s.hostedChannel, s.processing, s.extraProcessing, s.eqModes); }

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

    /** The streamer's own values, then its mixer in the main console mirror's order. */
    template <typename Self>
    static auto systemMembersOf (Self& s)
    {
        return std::tie (s.presenterMode, s.presenterSoftware, s.emergencyMute, s.wirelessMicrophone, s.gainAssistMode, s.transmitterPad);
    }

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tuple_cat (systemMembersOf (s), std::tie (s.buses, s.channels, s.hostedChannel, s.processing, s.extraProcessing, s.eqModes));
    }

    StreamerMixerMirror (const StreamerMixerMirror&) = delete;
    StreamerMixerMirror& operator= (const StreamerMixerMirror&) = delete;
};

static_assert (RecordMembers::listsEveryMember<ConsoleState>());
static_assert (RecordMembers::listsEveryMember<ConsoleMixerMirror>());
static_assert (RecordMembers::listsEveryMember<StreamerMixerMirror>());
