#include "videoconsole/ui/sceneeditor/VideoSourcePanel.h"

#include "devices/videoconsole/model/QuenlorBoardConfig.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "engine/session/VideoConsoleMirror.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/sceneeditor/ControlSectionLook.h"
#include "videoconsole/ui/sceneeditor/OutlinedPopupMenuLookAndFeel.h"

#include <algorithm>
#include <map>

namespace videosourcepanel
{
    const juce::Colour grey { 0xff6c6c6cu };
    const juce::Colour confirmColour { 0xff1fef81u };
    const juce::Colour cancelColour { 0xffff0055u };

    void styleBox (juce::ComboBox& box, OutlinedPopupMenuLookAndFeel& lookAndFeel)
    {
        box.setComponentID (CorvaneStyles::outlinedStyle);
        box.getProperties().set (CorvaneStyles::fontSizeKey, 16.0);
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
        box.setTextWhenNothingSelected (juce::translate ("NONE"));
        box.setLookAndFeel (&lookAndFeel);
    }

    constexpr bool isConnected (QuenlorTypes::ConnectionStatus s) noexcept { return s == QuenlorTypes::connected; }
}

VideoSourcePanel::VideoSourcePanel (const VideoConsoleHandle& s, QuenlorTypes::VideoInput& workingInput,
                                    VLZephanDialogues& d)
    : console (s),
      current (console.info()),
      input (workingInput),
      dialogues (d),
      lookAndFeel (std::make_unique<OutlinedPopupMenuLookAndFeel>())
{
    namespace V = videosourcepanel;

    styleControlSectionLabel (sourceHeading, juce::translate ("SELECT SOURCE").toUpperCase(), V::grey);
    addAndMakeVisible (sourceHeading);
    addAndMakeVisible (sourceSeparator);
    V::styleBox (sourceBox, *lookAndFeel);
    sourceBox.addListener (this);
    addAndMakeVisible (sourceBox);

    styleControlSectionLabel (ndiHeading, juce::translate ("NDI DEVICE").toUpperCase(), V::grey);
    addChildComponent (ndiHeading);
    addChildComponent (ndiSeparator);
    V::styleBox (ndiBox, *lookAndFeel);
    ndiBox.addListener (this);
    addChildComponent (ndiBox);

    status.setJustification (juce::Justification::centred);

    ownConnections.emplace_back (input.type.changed.connect ([this] (VideoSourceType t) { applySourceType (t); }));
    ownConnections.emplace_back (input.standard.changed.connect ([this] (const juce::String&) { updateStatus(); }));
    applySourceType (input.type.get());
    bindToModel();
}

VideoSourcePanel::~VideoSourcePanel()
{
    boardConnection.disconnect();
    ownConnections.clear();
    sourceBox.removeListener (this);
    ndiBox.removeListener (this);
    sourceBox.setLookAndFeel (nullptr);
    ndiBox.setLookAndFeel (nullptr);
}

int VideoSourcePanel::receiverOf (int type) noexcept
{
    return isNetworkVideoInput (type) ? type - 8 : -1;
}

void VideoSourcePanel::bindToModel()
{
    // The window's current console, bound once: it announces what differs when it moves.
    auto& model = current;
    auto& c = ownConnections;
    const auto statusChanged = [this] (ConnectionStatus st) { onNetworkStatusChanged (st); };

    // The USB-C 2 link counts as a wired connection too, so a change of it alone must be heard.
    for (auto* link : { &model.usbTetherStatus, &model.wifiStatus, &model.wiredStatus, &model.usb2Status })
        c.emplace_back (link->changed.connect (statusChanged));

    c.emplace_back (model.ndiStreams.changed.connect ([this] (const std::map<juce::String, std::vector<juce::String>>&) { refillNdiSources(); }));
    c.emplace_back (model.live.changed.connect ([this] (bool) { updateEnablement(); }));
    c.emplace_back (model.record.changed.connect ([this] (bool) { updateEnablement(); }));

    for (auto& receiver : model.ndiSources)
        c.emplace_back (receiver.nameAndAddress.changed.connect ([this] (const NdiSource&) { refillNdiSources(); }));

    // The board is the slot's, not in the console's model: read again with each move.
    c.emplace_back (console.moved().connect ([this] {
        ++moves;
        followBoard();
    }));

    updateEnablement();
    followBoard();
    onNetworkStatusChanged (model.wiredStatus.get());
}

void VideoSourcePanel::followBoard()
{
    boardConnection = console.mirror().boardModel.changed.connect ([this] (QuenlorBoardConfig::Model) {
        refillSources();
        applySourceType (input.type.get());
    });
    refillSources();
    applySourceType (input.type.get());
}

void VideoSourcePanel::onNetworkStatusChanged (ConnectionStatus)
{
    auto& model = current;
    ethernetConnected = videosourcepanel::isConnected (model.wiredStatus.get()) || videosourcepanel::isConnected (model.usb2Status.get());
    updateStatus();
    refillSources();
}

void VideoSourcePanel::updateEnablement()
{
    auto& model = current;
    const auto free = ! model.record.get() && ! model.live.get();
    sourceBox.setEnabled (free);
    ndiBox.setEnabled (free);
}

void VideoSourcePanel::refillSources()
{
    sourceBox.clear (juce::dontSendNotification);
    const auto board = getVideoSourceIdTable (console.mirror().boardModel.get());

    for (const auto id : board.videoInputIds)
    {
        const auto name = getVideoInputName (id);

        if (id == -2 || name.isEmpty())
            continue;

        sourceBox.addItem (name, id + 2);

        if (isNetworkVideoInput (id) && ! ethernetConnected)
            sourceBox.setItemEnabled (id + 2, false);
    }

    applySourceType (input.type.get());
}

void VideoSourcePanel::applySourceType (VideoSourceType type)
{
    sourceBox.setSelectedId ((int) type + 2, juce::dontSendNotification);

    const auto isNetwork = receiverOf (type) >= 0;
    ndiHeading.setVisible (isNetwork);
    ndiSeparator.setVisible (isNetwork);
    ndiBox.setVisible (isNetwork);

    refillNdiSources();
    preferredHeight.set (isNetwork ? 240 : 167);
    repaint();
}

void VideoSourcePanel::refillNdiSources()
{
    const auto k = receiverOf (input.type.get());

    if (k < 0)
        return;

    auto& model = current;
    const auto shownSource = model.ndiSources[(size_t) k].nameAndAddress.get();
    // Read through get: the current console's model refers to the console's own.
    const auto streams = model.ndiStreams.get();

    ndiBox.clear (juce::dontSendNotification);
    ndiBox.addItem (juce::translate ("NONE"), noneNdiItemId);
    auto toSelect = noneNdiItemId;

    const auto assigned = shownSource.first.isNotEmpty() || shownSource.second.isNotEmpty();

    // A receiver keeps showing a source whose device has left the network, until the user
    // picks another one.
    if (assigned && streams.find (shownSource.first) == streams.end())
    {
        ndiBox.addItem (shownSource.first, vanishedNdiItemId);
        ndiBox.setItemEnabled (vanishedNdiItemId, false);
        toSelect = vanishedNdiItemId;
    }

    int i = 0;

    for (const auto& [deviceName, sources] : streams)
        for (const auto& sourceName : sources)
        {
            ++i;
            const auto text = sources.size() == 1 ? deviceName : deviceName + " | " + sourceName;

            if (text.isNotEmpty())
                ndiBox.addItem (text, i);

            if (NdiSource (deviceName, sourceName) == shownSource)
                toSelect = i;
        }

    ndiBox.setSelectedId (toSelect, juce::dontSendNotification);
    updateStatus();
}

bool VideoSourcePanel::findListedNdiSource (int itemId, NdiSource& found) const
{
    int i = 0;

    const auto streams = current.ndiStreams.get();

    for (const auto& [deviceName, sources] : streams)
        for (const auto& sourceName : sources)
            if (++i == itemId)
            {
                found = { deviceName, sourceName };
                return true;
            }

    return false;
}

void VideoSourcePanel::updateStatus()
{
    status.clear();

    if (receiverOf (input.type.get()) < 0 || ethernetConnected)
    {
        status.append (input.standard.get(), makeVideoFont (16.0f), videosourcepanel::grey);
    }
    else
    {
        status.append (juce::translate ("DISCONNECTED"), makeVideoFont (16.0f), juce::Colour (0xffffdf37u));
        status.append (juce::translate ("\nPLEASE CONNECT ETHERNET"), makeVideoFont (16.0f), videosourcepanel::grey);
    }

    repaint();
}

void VideoSourcePanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &sourceBox)
        sourceChosen (sourceBox.getSelectedId());
    else if (box == &ndiBox)
        ndiSourceChosen (ndiBox.getSelectedId());
}

void VideoSourcePanel::sourceChosen (int itemId)
{
    namespace V = videosourcepanel;

    if (itemId == 0)
        return;

    const auto chosen = VideoSourceType (itemId - 2);
    auto& model = current;

    if (itemId != 1)
    {
        const auto taken = std::any_of (model.videoInputs.begin(), model.videoInputs.end(), [this, chosen] (const auto& other) {
            return other.index.get() != input.index.get() && other.type.get() == chosen;
        });

        if (taken)
        {
            // The box answers later: its answer acts only on the console and the input it
            // was asked for, and only while this panel still exists.
            const auto asked = moves;
            const auto inputIndex = input.index.get();
            juce::Component::SafePointer<VideoSourcePanel> self (this);

            dialogues.showDialogue (
                getVideoInputName (chosen) + juce::translate (" ALREADY ASSIGNED.\n REPLACE ? "), juce::translate ("REPLACE"),
                juce::translate ("CANCEL"),
                [self, asked, chosen, inputIndex] {
                    if (self != nullptr && self->moves == asked)
                        self->assignInputSource (chosen, inputIndex);
                },
                [self] {
                    if (self != nullptr)
                        self->applySourceType (self->input.type.get());
                },
                V::confirmColour, V::cancelColour, nullptr, 0, 0);
            return;
        }
    }

    input.type.set (chosen);
}

void VideoSourcePanel::assignInputSource (VideoSourceType type, int inputIndex)
{
    auto& model = current;

    for (auto& other : model.videoInputs)
        if (other.index.get() != inputIndex && other.type.get() == type)
            other.type.set (QuenlorTypes::videoSourceNone);

    // The input being edited goes through the working record, whose binding carries it to
    // the console once; a write on the console's record would come back over the binding.
    if (input.index.get() == inputIndex)
    {
        input.type.set (type);
        return;
    }

    for (auto& target : model.videoInputs)
        if (target.index.get() == inputIndex)
            target.type.set (type);
}

void VideoSourcePanel::ndiSourceChosen (int itemId)
{
    namespace V = videosourcepanel;
    const auto k = receiverOf (input.type.get());

    if (k < 0 || itemId == 0 || itemId == vanishedNdiItemId)
        return;

    NdiSource chosen;

    if (itemId != noneNdiItemId && ! findListedNdiSource (itemId, chosen))
        return;

    auto& model = current;

    if (itemId != noneNdiItemId)
        for (int j = 0; j < (int) model.ndiSources.size(); ++j)
        {
            // The receiver being set holding it already is no conflict.
            if (j == k || model.ndiSources[(size_t) j].nameAndAddress.get() != chosen)
                continue;

            const auto asked = moves;
            juce::Component::SafePointer<VideoSourcePanel> self (this);

            dialogues.showDialogue (
                chosen.first + juce::String::formatted (juce::translate (" ALREADY ASSIGNED TO NDI %d.\n REPLACE ? "), j + 1),
                juce::translate ("REPLACE"), juce::translate ("CANCEL"),
                [self, asked, chosen, k] {
                    if (self != nullptr && self->moves == asked)
                        self->assignNdiSource (chosen, k);
                },
                [self] {
                    if (self != nullptr)
                        self->refillNdiSources();
                },
                V::confirmColour, V::cancelColour, nullptr, 0, 0);
            return;
        }

    model.ndiSources[(size_t) k].nameAndAddress.set (chosen);
}

void VideoSourcePanel::assignNdiSource (const NdiSource& source, int slot)
{
    auto& receivers = current.ndiSources;

    // The previous holder lets go first, so no two receivers ever take one source.
    for (int j = 0; j < (int) receivers.size(); ++j)
        if (j != slot && receivers[(size_t) j].nameAndAddress.get() == source)
            receivers[(size_t) j].nameAndAddress.set ({});

    if (slot >= 0 && slot < (int) receivers.size())
        receivers[(size_t) slot].nameAndAddress.set (source);
}

void VideoSourcePanel::resized()
{
    auto area = getLocalBounds();

    placeNextRow (area, sourceHeading, 11, 19);
    placeNextRow (area, sourceSeparator, 0, 1);
    placeNextRow (area, sourceBox, 12, 29);
    placeNextRow (area, ndiHeading, 12, 19);
    placeNextRow (area, ndiSeparator, 0, 1);
    placeNextRow (area, ndiBox, 12, 29);
}

void VideoSourcePanel::paint (juce::Graphics& g)
{
    auto top = std::min (getHeight(), 83);

    if (ndiHeading.isVisible())
        top += 73;

    const auto remaining = getHeight() - top;
    g.setColour (videosourcepanel::grey);
    g.drawRect (juce::Rectangle<float> (1.0f, (float) top + 1.0f, (float) std::max (0, getWidth() - 2), (float) std::max (0, remaining - 2)), 2.0f);
    status.draw (g, juce::Rectangle<int> (0, top, getWidth(), std::max (0, remaining)).toFloat());
}
