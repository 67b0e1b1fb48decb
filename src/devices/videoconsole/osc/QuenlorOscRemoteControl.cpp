#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"

#include "devices/videoconsole/model/PeerXml.h"
#include "devices/videoconsole/model/QuenlorSettingsXml.h"
#include "devices/videoconsole/model/VlzShow.h"
#include "devices/videoconsole/osc/AutoSwitchingBridges.h"
#include "devices/videoconsole/osc/DeviceAddresses.h"
#include "devices/videoconsole/osc/LogsOscBridges.h"
#include "devices/videoconsole/osc/NDIBridges.h"
#include "devices/videoconsole/osc/OscSend.h"
#include "devices/videoconsole/osc/RemoteCommands.h"
#include "devices/videoconsole/osc/SceneAddresses.h"
#include "devices/videoconsole/osc/ShowLevelAddresses.h"
#include "devices/videoconsole/osc/SlotAddresses.h"
#include "devices/videoconsole/osc/VideoInputBridges.h"
#include "model/tables/SettingsDefaults.h"
#include "model/tables/VideoConsoleKeys.h"
#include "model/tables/VideoConsoleNames.h"
#include "transport/osc/OscArguments.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <string>

namespace
{
    /** A size the console reports as decimal text. A negative number, a text that is not
        all digits, or one beyond 64 bits reads 0: a wrapped count would pass for a huge
        disk. */
    std::uint64_t parseByteCount (const juce::String& text)
    {
        const auto digits = text.trim();

        if (digits.isEmpty() || ! digits.containsOnly ("0123456789"))
            return 0;

        std::uint64_t value = 0;

        for (auto c : digits)
        {
            const auto digit = (std::uint64_t) (c - '0');

            if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
                return 0;

            value = value * 10 + digit;
        }

        return value;
    }

    /** Holds a connection's sending off for a scope and gives it back as it was on every
        exit. */
    class ShowDocumentSendingPause
    {
    public:
        explicit ShowDocumentSendingPause (Osc::Connection& c) : connection (c), before (c.sendingEnabled.exchange (false)) {}
        ~ShowDocumentSendingPause() { connection.sendingEnabled = before; }

    private:
        Osc::Connection& connection;
        const bool before;

        JUCE_DECLARE_NON_COPYABLE (ShowDocumentSendingPause)
    };

    /** The settings sections found under the root of a parsed show document, each the first
        of its name, in the reader's order, under a "cereal" root: the document the settings
        reader takes. Written from the tree already parsed, so the console's own text is read
        once. */
    std::string showSettingsDocument (const pugi::xml_node& root)
    {
        struct Text : pugi::xml_writer
        {
            void write (const void* data, std::size_t size) override { text.append (static_cast<const char*> (data), size); }
            std::string text;
        } out;

        // Each section is printed where it lies in the parsed show, without a copy of its tree.
        out.text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cereal>";

        for (const auto* name : QuenlorOscRemoteControl::showDocumentSections)
            if (const auto section = root.child (name))
                section.print (out, "", pugi::format_raw, pugi::encoding_utf8);

        out.text += "</cereal>\n";
        return std::move (out.text);
    }
}

//==============================================================================
class QuenlorOscRemoteControl::ShowListGathering : private juce::AsyncUpdater
{
public:
    explicit ShowListGathering (QuenlorOscRemoteControl& r) : remote (r) {}
    ~ShowListGathering() override { cancelPendingUpdate(); }

    void clear()
    {
        text.clear();
        entries = 0;
        leftOut = 0;
        triggerAsyncUpdate();
    }

    void add (const juce::String& entry)
    {
        const auto* utf8 = entry.toRawUTF8();
        const auto length = std::strlen (utf8);
        const auto separator = entries > 0 ? (size_t) 1 : (size_t) 0;

        if (leftOut > 0 || text.size() + separator + length > maxShowListBytes)
        {
            if (leftOut++ == 0)
                juce::Logger::writeToLog ("Video console " + remote.host + ": the show list passes " + juce::String ((juce::int64) maxShowListBytes)
                                          + " bytes after " + juce::String (entries) + " shows; the shows after them are not listed");

            return;
        }

        if (separator > 0)
            text.push_back ('\n');

        text.append (utf8, length);
        ++entries;
        triggerAsyncUpdate();
    }

private:
    void handleAsyncUpdate() override { remote.model.showList.set (juce::String::fromUTF8 (text.data(), (int) text.size())); }

    QuenlorOscRemoteControl& remote;
    std::string text;
    int entries = 0, leftOut = 0;
};

//==============================================================================
QuenlorOscRemoteControl::QuenlorOscRemoteControl (QuenlorInfo* sharedModel)
    : ownModel (sharedModel == nullptr ? std::make_unique<QuenlorInfo>() : nullptr),
      model (sharedModel != nullptr ? *sharedModel : *ownModel),
      factoryResetCode (SettingsDefaults::videoConsoleFactoryResetCode.defaultValue)
{
    auto& videoInputs = model.videoInputs;
    auto& ndiSources = model.ndiSources;

    for (size_t i = 0; i < videoInputs.size(); ++i)
        videoInputBridges.push_back (std::make_unique<VideoInputBridgeSet> (videoInputs[i], (int) i, oscConnection));

    ndiStreamMapBridge = std::make_unique<NDIStreamMapBridge> (model.ndiStreams, oscConnection);

    for (size_t i = 0; i < ndiSources.size(); ++i)
        ndiSourceBridges.push_back (std::make_unique<NDISourceBridges> (ndiSources[i], (int) i, oscConnection));

    ndiSenderBridges = std::make_unique<NDISenderBridges> (model.ndiSender, oscConnection);
    ndiReceiverBridges = std::make_unique<NDIReceiverBridges> (model.ndiReceiver, oscConnection);
    ndiGeneralBridges = std::make_unique<NDIGeneralBridges> (model.ndiGeneral, oscConnection);

    VideoConsoleOsc::NDIShowTargets ndiTargets { {}, ndiSenderBridges.get(), ndiReceiverBridges.get(), ndiGeneralBridges.get() };

    for (auto& s : ndiSourceBridges)
        ndiTargets.sources.push_back (s.get());

    deviceAddresses = std::make_unique<VideoConsoleOsc::DeviceAddresses> (model, oscConnection);
    sceneAddresses = std::make_unique<VideoConsoleOsc::SceneAddresses> (model, oscConnection);
    slotAddresses = std::make_unique<VideoConsoleOsc::SlotAddresses> (model, oscConnection);
    showLevelAddresses = std::make_unique<VideoConsoleOsc::ShowLevelAddresses> (model, oscConnection, std::move (ndiTargets));
    audioBridges = std::make_unique<QuenlorAudioOscBridges> (model, oscConnection);
    audioSettingsBridges = std::make_unique<QuenlorAudioSettingsBridges> (model.audioSettings, oscConnection);
    autoSwitchingBridges = createAutoSwitchingBridges (model.autoSwitching, oscConnection);
    logsBridges = std::make_unique<LogsOscBridges> (model, oscConnection);
    remoteCommands = std::make_unique<VideoConsoleOsc::RemoteCommands> (*this, *slotAddresses);
    showListGathering = std::make_unique<ShowListGathering> (*this);

    oscConnection.messageReceived.connect ([this] (const juce::OSCMessage& m) { handleOscMessage (m); });
}

QuenlorOscRemoteControl::~QuenlorOscRemoteControl() = default;

//==============================================================================
bool QuenlorOscRemoteControl::connect()
{
    if (host.isEmpty())
        return false;

    if (oscConnection.isConnected())
        return true;

    return oscConnection.connect (host, false);
}

void QuenlorOscRemoteControl::disconnect()
{
    oscConnection.disconnect (-1, true);
}

void QuenlorOscRemoteControl::setAddress (const juce::String& deviceText, const juce::String& hostToUse)
{
    // The console's own name is shown once it reports it; this one is a placeholder until
    // then and notifies nobody.
    model.deviceSettings.deviceName.value = deviceText;
    host = hostToUse;
}

bool QuenlorOscRemoteControl::setDefaultLayerTransform (float scale, int x, int y)
{
    const auto frame = QuenlorTypes::frameRectangle;

    // The placement comes from the console's layout catalogue, which may hold any number.
    if (! (scale > 0.0f && scale <= 1.0f) || ! frame.contains (x, y))
    {
        juce::Logger::writeToLog ("Video console " + host + ": the picture-in-picture placement (scale " + juce::String (scale)
                                  + ", left " + juce::String (x) + ", top " + juce::String (y)
                                  + ") does not fit the frame; the previous one is kept");
        return false;
    }

    defaultLayerScale = scale;
    defaultLayerX = x;
    defaultLayerY = y;
    return true;
}

bool QuenlorOscRemoteControl::sendMessage (const juce::String& address, std::initializer_list<juce::OSCArgument> arguments)
{
    return VideoConsoleOsc::sendOscMessage (oscConnection, address, arguments);
}

bool QuenlorOscRemoteControl::sendButton (int button, bool pressed)
{
    return sendMessage ("/device/button", { button, pressed ? 1 : 0 });
}

//==============================================================================
void QuenlorOscRemoteControl::applyReportedName (const juce::String& name)
{
    deviceAddresses->applyReportedName (name);
}

bool QuenlorOscRemoteControl::handleOscMessage (const juce::OSCMessage& message)
{
    const auto address = message.getAddressPattern().toString();

    // True when the address begins with the family's prefix; rest is then what follows it.
    juce::String rest;
    const auto under = [&address, &rest] (juce::StringRef familyPrefix) {
        if (! address.startsWith (familyPrefix))
            return false;

        rest = address.substring (familyPrefix.length());
        return true;
    };

    // Tried in this order; the first row that takes the message ends the routing, with the
    // family's flag. Exact addresses come before the prefixes that would also match them,
    // and the show's scene, slot and stream families before the show level.
    if (address == VideoConsoleNames::metersValuesAddress)
        return true;   // the meters client listens to the connection itself

    if (deviceAddresses->handleNetworkSettingsMessage (message))
        return true;

    if (address == VideoConsoleKeys::deviceTargetLockedAddress)
        return deviceAddresses->handleTargetLockMessage (message);

    if (address.startsWith (VideoConsoleKeys::ndiStreamsAddress))
        return handleNdiStreamsMessage (message);

    if (address == "/show")
    {
        handleShowDocument (getOscStringArgument (message, 0));
        return true;
    }

    if (address == "/pipLayouts")
        return deviceAddresses->handleLayoutCatalogueMessage (message);

    if (under ("/show/scene/"))
        return sceneAddresses->handleSceneMessage (rest, message);

    if (under ("/show/stream/"))
        return slotAddresses->handleStreamMessage (rest, message);

    if (under ("/show/MediaFiles/"))
        return slotAddresses->handleMediaFilesMessage (rest, message);

    if (under ("/show/OverlayFiles/"))
        return slotAddresses->handleOverlayFilesMessage (rest, message);

    if (under ("/show/"))
        return showLevelAddresses->handleShowMessage (rest, message);

    if (address.startsWith ("/showlist/"))
    {
        handleShowListMessage (address, message);
        return true;
    }

    if (address.startsWith ("/diskStatus/"))
        return handleDiskStatusMessage (address, message);

    if (under ("/device/"))
        return deviceAddresses->handleDeviceMessage (rest, message);

    if (address.startsWith ("/videoIn/"))
        return handleVideoInMessage (address, message);

    if (audioBridges->handleMessage (address, message) || audioSettingsBridges->handleMessage (address, message) || logsBridges->handleMessage (address, message))
        return true;

    if (under ("/wifiAPs/"))
        return deviceAddresses->handleAccessPointMessage (rest, message);

    if (address == "/menuSelected")
        return deviceAddresses->handleMenuMessage (message);

    if (address == "/uiButtonMode")
        return deviceAddresses->handleButtonModeMessage (message);

    if (address == VideoConsoleKeys::mediaMetaAddress)
        return slotAddresses->handleMediaMetaMessage (message);

    if (address.startsWith (VideoConsoleKeys::developerAddress))
        return true;

    return false;
}

bool QuenlorOscRemoteControl::handleVideoInMessage (const juce::String& address, const juce::OSCMessage& message)
{
    // The input number: digits only, 1 to 6 (a number too long for any int is none of them).
    const auto rest = address.substring (9);
    const auto number = rest.upToFirstOccurrenceOf ("/", false, false);
    const auto key = rest.fromFirstOccurrenceOf ("/", false, false);

    if (number.isEmpty() || number.length() > 1 || ! number.containsOnly ("0123456789") || key.isEmpty())
        return false;

    const auto index = number.getIntValue() - 1;

    if (! juce::isPositiveAndBelow (index, (int) videoInputBridges.size()))
        return false;

    // Every value is one string; another type is refused rather than read as an empty text.
    if (message.isEmpty() || ! message[0].isString())
        return false;

    return videoInputBridges[(size_t) index]->applyKey (key, message[0].getString());
}

void QuenlorOscRemoteControl::handleShowDocument (const juce::String& text)
{
    // Everything below reaches the model through the bridges, and the settings reader writes
    // the model directly: whatever a listener would send in answer is the console's own
    // state, so the link sends nothing until the show is in.
    const ShowDocumentSendingPause pause (oscConnection);

    pugi::xml_document document;
    VlzShow show;

    // The console's text is read once; a text that is cut short or is no show changes
    // nothing, since what was parsed before the fault would clear the layers and streams it
    // did not reach. Only the text's size is logged: it holds stream keys.
    if (text.isNotEmpty() && ! (PeerXml::parse (document, text) && show.loadXml (document)))
    {
        juce::Logger::writeToLog ("Video console " + host + ": a show document of " + juce::String (text.getNumBytesAsUTF8())
                                  + " bytes is not a show; nothing of it was applied");
        return;
    }

    showDocumentApplied = false;
    applyShowDocument (show);

    // The empty text has no root, and so no settings sections.
    if (text.isNotEmpty())
        loadQuenlorSettingsXml (model, showSettingsDocument (document.document_element()), true);

    showDocumentApplied = true;
}

void QuenlorOscRemoteControl::applyShowDocument (const VlzShow& show)
{
    showLevelAddresses->applyShowName (show);
    sceneAddresses->applyShowScenes (show);
    slotAddresses->applyShowMediaFiles (show);
    showLevelAddresses->applyShowAttributes (show);

    if (const auto level = show.getAttribute ("monitor_level"); level.isNotEmpty())
        audioSettingsBridges->fixedLevelBridge->setFromWire (level == "fixed");

    slotAddresses->applyShowStreams (show);
    showLevelAddresses->applyShowLogo (show);
}

void QuenlorOscRemoteControl::handleShowListMessage (const juce::String& address, const juce::OSCMessage& message)
{
    auto rest = address.fromFirstOccurrenceOf ("/showlist/", false, false);

    if (rest == "clear")
    {
        showListGathering->clear();
        return;
    }

    // The number only says whether the entry counts; entries keep their arrival order.
    if (takeLeadingIndex (rest) < 1)
        return;

    showListGathering->add (getOscStringArgument (message, 0) + "(" + getOscStringArgument (message, 1) + ")["
                            + getOscStringArgument (message, 2) + "][" + getOscStringArgument (message, 3) + "]");
}

bool QuenlorOscRemoteControl::handleDiskStatusMessage (const juce::String& address, const juce::OSCMessage& message)
{
    auto rest = address.fromFirstOccurrenceOf ("/diskStatus/", false, false);

    if (rest == "clear")
    {
        model.mediaStorage.clear();
        model.recordingsStorage.clear();
        return true;
    }

    if (takeLeadingIndex (rest) == 0 || rest != "disk")
        return false;

    // The kinds are the console's own words, compared exactly.
    const auto kind = getOscStringArgument (message, 0);
    QuenlorInfo::StorageInfo* storage = nullptr;

    if (kind == "uSD" || kind == "EMMC")
        storage = &model.mediaStorage;
    else if (kind == "USB")
        storage = &model.recordingsStorage;

    if (storage == nullptr)
        return true;

    storage->name.set (getOscStringArgument (message, 1));
    storage->totalBytes.set (parseByteCount (getOscStringArgument (message, 2)));
    storage->usedBytes.set (parseByteCount (getOscStringArgument (message, 3)));
    storage->present.set (true);
    return true;
}

bool QuenlorOscRemoteControl::handleNdiStreamsMessage (const juce::OSCMessage& message)
{
    ndiStreamMapBridge->setFromOsc (message);
    return true;
}
