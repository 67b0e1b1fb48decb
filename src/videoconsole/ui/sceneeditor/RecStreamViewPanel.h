#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

class QuenlorInfo;

/** The record and stream controls of a video window: a record button beside the console's
    recording time and a stream button beside its streaming time. The buttons show and invert
    the selected console's recording and live state and are greyed out while the console says
    that action is unavailable. After an accepted click both buttons ignore clicks for 2 s, so
    that a double click does not start and stop at once. It is bound once to the window's
    current console. Message thread. */
class RecStreamViewPanel : public juce::Component,
                           public juce::Button::Listener,
                           private juce::Timer
{
public:
    static constexpr int panelWidth = 232, panelHeight = 66;
    static constexpr int clickGuardMs = 2000;

    /** A button whose face shows its toggle state; clicks never toggle it. */
    class RecStreamButton : public juce::DrawableButton
    {
    public:
        RecStreamButton();
        ~RecStreamButton() override;

        void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;
    };

    RecStreamViewPanel (const VideoConsoleHandle&);
    ~RecStreamViewPanel() override;

    RecStreamButton& getRecordButton() noexcept { return *recordButton; }
    RecStreamButton& getStreamButton() noexcept { return *streamButton; }
    const juce::String& getRecordTimeText() const noexcept { return recordTime; }
    const juce::String& getStreamTimeText() const noexcept { return streamTime; }

    /** True while clicks are being ignored. */
    bool isGuarding() const { return isTimerRunning(); }

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Rows
    {
        juce::Rectangle<int> upper, lower;
    };

    Rows getRows() const;
    void bindToModel();
    void activeTimesChanged (const std::pair<juce::String, juce::String>& times);
    void timerCallback() override;

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    std::unique_ptr<RecStreamButton> recordButton, streamButton;
    juce::String recordTime, streamTime;
    std::vector<sigslot::scoped_connection> modelConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecStreamViewPanel)
};
