#pragma once

#include "console/streamer/MixProfileSelector.h"
#include "console/streamer/PresentationSelector.h"
#include "core/Property_Base.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

enum class VLT2UIMode : int;
class SyncTree;

/** A picture of what a mix preset routes: the stream and the headphones, each against the
    microphone, the sound pads, HDMI, USB 1 and USB 2. It routes nothing itself and follows the
    console's preset. */
class MixProfileTable : public juce::Component,
                        private SyncPropertyBase<int>::Listener
{
public:
    /** The stream row, then the headphones row, each in the column order microphone, sound
        pads, HDMI, USB 1, USB 2. */
    using Routing = std::array<bool, 10>;

    /** The header icons, in the order of `iconBounds`. */
    enum Icon
    {
        streamIcon,
        headphonesIcon,
        microphoneIcon,
        soundPadsIcon,
        hdmiIcon,
        usb1Icon,
        usb2Icon,
        numHeaderIcons
    };

    explicit MixProfileTable (SyncTree& consoleTree);
    ~MixProfileTable() override;

    /** What a preset routes; a value without a preset of its own routes everything. */
    static Routing routingOf (int preset);

    void paint (juce::Graphics&) override;
    void resized() override;

    SyncProperty<int> mixPreset;
    Routing routed {};
    /** Three rows of six, row by row: the header row, the stream row, the headphones row. */
    std::array<juce::Rectangle<float>, 18> cells;
    std::array<juce::Rectangle<float>, numHeaderIcons> iconBounds;

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void showRouting (int preset);

    std::array<std::unique_ptr<juce::Drawable>, numHeaderIcons> headerIcons;
    std::unique_ptr<juce::Drawable> routedIcon, mutedIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixProfileTable)
};

/** The lower band of the streamer console's home page: the four use-case mix profiles, the
    custom mix, a description and a routing picture of the active profile and, while the
    Presentation profile is active, the pads' presentation mode. Everything it shows follows
    the console's preset and presentation mode; a click writes the console and the page
    changes only when the value comes back. The presentation mode is the exception: it is the
    session record's mirror, which takes a click at once and outlives the console's model; it
    is null while the streamer has no model, and the presentation row then never shows. Message thread only. */
class PlektraQuickSetup : public juce::Component,
                          private SyncPropertyBase<int>::Listener
{
public:
    /** The description of one preset: "The" (or "A"), the profile's name in bold and what the
        profile does. */
    class ModeDescriptor : public juce::Component
    {
    public:
        explicit ModeDescriptor (int presetValue);

        /** The description after the profile's name; empty for a value without a preset. */
        static juce::String descriptionOf (int presetValue);

        void paint (juce::Graphics&) override;

        const int preset;
        juce::AttributedString text;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModeDescriptor)
    };

    /** "Custom": leads to the audio setup page. */
    class CustomButton : public juce::Button
    {
    public:
        CustomButton();

        void resized() override;
        void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

        juce::Label label;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomButton)
    };

    static constexpr int bandHeight = 248;
    static constexpr std::array<int, 4> modeValues { 0, 1, 2, 3 };
    static constexpr std::array<int, 5> descriptorValues { 0, 1, 2, 3, -1 };
    /** The page selector's value of the audio setup page. */
    static constexpr int audioSetupPage = 1;

    PlektraQuickSetup (SyncTree& syncTree, Property<VLT2UIMode>& pageSelector, sigslot::signal_st<bool>& presentationInfoRequest,
                       Property<bool>* presenterMode);
    ~PlektraQuickSetup() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::Rectangle<int>& getBandArea() const noexcept { return bandArea; }

    SyncProperty<int> mixPreset;
    std::array<std::unique_ptr<MixProfileButton>, modeValues.size()> modeButtons;
    MixProfileTable routingTable;
    CustomButton customButton;
    std::array<std::unique_ptr<ModeDescriptor>, descriptorValues.size()> descriptors;
    juce::Label titleLabel, presentationLabel;
    PlektraInfoButton infoButton;
    PresentationOnOffButton presentationOnButton { true };
    PresentationOnOffButton presentationOffButton { false };

private:
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void showPreset (int preset);
    void showPresenterMode (bool active);

    Property<VLT2UIMode>& pageSelector;
    sigslot::signal_st<bool>& presentationInfoRequest;
    Property<bool>* const presenterMode;
    sigslot::scoped_connection presenterModeConnection;
    juce::Rectangle<int> bandArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlektraQuickSetup)
};
