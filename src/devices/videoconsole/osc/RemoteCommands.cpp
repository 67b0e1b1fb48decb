// The console's one-shot commands: each model request signal sends its message, and some
// write the model at once, so the pages show the result before the console answers.

#include "devices/videoconsole/osc/RemoteCommands.h"

#include "devices/videoconsole/model/SourceNames.h"
#include "devices/videoconsole/osc/InPlaceChange.h"
#include "devices/videoconsole/osc/MediaSlotBridges.h"
#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"
#include "devices/videoconsole/osc/SceneAddresses.h"
#include "devices/videoconsole/osc/SceneBridges.h"
#include "devices/videoconsole/osc/SlotAddresses.h"
#include "devices/videoconsole/osc/StreamProfileBridges.h"
#include "model/tables/VideoConsoleNames.h"

namespace
{
    const juce::String defaultShowName { "__DefaultShow__" };
    const juce::Colour defaultBorderColour { 0xff2c2c2cu };

    // One side of a new picture-in-picture layer: the frame's side times the scale, taken
    // where it cannot overflow and kept within the frame.
    int scaledSide (int frameSide, float scale)
    {
        const auto side = (double) ((float) frameSide * scale);
        return side > 0.0 ? (int) juce::jmin (side, (double) frameSide) : 0;
    }
}

namespace VideoConsoleOsc
{
    RemoteCommands::RemoteCommands (QuenlorOscRemoteControl& remoteToUse, SlotAddresses& slotsToUse)
        : remote (remoteToUse), slots (slotsToUse)
    {
        connectPipLayoutElementCommand();
        connectSceneCommands();
        connectMediaCommands();
        connectOverlayCommands();
        connectStreamCommands();
        connectRequestCommands();
        connectNetworkCommands();
        connectStorageCommands();
        connectShowCommands();
    }

    RemoteCommands::~RemoteCommands() = default;

    //==============================================================================
    void RemoteCommands::connectPipLayoutElementCommand()
    {
        auto& pip = remote.model.deviceSettings.pipLayout;

        commandSlots.emplace_back (pip.pipLayoutElementEdit.connect ([this, &pip] (std::pair<int, QuenlorTypes::PipLayoutElement> edit) {
            const auto& [index, element] = edit;
            remote.sendMessage ("/device/pipLayout/" + juce::String (oneBased (index)) + "/element",
                                { VideoConsoleNames::layerSourceTypeName (element.kind), element.name });

            putInPlace (pip.pipLayouts, index, element);
        }));
    }

    void RemoteCommands::connectSceneCommands()
    {
        commandSlots.emplace_back (remote.model.addTemplateScene.connect ([this] (int scene) { addTwoLayerScene (scene); }));
        commandSlots.emplace_back (remote.model.addCustomScene.connect ([this] (int scene) { addOneLayerScene (scene); }));
        commandSlots.emplace_back (
            remote.model.clearScene.connect ([this] (int scene) { remote.sendMessage ("/show/clearScene", { oneBased (scene) }); }));
        commandSlots.emplace_back (remote.model.moveScene.connect ([this] (std::pair<int, int> fromTo) {
            remote.sendMessage ("/show/moveScene", { oneBased (fromTo.first), oneBased (fromTo.second) });
        }));
    }

    // The scene's keys go out through its bridges; the border is sent even where it is already
    // what the scene holds, so the console's copy cannot differ.
    void RemoteCommands::addTwoLayerScene (int sceneIndex)
    {
        auto* scene = sceneRecordOf (remote.model, sceneIndex);

        if (scene == nullptr)
            return;

        scene->name.set (getSceneName ((unsigned int) sceneIndex));
        remote.sendMessage ("/show/addSceneLayer", { oneBased (sceneIndex), juce::String() });
        scene->layers[0].index.set (0);
        remote.sendMessage ("/show/addSceneLayer", { oneBased (sceneIndex), juce::String() });
        scene->layers[1].index.set (1);
        scene->layout.forceSet (0);

        QuenlorTypes::TransformInfo placed;
        const auto frame = QuenlorTypes::frameRectangle;
        placed.target = { remote.defaultLayerX, remote.defaultLayerY, scaledSide (frame.getWidth(), remote.defaultLayerScale),
                          scaledSide (frame.getHeight(), remote.defaultLayerScale) };
        scene->layers[0].transform.set (placed);

        scene->borderEnable.forceSet (true);
        scene->borderSize.forceSet (3);
        scene->borderColour.forceSet (defaultBorderColour);
        remote.sendMessage ("/show/current", { juce::String ("scene"), oneBased (sceneIndex) });
    }

    void RemoteCommands::addOneLayerScene (int sceneIndex)
    {
        auto* scene = sceneRecordOf (remote.model, sceneIndex);

        if (scene == nullptr)
            return;

        scene->name.set (getSceneName ((unsigned int) sceneIndex));
        scene->layout.forceSet (-1);
        scene->borderEnable.forceSet (false);
        scene->borderSize.forceSet (3);
        scene->borderColour.forceSet (defaultBorderColour);
        remote.sendMessage ("/show/addSceneLayer", { oneBased (sceneIndex), juce::String() });
        scene->layers[0].index.set (0);
        remote.sendMessage ("/show/current", { juce::String ("scene"), oneBased (sceneIndex) });
    }

    //==============================================================================
    void RemoteCommands::connectMediaCommands()
    {
        commandSlots.emplace_back (
            remote.model.assignMediaFile.connect ([this] (std::pair<int, juce::String> a) { assignMediaFileToSlot (a.first, a.second); }));

        commandSlots.emplace_back (remote.model.clearMediaFile.connect ([this] (int slot) {
            remote.sendMessage (mediaFileAddress (slot), { juce::String(), juce::String() });

            if (auto* bridges = slots.mediaSlotBridgesOf (slot))
            {
                bridges->name->setFromWire ({});
                bridges->filePath->setFromWire ({});
            }
        }));

        commandSlots.emplace_back (remote.model.moveMediaFile.connect ([this] (std::pair<int, int> fromTo) {
            remote.sendMessage ("/show/moveMediaFile", { oneBased (fromTo.first), oneBased (fromTo.second) });
        }));
    }

    // The console resets the slot for a new file; the model follows without sending it back.
    void RemoteCommands::assignMediaFileToSlot (int slot, const juce::String& fileName)
    {
        const auto baseName = baseNameOf (fileName);
        remote.sendMessage (mediaFileAddress (slot), { fileName, baseName });

        auto* bridges = slots.mediaSlotBridgesOf (slot);

        if (bridges == nullptr)
            return;

        auto& b = *bridges;
        b.name->setFromWire (baseName);
        b.filePath->setFromWire (fileName);
        b.mediaInStart->setFromWire (0.0f);
        b.mediaInEnd->setFromWire (0.0f);
        b.mediaOutStart->setFromWire (1.0f);
        b.mediaOutEnd->setFromWire (1.0f);
        b.pressMode->setFromWire ("toggle");
        b.replay->setFromWire (false);
        b.nextSceneType->setFromWire ({ 0, 0 });
    }

    //==============================================================================
    void RemoteCommands::connectOverlayCommands()
    {
        commandSlots.emplace_back (
            remote.model.assignOverlay.connect ([this] (std::pair<int, MultiLayerSource> a) { assignOverlayToSlot (a.first, a.second); }));

        commandSlots.emplace_back (remote.model.clearOverlay.connect ([this] (int slot) {
            remote.sendMessage (overlayFileAddress (slot), { juce::String(), juce::String() });

            if (auto* bridges = slots.overlaySlotBridgesOf (slot))
            {
                bridges->name->setFromWire ({});
                bridges->source->setFromWire ({});
            }
        }));

        commandSlots.emplace_back (remote.model.moveOverlay.connect ([this] (std::pair<int, int> fromTo) {
            remote.sendMessage ("/show/moveOverlayFile", { oneBased (fromTo.first), oneBased (fromTo.second) });
        }));
    }

    void RemoteCommands::assignOverlayToSlot (int slot, const MultiLayerSource& source)
    {
        const auto isFile = source.kind == 3;
        const auto sourceText = isFile ? source.getFileName() : source.name;

        // A video input shows under its own name, a file under its name without the extension.
        juce::String displayName;

        if (source.kind == 1 && juce::isPositiveAndBelow (source.index, (int) remote.model.videoInputs.size()))
            displayName = remote.model.videoInputs[(size_t) source.index].name.value;
        else if (isFile)
            displayName = baseNameOf (sourceText);

        remote.sendMessage (overlayFileAddress (slot), { sourceText, displayName, VideoConsoleNames::layerSourceTypeName (source.kind) });

        auto* bridges = slots.overlaySlotBridgesOf (slot);

        if (bridges == nullptr)
            return;

        bridges->name->setFromWire (displayName);
        bridges->source->setFromWire (source);
        bridges->transform->setFromWire ({});
    }

    //==============================================================================
    void RemoteCommands::connectStreamCommands()
    {
        auto& list = remote.model.streamList;

        // The console numbers a new profile after the ones present and needs its rate at once.
        commandSlots.emplace_back (list.addStream.connect ([this, &list] {
            int present = 0;

            for (const auto& profile : list.streams)
                if (profile.id.value != -1)
                    ++present;

            remote.sendMessage ("/show/stream/add", { juce::String ("New Profile") });
            sendStreamProfileValue (remote.oscConnection, present, "bit_rate", streamQualityText (list.streamQuality.value));
        }));

        commandSlots.emplace_back (
            list.deleteStream.connect ([this] (int profile) { remote.sendMessage ("/show/stream/delete", { oneBased (profile) }); }));
    }

    void RemoteCommands::connectRequestCommands()
    {
        auto& device = remote.model.deviceSettings;
        commandSlots.emplace_back (device.timeGet.connect ([this] { remote.sendMessage ("/device/timeGet"); }));
        commandSlots.emplace_back (device.refresh.connect ([this] { remote.sendMessage ("/device/refresh"); }));
    }

    void RemoteCommands::connectNetworkCommands()
    {
        commandSlots.emplace_back (remote.model.btUnpair.connect ([this] { remote.sendMessage ("/device/bt/unpair"); }));
        commandSlots.emplace_back (remote.model.wifiScan.connect ([this] { remote.sendMessage ("/wifiAPs/scan"); }));
        commandSlots.emplace_back (remote.model.wifiConnect.connect ([this] (std::pair<juce::String, juce::String> network) {
            remote.sendMessage ("/wifiAPs/connect", { network.first, network.second });
        }));
        commandSlots.emplace_back (remote.model.wifiDelete.connect ([this] { remote.sendMessage ("/wifiAPs/delete", { remote.model.wifiSsid.value }); }));
    }

    void RemoteCommands::connectStorageCommands()
    {
        auto& media = remote.model.mediaStorage;
        auto& recordings = remote.model.recordingsStorage;
        commandSlots.emplace_back (media.eraseMedia.connect_in_group (sigslot::lastGroup, [this] { remote.sendMessage ("/device/eraseMedia"); }));
        commandSlots.emplace_back (media.ejectMedia.connect_in_group (sigslot::lastGroup, [this] { remote.sendMessage ("/device/ejectMedia"); }));
        commandSlots.emplace_back (recordings.eraseRecordings.connect_in_group (sigslot::lastGroup, [this] { remote.sendMessage ("/device/eraseRecordings"); }));
        commandSlots.emplace_back (recordings.ejectRecordings.connect_in_group (sigslot::lastGroup, [this] { remote.sendMessage ("/device/ejectRecordings"); }));
    }

    void RemoteCommands::connectShowCommands()
    {
        commandSlots.emplace_back (remote.model.requestShow.connect ([this] { remote.sendMessage ("/show"); }));

        commandSlots.emplace_back (remote.model.requestPipLayouts.connect ([this] {
            // Emptied quietly first, so a reply equal to the last one still notifies.
            remote.model.pipLayoutsText.value = {};
            remote.sendMessage ("/pipLayouts");
        }));

        commandSlots.emplace_back (remote.model.developer.loadShow.connect ([this] (const juce::String& name) {
            if (name == defaultShowName)
                remote.sendMessage ("/show/loaddefault");
            else
                remote.sendMessage ("/show/load", { juce::String(), name });
        }));

        commandSlots.emplace_back (remote.model.factoryReset.connect_in_group (sigslot::lastGroup, [this] { remote.sendMessage ("/factoryReset", { remote.factoryResetCode }); }));
    }
}
