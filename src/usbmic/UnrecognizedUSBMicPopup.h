#pragma once

#include "core/Property_Base.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BasicVLButton;
struct SystemSettingsProperties;

/** The notice box: a warning sign, the request to update the hosted device's firmware and
    "Dismiss", which asks the popup to hide through its show request. */
class UnrecognizedUSBMicComponent : public juce::Component
{
public:
    static constexpr int boxWidth = 780;
    static constexpr int boxHeight = 421;

    explicit UnrecognizedUSBMicComponent (sigslot::signal_st<bool>& showRequest);
    ~UnrecognizedUSBMicComponent() override;

    juce::Button& getDismissButton() noexcept;
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }

    /** The notice's two lines as shown. */
    static juce::String getNoticeText();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<juce::Drawable> warningIcon;
    juce::Rectangle<int> iconArea, textArea;
    std::unique_ptr<BasicVLButton> dismissButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnrecognizedUSBMicComponent)
};

/** The notice that the console's hosted USB device has firmware the console does not fully
    support. A child of the main component over the area right of the sidebar: it dims that
    area and shows the box in its middle (cut at the edges when the area is smaller).

    It follows the console tree's flag: each change to true shows it; only "Dismiss" hides it.
    While shown it clears the shell's shared flag, which is set again when it hides.
    Message thread. */
class UnrecognizedUSBMicPopup : public juce::DialogWindow,
                                private SyncPropertyBase<bool>::Listener
{
public:
    /** mainViewFlag may be null. */
    UnrecognizedUSBMicPopup (SyncTree& consoleTree, Property<bool>* mainViewFlag);
    ~UnrecognizedUSBMicPopup() override;

    /** true shows the notice, false hides it. */
    sigslot::signal_st<bool> showRequest;

    UnrecognizedUSBMicComponent& getContent() noexcept { return *content; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void show (bool shouldShow);

    Property<bool>* const mainViewFlag;
    std::unique_ptr<SystemSettingsProperties> recordingControl;
    std::unique_ptr<UnrecognizedUSBMicComponent> content;
    sigslot::scoped_connection showConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnrecognizedUSBMicPopup)
};
