#pragma once

#include "core/Property_Base.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** "On" or "Off" of the console's presentation mode. It lights only when the value its owner
    copies into `presentationActive` is the one it stands for. */
class PresentationOnOffButton : public juce::Button
{
public:
    explicit PresentationOnOffButton (bool standsFor);

    void resized() override;
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    bool isLit() const noexcept { return lit; }

    Property<bool> presentationActive { false };
    const bool state;
    juce::Label label;

private:
    void light (bool active);

    bool lit = false;
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresentationOnOffButton)
};

/** The small "i" button that asks for the presentation mode's explanation. */
class PlektraInfoButton : public juce::Button
{
public:
    PlektraInfoButton();

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

private:
    std::unique_ptr<juce::Drawable> icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlektraInfoButton)
};

/** "Presentation Mode" with its Off and On buttons, which write the console's presenter
    mode, and the information button, which asks the shell to show the explanation. It works
    on the session record's mirror of the mode, which outlives the console's model. */
class PresentationSelector : public juce::Component
{
public:
    PresentationSelector (Property<bool>& presenterMode, sigslot::signal_st<bool>& presentationInfoRequest);
    ~PresentationSelector() override;

    void resized() override;

    juce::Label label;
    PresentationOnOffButton presentationOnButton { true };
    PresentationOnOffButton presentationOffButton { false };
    PlektraInfoButton infoButton;

private:
    void showMode (bool active);

    Property<bool>& presenterMode;
    sigslot::scoped_connection presenterModeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresentationSelector)
};
