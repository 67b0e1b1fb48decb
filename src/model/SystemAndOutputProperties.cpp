#include "model/SystemAndOutputProperties.h"

#include "model/ConsoleIds.h"

namespace
{
    const SyncTreePath& systemPath()
    {
        static const SyncTreePath path { ConsoleIds::SYSTEM };
        return path;
    }

    const SyncTreePath& outputPath()
    {
        static const SyncTreePath path { ConsoleIds::OUTPUT };
        return path;
    }
}

SystemSettingsProperties::SystemSettingsProperties (SyncTree* source)
    : transferMode (source, systemPath(), ConsoleIds::transferModeType, transferModeNone),
      disableAllPhysicalButtons (source, systemPath(), ConsoleIds::disableAllPhysicalButtons, false),
      usb1Connected (source, systemPath(), ConsoleIds::usb1Connected, false),
      recButtonSetting (source, systemPath(), ConsoleIds::systemRecButtonSetting, recButtonPressToPause),
      boardType (source, systemPath(), ConsoleIds::boardType, VlBoardConfig::HostType {}),
      omniqMode (source, systemPath(), ConsoleIds::omniqMode, false),
      presenterMode (source, systemPath(), ConsoleIds::presenterMode, false),
      presenterSoftware (source, systemPath(), ConsoleIds::presenterSoftware, VlSyncTypes::MiscSystem::PresenterSoftwareType {}),
      usbHostUnsupportedFirmware (source, systemPath(), ConsoleIds::usbHostUnspportedFirmware, false)
{
}

HeadphoneProperties::HeadphoneProperties (SyncTree* source, int index)
    : type (source, index, { ConsoleIds::HEADPHONE }, ConsoleIds::headphoneType, headphonesZorv),
      colour (source, index, { ConsoleIds::HEADPHONE }, ConsoleIds::headphoneColour, juce::Colour())
{
}

DeviceStateProperties::ArrayBuilder::ArrayBuilder (DeviceStateProperties& owner, SyncTree* source)
{
    // Element i binds to the i-th node of its type, so they are built in index order: a
    // missing node is only created when it is the next one after those that exist.
    for (int i = 0; i < numHeadphones; ++i)
        owner.headphones[(size_t) i].emplace (source, i);

    for (int i = 0; i < numMixMinuses; ++i)
        owner.mixMinus[(size_t) i].emplace (source, i, SyncTreePath { ConsoleIds::MIXMINUSES },
                                            ConsoleIds::outputMixMinus, mixMinusMainMix);
}

DeviceStateProperties::DeviceStateProperties (SyncTree* source)
    : arrayBuilder (*this, source),
      monitorAutoMute (source, outputPath(), ConsoleIds::outputMonAutoMute, false),
      monitorAutoMuteActive (source, outputPath(), ConsoleIds::outputMonAutoMuteActive, false),
      monitorMute (source, outputPath(), ConsoleIds::outputMonMute, false),
      monitorFixed (source, outputPath(), ConsoleIds::outputMonFixed, false),
      monitorLevel (source, outputPath(), ConsoleIds::outputMonLevel, 0.0f),
      bluetoothAutoMute (source, outputPath(), ConsoleIds::outputBTAutoMute, false),
      bluetoothAutoMuteActive (source, outputPath(), ConsoleIds::outputBTAutoMuteActive, false),
      bluetoothMute (source, outputPath(), ConsoleIds::outputBTMute, false),
      bluetoothLevel (source, outputPath(), ConsoleIds::outputBTLevel, 0.0f),
      multiMode (source, outputPath(), ConsoleIds::outputMultiMode, outputMultiOff),
      multiBypass (source, outputPath(), ConsoleIds::outputMultiBypass, false),
      multitrackMode (source, outputPath(), ConsoleIds::recordingMultitrackMode, outputMultiOff),
      processingBypass (source, outputPath(), ConsoleIds::recordingProcessingBypass, false),
      prefader (source, outputPath(), ConsoleIds::outputPrefader, false),
      compressionQuality (source, outputPath(), ConsoleIds::recordingCompressionQuality, CompressionQualityType {})
{
}
