#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** A dark veil over the whole area with a message, and either a progress bar, nothing more
    (`messageOnly`), or a CLOSE button (`finished`) that dismisses it. Owners show progress with
    `message`, `finished` false, `progress` (-1 for an indeterminate bar), then `shown` true; a
    notice is the same with `finished` true. Visible exactly while `shown` is. Message thread. */
class VLZProgressOverlay : public juce::Component
{
public:
    VLZProgressOverlay();
    ~VLZProgressOverlay() override;

    Property<bool> shown { false };
    /** Shows CLOSE and hides the bar. */
    Property<bool> finished { false };
    /** Hides the bar without showing CLOSE. */
    Property<bool> messageOnly { false };
    Property<juce::String> message;
    /** 0 to 1; -1 is indeterminate. */
    Property<float> progress { 0.0f };

    juce::ProgressBar& getProgressBar() noexcept { return bar; }
    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    /** Where the message is drawn at the current size and state. */
    juce::Rectangle<int> getMessageArea() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void updateVisibility (bool);
    void refresh();

    double barValue = 0.0;
    juce::ProgressBar bar { barValue };
    juce::TextButton closeButton { "CLOSE" };
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLZProgressOverlay)
};
