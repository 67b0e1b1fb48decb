#pragma once

#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "devices/videoconsole/osc/OscPropertyBridge.h"

#include <juce_osc/juce_osc.h>

#include <memory>
#include <vector>

class NDIGeneralBridges;
class NDIReceiverBridges;
class NDISenderBridges;
class NDISourceBridges;
class QuenlorInfo;
class VlzShow;
struct ShowLogoBridges;

namespace Osc
{
    class Connection;
}

namespace VideoConsoleOsc
{
    /** The NDI holders that take the keys under "ndisource/<n>/" (sources[n]), "ndisender/",
        "ndireceiver/" and "ndigeneral/". Not owned; the keys of a missing one are ignored. */
    struct NDIShowTargets
    {
        std::vector<NDISourceBridges*> sources;
        NDISenderBridges* sender = nullptr;
        NDIReceiverBridges* receiver = nullptr;
        NDIGeneralBridges* general = nullptr;
    };

    /** The show-level state: the bridges of the show's name, outputs, switching, on-air state,
        transitions and logo, and the receive handler of the show keys on "/show/<key>". Each
        value is read as int32 or string, taking 0 or "" where an argument is missing or of
        another type, and applied without echo. The model and the connection must outlive
        it. */
    class ShowLevelAddresses
    {
    public:
        /** The NDI holders must outlive it. */
        ShowLevelAddresses (QuenlorInfo& model, Osc::Connection& connection, NDIShowTargets ndiTargets = {});
        ~ShowLevelAddresses();

        /** The key after "/show/" of a show-level report (scenes, slots and stream profiles
            have handlers of their own). False only for an NDI source number outside 0 to 3. */
        bool handleShowMessage (const juce::String& key, const juce::OSCMessage& message);

        // A show document's show-level attributes, each with its default when absent.

        /** "name" ("Default"). */
        void applyShowName (const VlzShow& show);

        /** The transition ("none" and "" read as fade), its data ("" reads as "none"), wipe
            inversion, time (500), frame rate (60) and fade to black (on); the switching mode
            and the outputs only when the show names them. */
        void applyShowAttributes (const VlzShow& show);

        /** The logo's file, flag and position (by its name; another name is top left). */
        void applyShowLogo (const VlzShow& show);

    private:
        void createShowLevelBridges (Osc::Connection& connection);

        void applyNdiSourceKey (int source, const juce::String& key, const juce::String& value, const juce::String& secondValue);
        void applyNdiSenderKey (const juce::String& key, const juce::String& value);
        void applyNdiReceiverKey (const juce::String& key, const juce::String& value);
        void applyNdiGeneralKey (const juce::String& key, const juce::String& value);

        QuenlorInfo& model;
        const NDIShowTargets ndi;

        OwnedOSCPropertyBridge<juce::String> showNameBridge;
        OwnedOSCPropertyBridge<QuenlorTypes::SwitchingModeType, juce::String> switchingModeBridge;
        OwnedOSCPropertyBridge<QuenlorTypes::VideoOutputType, juce::String> hdmiOut1Bridge;
        OwnedOSCPropertyBridge<QuenlorTypes::VideoOutputType, juce::String> hdmiOut2Bridge;
        OwnedOSCPropertyBridge<QuenlorTypes::VideoOutputType, juce::String> usbOut1Bridge;
        OwnedOSCPropertyBridge<int> frameRateBridge;
        OwnedOSCPropertyBridge<bool> videoInRecBridge;
        OwnedOSCPropertyBridge<bool> ftbEnableBridge;
        OwnedOSCPropertyBridge<bool> recordBridge;
        OwnedOSCPropertyBridge<bool> liveBridge;
        OwnedOSCPropertyBridge<QuenlorTypes::OnAirModeType, juce::String> onAirModeBridge;
        OwnedOSCPropertyBridge<QuenlorTypes::TransitionType, juce::String> transitionBridge;
        OwnedOSCPropertyBridge<QuenlorTypes::TransitionSubType, juce::String> transitionDataBridge;
        OwnedOSCPropertyBridge<bool> invertWipeBridge;
        OwnedOSCPropertyBridge<int> transitionTimeBridge;

        std::unique_ptr<ShowLogoBridges> showLogoBridges;

        JUCE_DECLARE_NON_COPYABLE (ShowLevelAddresses)
    };
}
