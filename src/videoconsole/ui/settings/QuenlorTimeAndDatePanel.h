#pragma once

#include "videoconsole/ui/settings/QuenlorSystemPanel.h"
#include "videoconsole/ui/settings/SystemSubPage.h"

#include <memory>

class FillComponent;

/** The console's clock, 24-hour display and time zone. While shown for a console it asks for
    the console's time once a second; "Auto-detect" sets the zone and the clock from the
    computer's. Message thread. */
class QuenlorSystemPanel::TimeAndDatePanel : public SystemSubPage,
                                             private juce::Button::Listener,
                                             private juce::ComboBox::Listener,
                                             private juce::Timer
{
public:
    TimeAndDatePanel (const VideoConsoleHandle&);
    ~TimeAndDatePanel() override;

    juce::ToggleButton& getClockToggle() noexcept { return clockToggle; }
    juce::ComboBox& getTimeZoneBox() noexcept { return timeZoneBox; }
    juce::TextButton& getAutoDetectButton() noexcept { return autoDetectButton; }
    /** The clock's two lines as drawn: the date, then the time. */
    juce::String getClockText() const { return clockText.getText(); }
    bool isAskingForTime() const { return isTimerRunning(); }

    /** The zone row for the computer's standard offset, as "Auto-detect" picks it: the first
        row with that offset, the row after "(UTC) Coordinated Universal Time" instead of it,
        or -1 when no row has the offset. */
    static int detectTimeZoneRow();

    /** The time as the clock shows it: 24-hour "15:07", or 12-hour "3:07 PM". */
    static juce::String clockTimeText (juce::Time time, bool use24Hours);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void deviceChanged (DeviceUID) override;
    void updateClock();
    void timeZoneChanged (int index);
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void timerCallback() override;

    juce::Label title;
    juce::ToggleButton clockToggle;
    juce::Label clockCaption;
    std::unique_ptr<FillComponent> separator;
    juce::Label zoneLabel;
    juce::ComboBox timeZoneBox;
    juce::TextButton autoDetectButton;
    juce::AttributedString clockText;

    std::vector<sigslot::scoped_connection> modelConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeAndDatePanel)
};
