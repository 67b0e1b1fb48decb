#pragma once

#include "model/SoundPads.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

/** The back channel of a mixer pad: while the pad is pressed, the console makes a mix of the
    channels and sources lit here. Channel 1 is always in it; every other button toggles its
    pad flag. It follows the selected pad by itself (a negative index keeps the pad). The
    variants add the console's channel buttons. Message thread only. */
class BackChannelPage : public juce::Component,
                        private juce::Button::Listener,
                        private SyncPropertyBase<bool>::Listener
{
public:
    /** One member of the mix: a channel number (kinds 0 to 3) or a source icon (4 to 6, 8 to 10). */
    class BackChanButton : public juce::Button
    {
    public:
        explicit BackChanButton (int kind);

        void setOn (bool);
        bool isOn() const noexcept { return on; }
        int getKind() const noexcept { return kind; }
        juce::Rectangle<int> getIconBounds() const noexcept { return iconBounds; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        const int kind;
        std::unique_ptr<juce::Drawable> icon;
        juce::Rectangle<int> iconBounds;
        juce::Label caption;
        juce::Colour fill;
        juce::String name;
        bool on = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackChanButton)
    };

    static constexpr int numSources = 6;

    BackChannelPage (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex);
    ~BackChannelPage() override;

    void showPad (int padIndex);

    int getNumChannelButtons() const noexcept { return (int) channelButtons.size(); }
    BackChanButton& getChannelButton (int i) const { return *channelButtons[(size_t) i]; }
    /** USB 1 chat, USB 2 main, Bluetooth, Ringlo 1 to 3. */
    BackChanButton& getSourceButton (int i) const { return *sourceButtons[(size_t) i]; }
    juce::Rectangle<int> getChannelArea() const noexcept { return channelArea; }
    const juce::Label& getDescriptionLabel() const noexcept { return descriptionLabel; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** Adds the channel buttons of kinds 0 to count − 1: the first always on and inert. */
    void createChannelButtons (int count);
    void layoutChannelButtons();

private:
    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void releasePad();
    /** The pad flag a button shows, null for channel 1 and channels this console lacks. */
    SyncProperty<bool>* flagOf (const BackChanButton&) const;

    std::vector<std::unique_ptr<BackChanButton>> channelButtons;
    juce::Rectangle<int> channelArea;
    std::shared_ptr<VlSyncTypes::Pad> currentPad;
    VlSyncTypes::SoundPads& pads;
    juce::Label descriptionLabel;
    std::unique_ptr<juce::Drawable> microphoneIcon, pageIcon;
    juce::Rectangle<int> microphoneBounds, pageIconBounds;
    std::array<std::unique_ptr<BackChanButton>, numSources> sourceButtons;
    sigslot::scoped_connection padConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BackChannelPage)
};

/** The main console: channels 1 to 4. */
class BackChannelPageVLT2 : public BackChannelPage
{
public:
    BackChannelPageVLT2 (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex);
    void resized() override;
};

/** The compact console: channels 1 and 2. */
class BackChannelPageBrisa : public BackChannelPage
{
public:
    BackChannelPageBrisa (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex);
    void resized() override;
};
