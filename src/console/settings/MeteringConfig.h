#pragma once

#include "model/ConsoleTypes.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SyncTree;

/** The metering page of the device configuration: how the console draws its level meters,
    "Default" or "Broadcast", each a choice with its title, a preview of the meters and a
    description. The page owns the console's setting; both choices follow it. Message thread
    only. */
class MeteringConfig : public juce::Component
{
public:
    /** One style: drawn at full strength while the console uses it, faded otherwise. */
    class MeteringStyleButton : public juce::Button,
                                private SyncPropertyBase<MeteringType>::Listener
    {
    public:
        MeteringStyleButton (SyncProperty<MeteringType>& metering, MeteringType value);
        ~MeteringStyleButton() override;

        bool isSelectedChoice() const noexcept { return selected; }
        juce::Label& getTitle() noexcept { return title; }
        juce::Colour getTextColour() const noexcept { return textColour; }
        juce::Rectangle<int> getPreviewArea() const noexcept { return previewArea; }
        juce::Rectangle<int> getDescriptionArea() const noexcept { return descriptionArea; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        void syncPropertyChanged (SyncPropertyBase<MeteringType>*) override;
        void showSelection();

        SyncProperty<MeteringType>& metering;
        const MeteringType value;
        bool selected = false;
        std::unique_ptr<juce::Drawable> preview;
        juce::Label title;
        juce::String description;
        juce::Colour textColour;
        juce::Rectangle<int> previewArea, descriptionArea;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeteringStyleButton)
    };

    explicit MeteringConfig (SyncTree& syncTree);
    ~MeteringConfig() override;

    SyncProperty<MeteringType>& getMetering() noexcept { return metering; }
    MeteringStyleButton& getBroadcastButton() const noexcept { return *broadcastButton; }
    MeteringStyleButton& getDefaultButton() const noexcept { return *defaultButton; }

    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    // Built first and destroyed last: the buttons listen to it.
    SyncProperty<MeteringType> metering;
    std::unique_ptr<MeteringStyleButton> broadcastButton, defaultButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeteringConfig)
};
