#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** Covers the whole window while no device is listed. */
class NoDevicesOverlay : public juce::Component
{
public:
    NoDevicesOverlay();
    void paint (juce::Graphics&) override;

private:
    std::unique_ptr<juce::Drawable> icon;
};

/** Covers the right-hand area while the selected device synchronises; a failure text turns it
    into a retry screen. */
class SyncingOverlay : public juce::Component
{
public:
    SyncingOverlay();

    Property<bool> shown { false };
    Property<juce::String> failureText;
    sigslot::signal_st<> retryRequested;

    juce::DrawableButton& getButton() noexcept { return button; }
    juce::Label& getLabel() noexcept { return label; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void onShownChanged (bool);
    void onFailureTextChanged (const juce::String&);

    juce::DrawableButton button { "", juce::DrawableButton::ImageOnButtonBackground };
    juce::Label label { "", "" };
    std::vector<sigslot::scoped_connection> connections;
};
