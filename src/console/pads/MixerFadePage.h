#pragma once

#include "console/pads/DraggableValueLabel.h"
#include "model/SoundPads.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class DeviceConfigButton;

/** The fade settings of a mixer pad: the fade-out and fade-in times (0 to 3 seconds, dragged,
    wheeled or typed) and whether the host's microphone is left out of the fade. It follows the
    selected pad by itself (a negative index keeps the pad). The variants only name the
    toggle. Message thread only. */
class MixerFadePage : public juce::Component,
                      private juce::Button::Listener,
                      private juce::Label::Listener,
                      private SyncPropertyBase<bool>::Listener,
                      private SyncPropertyBase<float>::Listener
{
public:
    static constexpr float maximumSeconds = 3.0f;

    MixerFadePage (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex);
    ~MixerFadePage() override;

    void showPad (int padIndex);

    DraggableValueLabel& getFadeOutLabel() noexcept { return fadeOutValue; }
    DraggableValueLabel& getFadeInLabel() noexcept { return fadeInValue; }
    DeviceConfigButton& getExcludeToggle() const noexcept { return *excludeToggle; }
    const juce::Label& getExcludeLabel() const noexcept { return excludeLabel; }
    const juce::Label& getFadeOutTitle() const noexcept { return fadeOutTitle; }
    const juce::Label& getFadeInTitle() const noexcept { return fadeInTitle; }
    juce::Rectangle<int> getIconBounds (int i) const noexcept { return iconBounds[(size_t) i]; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    juce::Label excludeLabel;

private:
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<float>*) override;
    void releasePad();
    /** A dragged or typed time, limited to 0 to 3 seconds, written when it differs. */
    void secondsChosen (SyncProperty<float>& seconds, float value);

    std::shared_ptr<VlSyncTypes::Pad> currentPad;
    VlSyncTypes::SoundPads& pads;
    const juce::String description;
    juce::Rectangle<int> textArea;
    juce::Label fadeOutTitle, fadeInTitle, fadeOutUnit, fadeInUnit;
    DraggableValueLabel fadeOutValue, fadeInValue;
    juce::Path fadeOutOutline, fadeInOutline;
    std::array<std::unique_ptr<juce::Drawable>, 2> icons;
    std::array<juce::Rectangle<int>, 2> iconBounds;
    std::unique_ptr<DeviceConfigButton> excludeToggle;
    sigslot::scoped_connection fadeOutConnection, fadeInConnection, padConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerFadePage)
};

/** The main and compact consoles: "Exclude Host". */
class MixerFadePageVLT2Brisa : public MixerFadePage
{
public:
    MixerFadePageVLT2Brisa (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex);
};

/** The streamer: "Exclude Microphone". */
class MixerFadePagePlektra : public MixerFadePage
{
public:
    MixerFadePagePlektra (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex);
};
