// The show-level state on "/show/<key>": typed arguments (int32 flags and numbers, strings for
// texts and enumeration names).

#include "devices/videoconsole/osc/ShowLevelAddresses.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "devices/videoconsole/model/TextForms.h"
#include "devices/videoconsole/model/VlzShow.h"
#include "devices/videoconsole/osc/NDIBridges.h"
#include "devices/videoconsole/osc/OscSend.h"
#include "devices/videoconsole/osc/ShowLogoBridges.h"
#include "model/tables/VideoConsoleKeys.h"
#include "transport/osc/OscArguments.h"

#include <limits>

namespace
{
    /** n - offset, kept inside the int range. */
    int minus (int n, int offset)
    {
        return (int) juce::jmax<juce::int64> ((juce::int64) n - offset, std::numeric_limits<int>::min());
    }

    /** Which item the console previews: "scene" n, "videoIn" n + 65, "media" n + 1065 or
        "overlay" n + 2065 for the 0-based item n; -1 for any other kind. */
    int previewIndexOf (const juce::String& kind, int number)
    {
        if (kind == "scene")
            return minus (number, 1);

        if (kind == "videoIn")
            return minus (number, 66);

        if (kind == "media")
            return minus (number, 1066);

        if (kind == "overlay")
            return minus (number, 2066);

        return -1;
    }

    const juce::String unsavedSuffix { ".vlzx" };
}

namespace VideoConsoleOsc
{
    ShowLevelAddresses::ShowLevelAddresses (QuenlorInfo& modelToUse, Osc::Connection& connection, NDIShowTargets ndiTargets)
        : model (modelToUse), ndi (std::move (ndiTargets))
    {
        auto* c = &connection;
        showNameBridge = std::make_unique<OSCPropertyBridge<juce::String, juce::String>> (
            model.showName, [c] (const juce::String& v) { sendOscMessage (*c, "/show/name", { v }); });

        createShowLevelBridges (connection);
        showLogoBridges = createShowLogoBridges (model, connection);
    }

    ShowLevelAddresses::~ShowLevelAddresses() = default;

    void ShowLevelAddresses::applyNdiSourceKey (int source, const juce::String& key, const juce::String& value, const juce::String& secondValue)
    {
        if (juce::isPositiveAndBelow (source, (int) ndi.sources.size()) && ndi.sources[(size_t) source] != nullptr)
            ndi.sources[(size_t) source]->setFromOsc (key, value, secondValue);
    }

    void ShowLevelAddresses::applyNdiSenderKey (const juce::String& key, const juce::String& value)
    {
        if (ndi.sender != nullptr)
            ndi.sender->setFromOsc (key, value);
    }

    void ShowLevelAddresses::applyNdiReceiverKey (const juce::String& key, const juce::String& value)
    {
        if (ndi.receiver != nullptr)
            ndi.receiver->setFromOsc (key, value);
    }

    void ShowLevelAddresses::applyNdiGeneralKey (const juce::String& key, const juce::String& value)
    {
        if (ndi.general != nullptr)
            ndi.general->setFromOsc (key, value);
    }

    void ShowLevelAddresses::createShowLevelBridges (Osc::Connection& connection)
    {
        auto* c = &connection;

        const auto flag = [c] (Property<bool>& p, const juce::String& address) {
            return std::make_unique<OSCPropertyBridge<bool, bool>> (
                p, [c, address] (const bool& v) { sendOscMessage (*c, address, { v ? 1 : 0 }); });
        };

        // An enumeration sent by its table's text; a number outside the table goes as "".
        const auto named = [c]<typename E> (Property<E>& p, const juce::String& address, const ValueTextTable& table) {
            return std::make_unique<OSCPropertyBridge<E, juce::String>> (
                p, [c, address, t = &table] (const E& v) { sendOscMessage (*c, address, { t->textOf ((int) v) }); }, &table);
        };

        // An output sent by its text; a number outside the table goes as "off".
        using QuenlorTypes::VideoOutputType;
        const auto output = [c] (Property<VideoOutputType>& p, const juce::String& address) {
            return std::make_unique<OSCPropertyBridge<VideoOutputType, juce::String>> (
                p, [c, address] (const VideoOutputType& v) { sendOscMessage (*c, address, { getOutputSourceName ((int) v) }); },
                &VideoConsoleKeys::videoOutputTypeNames);
        };

        using namespace VideoConsoleKeys;
        auto& m = model;

        switchingModeBridge = named (m.switchingMode, "/show/switchingMode", switchingModeTypeNames);
        hdmiOut1Bridge = output (m.hdmiOut1, "/show/hdmiOut/1");
        hdmiOut2Bridge = output (m.hdmiOut2, "/show/hdmiOut/2");
        usbOut1Bridge = output (m.usbOut1, "/show/usbOut/1");

        frameRateBridge = std::make_unique<OSCPropertyBridge<int, int>> (
            m.frameRate, [c] (const int& v) { sendOscMessage (*c, "/show/frameRate", { v }); });

        videoInRecBridge = flag (m.videoInRec, "/show/videoInRec");
        ftbEnableBridge = flag (m.ftbEnable, "/show/FtbEnable");
        recordBridge = flag (m.record, "/show/record");
        liveBridge = flag (m.live, "/show/live");
        onAirModeBridge = named (m.onAirMode, "/show/onAirMode", onAirModeTypeNames);
        transitionBridge = named (m.transition, "/show/transition", transitionTypeNames);
        transitionDataBridge = named (m.transitionData, "/show/transition_data", transitionSubTypeNames);
        invertWipeBridge = flag (m.invertWipe, "/show/invert_wipe");

        // The console takes the transition time as text.
        transitionTimeBridge = std::make_unique<OSCPropertyBridge<int, int>> (
            m.transitionTime, [c] (const int& v) { sendOscMessage (*c, "/show/transition_time", { juce::String (v) }); });
    }

    //==============================================================================
    void ShowLevelAddresses::applyShowName (const VlzShow& show)
    {
        showNameBridge->setFromWire (show.getAttribute ("name", "Default"));
    }

    void ShowLevelAddresses::applyShowAttributes (const VlzShow& show)
    {
        const auto textIfGiven = [&show] (const char* name, auto& bridge) {
            if (const auto text = show.getAttribute (name); text.isNotEmpty())
                bridge->setFromWire (text);
        };

        transitionBridge->setFromWire (VideoConsoleKeys::transitionNameOrDefault (show.getAttribute ("transition")));

        const auto data = show.getAttribute ("transition_data");
        transitionDataBridge->setFromWire (data.isEmpty() ? VideoConsoleKeys::transitionSubTypeNames.textOf (0) : data);
        invertWipeBridge->setFromWire (show.getBoolAttribute ("invert_wipe", false));
        transitionTimeBridge->setFromWire (parseLeadingInt (show.getAttribute ("transition_time", "500")));
        textIfGiven ("switching_mode", switchingModeBridge);
        frameRateBridge->setFromWire (parseLeadingInt (show.getAttribute ("frameRate", "60")));
        ftbEnableBridge->setFromWire (show.getBoolAttribute ("FtbEnable", true));
        textIfGiven ("hdmi1_out", hdmiOut1Bridge);
        textIfGiven ("hdmi2_out", hdmiOut2Bridge);
        textIfGiven ("usb1_uvc_out", usbOut1Bridge);
    }

    void ShowLevelAddresses::applyShowLogo (const VlzShow& show)
    {
        const auto position = VideoConsoleKeys::logoJustificationNames.valueOf (show.getAttribute ("logoPosition"));
        showLogoBridges->logoFileBridge->setFromWire (show.getAttribute ("logoFile"));
        showLogoBridges->logoEnableBridge->setFromWire (show.getBoolAttribute ("logoEnable", false));
        showLogoBridges->logoPositionBridge->setFromWire (QuenlorTypes::LogoJustification (position.value_or (0)));
    }

    //==============================================================================
    bool ShowLevelAddresses::handleShowMessage (const juce::String& key, const juce::OSCMessage& message)
    {
        const auto intArg = [&message] (int i) { return getOscIntArgument (message, i); };
        const auto textArg = [&message] (int i) { return getOscStringArgument (message, i); };

        if (key == "record")
        {
            recordBridge->setFromWire (intArg (0) != 0);
        }
        else if (key == "recordEnabled")
        {
            model.recordEnabled.set (intArg (0) != 0);
        }
        else if (key == "live")
        {
            liveBridge->setFromWire (intArg (0) != 0);
        }
        else if (key == "liveEnabled")
        {
            model.liveEnabled.set (intArg (0) != 0);
        }
        else if (key == "activeTimes")
        {
            // The live time, then the recording time; a running clock means it is on air.
            const auto liveTime = textArg (0), recordTime = textArg (1);
            const juce::String stopped ("00:00:00");
            model.activeTimes.set ({ recordTime, liveTime });
            liveBridge->setFromWire (liveTime != stopped);
            recordBridge->setFromWire (recordTime != stopped);
        }
        else if (key == "sceneTransitionStatus")
        {
            model.sceneTransitionStatus.set ({ intArg (0), intArg (1), intArg (2), intArg (3) });
        }
        else if (key == "transition")
        {
            transitionBridge->setFromWire (VideoConsoleKeys::transitionNameOrDefault (textArg (0)));
        }
        else if (key == "transition_data")
        {
            const auto text = textArg (0);
            transitionDataBridge->setFromWire (text.isEmpty() ? VideoConsoleKeys::transitionSubTypeNames.textOf (0) : text);
        }
        else if (key == "invert_wipe")
        {
            invertWipeBridge->setFromWire (intArg (0) != 0);
        }
        else if (key == "transition_time")
        {
            transitionTimeBridge->setFromWire (parseLeadingInt (textArg (0)));
        }
        else if (key == "hdmiOut/1")
        {
            hdmiOut1Bridge->setFromWire (textArg (0));
        }
        else if (key == "hdmiOut/2")
        {
            hdmiOut2Bridge->setFromWire (textArg (0));
        }
        else if (key == "usbOut/1")
        {
            usbOut1Bridge->setFromWire (textArg (0));
        }
        else if (key == "switchingMode")
        {
            switchingModeBridge->setFromWire (textArg (0));
        }
        else if (key == "videoInRec")
        {
            videoInRecBridge->setFromWire (intArg (0) != 0);
        }
        else if (key == "FtbEnable")
        {
            ftbEnableBridge->setFromWire (intArg (0) != 0);
        }
        else if (key == "onAirMode")
        {
            onAirModeBridge->setFromWire (textArg (0));
        }
        else if (key == "pvwcurrent")
        {
            model.previewCurrent.set (previewIndexOf (textArg (0), intArg (1)));
        }
        else if (key == "frameRate")
        {
            frameRateBridge->setFromWire (intArg (0));
        }
        else if (key == "showfile")
        {
            auto file = textArg (0);

            if (! file.endsWith (unsavedSuffix))
                file += unsavedSuffix;

            model.showFile.set (file);
            model.showFileEditable.set (intArg (1) == 1);
        }
        else if (key == "unsavedScene")
        {
            model.unsavedScene.set (intArg (0) == 1);
        }
        else if (key == "mediaPath")
        {
            model.mediaPath.set (textArg (0));
            model.mediaPathState.set (intArg (1) == 1);
        }
        else if (key == "name")
        {
            const auto name = textArg (0);
            showNameBridge->setFromWire (name.isEmpty() ? juce::String ("Default") : name);
        }
        else if (key == "logoFile")
        {
            showLogoBridges->logoFileBridge->setFromWire (textArg (0));
        }
        else if (key == "logoEnable")
        {
            showLogoBridges->logoEnableBridge->setFromWire (intArg (0) != 0);
        }
        else if (key == "logoPosition")
        {
            showLogoBridges->logoPositionBridge->setFromWire (QuenlorTypes::LogoJustification (intArg (0)));
        }
        else if (key.startsWith (VideoConsoleKeys::ndiSourceSection))
        {
            auto rest = key.substring (VideoConsoleKeys::ndiSourceSection.length());
            const auto source = takeLeadingIndex (rest);

            if (! juce::isPositiveAndBelow (source, (int) model.ndiSources.size()))
                return false;

            applyNdiSourceKey (source, rest, textArg (0), textArg (1));
        }
        else if (key.startsWith (VideoConsoleKeys::ndiSenderSection))
        {
            applyNdiSenderKey (key.substring (VideoConsoleKeys::ndiSenderSection.length()), textArg (0));
        }
        else if (key.startsWith (VideoConsoleKeys::ndiReceiverSection))
        {
            applyNdiReceiverKey (key.substring (VideoConsoleKeys::ndiReceiverSection.length()), textArg (0));
        }
        else if (key.startsWith (VideoConsoleKeys::ndiGeneralSection))
        {
            applyNdiGeneralKey (key.substring (VideoConsoleKeys::ndiGeneralSection.length()), textArg (0));
        }

        return true;
    }
}
