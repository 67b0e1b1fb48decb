#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/widgets/FillComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

class OutlinedPopupMenuLookAndFeel;
class QuenlorInfo;
class VLZephanDialogues;

namespace QuenlorTypes
{
    struct VideoInput;
}

/** The scene builder's input source section: what feeds the video input being edited (an HDMI
    or USB input, a network input, or nothing) and, for a network input, which NDI source on
    the network its receiver takes. A source another input or receiver already holds is taken
    only after "REPLACE", which clears the previous holder. Network sources are offered only
    while the console has a wired (or USB-C 2) link; both boxes are locked while the console
    records or streams.

    It edits the scene builder's working input record, which the scene builder keeps bound to
    the console's input, and writes the receivers and the other inputs on the console's
    mirror. Message thread. */
class VideoSourcePanel : public juce::Component,
                         private juce::ComboBox::Listener
{
public:
    using VideoSourceType = QuenlorTypes::VideoSourceType;
    using ConnectionStatus = QuenlorTypes::ConnectionStatus;
    using NdiSource = std::pair<juce::String, juce::String>;   // device, source

    /** Every reference must outlive the panel. */
    VideoSourcePanel (const VideoConsoleHandle&, QuenlorTypes::VideoInput& input,
                      VLZephanDialogues& dialogues);
    ~VideoSourcePanel() override;

    /** 240 for a network input (with the NDI box), 167 otherwise. */
    Property<int> preferredHeight { 167 };

    static constexpr int noneNdiItemId = 2147483647;
    static constexpr int vanishedNdiItemId = 2147483646;

    /** Makes `type` the source of the console's input `inputIndex`, taking it from any other
        input that has it. */
    void assignInputSource (VideoSourceType type, int inputIndex);
    /** Makes `source` what NDI receiver `slot` takes, taking it from any other receiver. */
    void assignNdiSource (const NdiSource& source, int slot);
    /** Both boxes usable exactly while the console neither records nor streams. */
    void updateEnablement();
    /** After a change of the console's wired, USB-C 2, Wi-Fi or tether link. */
    void onNetworkStatusChanged (ConnectionStatus status);

    void applySourceType (VideoSourceType type);
    void refillSources();
    void refillNdiSources();
    void updateStatus();

    bool isEthernetConnected() const noexcept { return ethernetConnected; }
    const juce::AttributedString& getStatusText() const noexcept { return status; }
    OutlinedPopupMenuLookAndFeel& getMenuLookAndFeel() const noexcept { return *lookAndFeel; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void bindToModel();
    void followBoard();
    void comboBoxChanged (juce::ComboBox*) override;
    void sourceChosen (int itemId);
    void ndiSourceChosen (int itemId);
    /** The receiver a network type feeds (0 to 3), or -1 for any other type. */
    static int receiverOf (int type) noexcept;
    /** The pair the NDI box lists under that item id, if any. */
    bool findListedNdiSource (int itemId, NdiSource& found) const;

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    /** How many times the current console has moved: a question asked before a move is the
        last console's, and its answer does nothing. */
    int moves = 0;
    QuenlorTypes::VideoInput& input;
    VLZephanDialogues& dialogues;
    const std::unique_ptr<OutlinedPopupMenuLookAndFeel> lookAndFeel;

public:
    juce::Label sourceHeading;
    FillComponent sourceSeparator { juce::Colour (0xff6c6c6cu), FillComponent::rectangle, 3.0f };
    juce::ComboBox sourceBox;
    juce::Label ndiHeading;
    FillComponent ndiSeparator { juce::Colour (0xff6c6c6cu), FillComponent::rectangle, 3.0f };
    juce::ComboBox ndiBox;

private:
    juce::AttributedString status;
    bool ethernetConnected = false;
    std::vector<sigslot::scoped_connection> ownConnections;
    sigslot::scoped_connection boardConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VideoSourcePanel)
};
