#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/ConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Covers the pad editor while the console is not in Transfer Mode: it says the console will
    be placed into Transfer Mode and offers "Continue", which asks for it. The editor page shows
    and hides it through `visibilityRequested`. Message thread. */
class PadsModeOverlay : public juce::Component
{
public:
    PadsModeOverlay (ConsoleHandle records, Property<DeviceUID>& deviceKey);
    ~PadsModeOverlay() override;

    /** true shows the overlay, false hides it. */
    sigslot::signal_st<bool> visibilityRequested;

    void setMessage (const juce::String&);
    const juce::String& getMessage() const noexcept { return message; }
    void setContinueDescription (const juce::String&);

    juce::TextButton& getContinueButton() noexcept { return continueButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int boxWidth = 336;
    static constexpr int boxHeight = 236;

private:
    void continuePressed();
    juce::Point<int> boxOrigin() const noexcept;

    std::unique_ptr<juce::Drawable> icon;
    juce::TextButton continueButton;
    juce::String message;
    ConsoleHandle records;
    Property<DeviceUID>& deviceKey;
    sigslot::scoped_connection visibilityConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadsModeOverlay)
};
