#pragma once

#include "console/settings/DeviceDialogParts.h"

#include <memory>

struct SystemUpdateProperties;

/** The warning's panel: "Warning", what a factory reset clears, "Continue" and "Cancel".
    "Continue" hides the dialog first, then asks the console for the reset; "Cancel" only hides
    it. Message thread only. */
class ResetTreeDeviceComp : public juce::Component
{
public:
    static constexpr int panelWidth = 469, panelHeight = 206;

    using DialogButton = DeviceDialogButton;

    ResetTreeDeviceComp (sigslot::signal_st<bool>& showSignal, SystemUpdateProperties& systemUpdate);
    ~ResetTreeDeviceComp() override;

    DialogButton& getContinueButton() noexcept { return *continueButton; }
    DialogButton& getCancelButton() noexcept { return *cancelButton; }
    juce::Label& getTitle() noexcept { return title; }
    juce::TextEditor& getMessage() noexcept { return message; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<DialogButton> continueButton, cancelButton;
    juce::Label title;
    juce::TextEditor message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetTreeDeviceComp)
};

/** The warning before a console's factory reset, over the whole main window. The main
    component shows it when the device information page asks; nothing reaches the console
    unless the user continues. Message thread only. */
class ResetTreeDevicePop : public DeviceDialogWindow
{
public:
    ResetTreeDevicePop (SystemUpdateProperties& systemUpdate, Property<bool>& pagesAccessible);
    ~ResetTreeDevicePop() override;

    ResetTreeDeviceComp& getContent() noexcept { return *content; }

private:
    ResetTreeDeviceComp* content = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetTreeDevicePop)
};
