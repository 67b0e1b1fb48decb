// The console's one-shot commands: each model request signal sends its message, and some
// write the model at once, so the pages show the result before the console answers.

#include "model/tables/VideoConsoleNames.h"
#include "videoconsole/model/SourceNames.h"
#include "videoconsole/osc/OscSend.h"
#include "videoconsole/osc/QuenlorOscRemoteControl.h"

namespace
{
    const juce::String defaultShowName { "__DefaultShow__" };
    const juce::Colour defaultBorderColour { 0xff2c2c2cu };
}

//==============================================================================
void QuenlorOscRemoteControl::connectPipLayoutElementCommand()
{
    deviceSettings.pipLayout.pipLayoutElementEdit.connect ([this] (std::pair<int, PipLayoutElement> edit) {
        const auto& [index, element] = edit;
        sendMessage ("/device/pipLayout/" + juce::String (VideoConsoleOsc::oneBased (index)) + "/element",
                     { VideoConsoleNames::layerSourceTypeName (element.kind), element.name });

        auto elements = deviceSettings.pipLayout.pipLayouts.value;
        elements[index] = element;
        deviceSettings.pipLayout.pipLayouts.set (elements);
    });
}

void QuenlorOscRemoteControl::connectSceneCommands()
{
    addTemplateScene.connect ([this] (int scene) { addTwoLayerScene (scene); });
    addCustomScene.connect ([this] (int scene) { addOneLayerScene (scene); });
    clearScene.connect ([this] (int scene) { sendMessage ("/show/clearScene", { VideoConsoleOsc::oneBased (scene) }); });
    moveScene.connect ([this] (std::pair<int, int> fromTo) {
        sendMessage ("/show/moveScene", { VideoConsoleOsc::oneBased (fromTo.first), VideoConsoleOsc::oneBased (fromTo.second) });
    });
}

// The scene's keys go out through its bridges; the border is sent even where it is already
// what the scene holds, so the console's copy cannot differ.
void QuenlorOscRemoteControl::addTwoLayerScene (int sceneIndex)
{
    auto* scene = sceneRecordOf (sceneIndex);

    if (scene == nullptr)
        return;

    scene->name.set (getSceneName ((unsigned int) sceneIndex));
    sendMessage ("/show/addSceneLayer", { VideoConsoleOsc::oneBased (sceneIndex), juce::String() });
    scene->layers[0].index.set (0);
    sendMessage ("/show/addSceneLayer", { VideoConsoleOsc::oneBased (sceneIndex), juce::String() });
    scene->layers[1].index.set (1);
    scene->layout.forceSet (0);

    TransformInfo placed;
    placed.target = { defaultLayerX, defaultLayerY, (int) (1920.0f * defaultLayerScale), (int) (1080.0f * defaultLayerScale) };
    scene->layers[0].transform.set (placed);

    scene->borderEnable.forceSet (true);
    scene->borderSize.forceSet (3);
    scene->borderColour.forceSet (defaultBorderColour);
    sendMessage ("/show/current", { juce::String ("scene"), VideoConsoleOsc::oneBased (sceneIndex) });
}

void QuenlorOscRemoteControl::addOneLayerScene (int sceneIndex)
{
    auto* scene = sceneRecordOf (sceneIndex);

    if (scene == nullptr)
        return;

    scene->name.set (getSceneName ((unsigned int) sceneIndex));
    scene->layout.forceSet (-1);
    scene->borderEnable.forceSet (false);
    scene->borderSize.forceSet (3);
    scene->borderColour.forceSet (defaultBorderColour);
    sendMessage ("/show/addSceneLayer", { VideoConsoleOsc::oneBased (sceneIndex), juce::String() });
    scene->layers[0].index.set (0);
    sendMessage ("/show/current", { juce::String ("scene"), VideoConsoleOsc::oneBased (sceneIndex) });
}

//==============================================================================
void QuenlorOscRemoteControl::connectMediaCommands()
{
    assignMediaFile.connect ([this] (std::pair<int, juce::String> a) { assignMediaFileToSlot (a.first, a.second); });

    clearMediaFile.connect ([this] (int slot) {
        sendMessage (VideoConsoleOsc::mediaFileAddress (slot), { juce::String(), juce::String() });

        if (juce::isPositiveAndBelow (slot, (int) mediaSlotBridges.size()))
        {
            auto& bridges = *mediaSlotBridges[(size_t) slot];
            bridges.name->setFromWire ({});
            bridges.filePath->setFromWire ({});
        }
    });

    moveMediaFile.connect ([this] (std::pair<int, int> fromTo) {
        sendMessage ("/show/moveMediaFile", { VideoConsoleOsc::oneBased (fromTo.first), VideoConsoleOsc::oneBased (fromTo.second) });
    });
}

// The console resets the slot for a new file; the model follows without sending it back.
void QuenlorOscRemoteControl::assignMediaFileToSlot (int slot, const juce::String& fileName)
{
    const auto baseName = VideoConsoleOsc::baseNameOf (fileName);
    sendMessage (VideoConsoleOsc::mediaFileAddress (slot), { fileName, baseName });

    if (! juce::isPositiveAndBelow (slot, (int) mediaSlotBridges.size()))
        return;

    auto& b = *mediaSlotBridges[(size_t) slot];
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
void QuenlorOscRemoteControl::connectOverlayCommands()
{
    assignOverlay.connect ([this] (std::pair<int, MultiLayerSource> a) { assignOverlayToSlot (a.first, a.second); });

    clearOverlay.connect ([this] (int slot) {
        sendMessage (VideoConsoleOsc::overlayFileAddress (slot), { juce::String(), juce::String() });

        if (juce::isPositiveAndBelow (slot, (int) overlaySlotBridges.size()))
        {
            auto& bridges = *overlaySlotBridges[(size_t) slot];
            bridges.name->setFromWire ({});
            bridges.source->setFromWire ({});
        }
    });

    moveOverlay.connect ([this] (std::pair<int, int> fromTo) {
        sendMessage ("/show/moveOverlayFile", { VideoConsoleOsc::oneBased (fromTo.first), VideoConsoleOsc::oneBased (fromTo.second) });
    });
}

void QuenlorOscRemoteControl::assignOverlayToSlot (int slot, const MultiLayerSource& source)
{
    const auto isFile = source.kind == 3;
    const auto sourceText = isFile ? source.getFileName() : source.name;

    // A video input shows under its own name, a file under its name without the extension.
    juce::String displayName;

    if (source.kind == 1 && juce::isPositiveAndBelow (source.index, (int) videoInputs.size()))
        displayName = videoInputs[(size_t) source.index].name.value;
    else if (isFile)
        displayName = VideoConsoleOsc::baseNameOf (sourceText);

    sendMessage (VideoConsoleOsc::overlayFileAddress (slot), { sourceText, displayName, VideoConsoleNames::layerSourceTypeName (source.kind) });

    if (! juce::isPositiveAndBelow (slot, (int) overlaySlotBridges.size()))
        return;

    auto& b = *overlaySlotBridges[(size_t) slot];
    b.name->setFromWire (displayName);
    b.source->setFromWire (source);
    b.transform->setFromWire ({});
}

//==============================================================================
void QuenlorOscRemoteControl::connectStreamCommands()
{
    // The console numbers a new profile after the ones present and needs its rate at once.
    streamList.addStream.connect ([this] {
        int present = 0;

        for (const auto& profile : streamList.streams)
            if (profile.id.value != -1)
                ++present;

        sendMessage ("/show/stream/add", { juce::String ("New Profile") });
        VideoConsoleOsc::sendStreamProfileValue (oscConnection, present, "bit_rate", VideoConsoleOsc::streamQualityText (streamList.streamQuality.value));
    });

    streamList.deleteStream.connect ([this] (int profile) { sendMessage ("/show/stream/delete", { VideoConsoleOsc::oneBased (profile) }); });
}

void QuenlorOscRemoteControl::connectRequestCommands()
{
    deviceSettings.timeGet.connect ([this] { sendMessage ("/device/timeGet"); });
    deviceSettings.refresh.connect ([this] { sendMessage ("/device/refresh"); });
}

void QuenlorOscRemoteControl::connectNetworkCommands()
{
    btUnpair.connect ([this] { sendMessage ("/device/bt/unpair"); });
    wifiScan.connect ([this] { sendMessage ("/wifiAPs/scan"); });
    wifiConnect.connect ([this] (std::pair<juce::String, juce::String> network) {
        sendMessage ("/wifiAPs/connect", { network.first, network.second });
    });
    wifiDelete.connect ([this] { sendMessage ("/wifiAPs/delete", { wifiSsid.value }); });
}

void QuenlorOscRemoteControl::connectStorageCommands()
{
    mediaStorage.eraseMedia.connect ([this] { sendMessage ("/device/eraseMedia"); });
    mediaStorage.ejectMedia.connect ([this] { sendMessage ("/device/ejectMedia"); });
    recordingsStorage.eraseRecordings.connect ([this] { sendMessage ("/device/eraseRecordings"); });
    recordingsStorage.ejectRecordings.connect ([this] { sendMessage ("/device/ejectRecordings"); });
}

void QuenlorOscRemoteControl::connectShowCommands()
{
    requestShow.connect ([this] { sendMessage ("/show"); });

    requestPipLayouts.connect ([this] {
        // Emptied quietly first, so a reply equal to the last one still notifies.
        pipLayoutsText.value = {};
        sendMessage ("/pipLayouts");
    });

    developer.loadShow.connect ([this] (const juce::String& name) {
        if (name == defaultShowName)
            sendMessage ("/show/loaddefault");
        else
            sendMessage ("/show/load", { juce::String(), name });
    });

    factoryReset.connect ([this] { sendMessage ("/factoryReset", { factoryResetCode }); });
}
