#pragma once

#include "core/Property_Base.h"
#include "processors/ChannelProcessorType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ChannelEcho;
class ChannelReverb;
class SyncTree;

namespace VlSyncTypes
{
    class CurrentChannel;
}

/** The voice effects of the console's selected channel, in the channel configuration dialog:
    the echo editor or the reverb editor, as the dialog's effect type says, over a Done button
    that closes the panel again. Both editors stay bound to the selected channel whether shown
    or not. Message thread only. */
class ChannelEffects : public juce::Component
{
public:
    /** A dark rounded plate with its text. */
    class DoneButton : public juce::Button
    {
    public:
        DoneButton();

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Label label;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoneButton)
    };

    /** The effect type is the dialog's and must outlive the panel. The editors stay hidden
        until the type next changes. */
    ChannelEffects (SyncTree* device, Property<ChannelFXTypes>& type);
    ~ChannelEffects() override;

    /** Shows the editor of that type (none for channelFxNone); nothing while the console has
        no channel selected. */
    void showEffect (ChannelFXTypes t);

    void resized() override;

    VlSyncTypes::CurrentChannel& getCurrentChannel() const noexcept { return *currentChannel; }
    ChannelEcho& getEchoEditor() const noexcept { return *echoEditor; }
    ChannelReverb& getReverbEditor() const noexcept { return *reverbEditor; }
    DoneButton& getDoneButton() const noexcept { return *doneButton; }

    /** The editors' height at most; the Done button sits in the rows below. */
    static constexpr int editorHeight = 244;

private:
    // Destroyed in reverse: the editors listen to the current channel, which outlives them.
    std::unique_ptr<VlSyncTypes::CurrentChannel> currentChannel;
    std::unique_ptr<ChannelEcho> echoEditor;
    std::unique_ptr<ChannelReverb> reverbEditor;
    std::unique_ptr<DoneButton> doneButton;
    sigslot::scoped_connection typeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelEffects)
};
