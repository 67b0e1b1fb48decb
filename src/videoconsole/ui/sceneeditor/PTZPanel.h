#pragma once

#include "core/Property_Base.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/kit/ParameterSlider.h"
#include "videoconsole/ui/kit/TextToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

namespace QuenlorTypes
{
    struct NDISourceInfo;
}

/** The scene builder's PTZ section for the selected network camera: a round direction pad of
    eight segments and zoom buttons that move the camera while held, eight presets recalled
    with a click and stored after "SAVE", pan/tilt and zoom speeds, focus and auto focus, all
    under a cover while the camera's PTZ is switched off.

    It edits the camera record it is given, which its owner keeps in step with the console, and
    is bound to it only while `active` is true. A motion never outlives the panel's hold on the
    camera: closing the section, or destroying the panel, first releases any segment or zoom
    still pressed. An owner about to point the record at another camera calls releaseMotion
    first, so the camera it leaves stops. Message thread. */
class PTZPanel : public juce::Component,
                 private juce::Button::Listener
{
public:
    /** The record must outlive the panel. */
    explicit PTZPanel (QuenlorTypes::NDISourceInfo& camera);
    ~PTZPanel() override;

    /** Set by the owner while the section is open. */
    Property<bool> active { false };
    /** Fixed: the section always needs this height. */
    Property<int> preferredHeight { 570 };

    /** Sets every direction and zoom flag of the record that is on back to off. */
    void releaseMotion();

    /** The outline of direction segment i (0 up, then clockwise) at the current size. */
    const juce::Path& getSegmentShape (int i) const { return segments[(size_t) i]; }
    juce::Rectangle<int> getPadBounds() const noexcept { return padBounds; }
    /** The preset whose button is outlined, -1 for none. */
    int getShownPreset() const noexcept { return shownPreset; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void focusOfChildComponentChanged (FocusChangeType) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    static constexpr juce::uint32 segmentColour = 0xff375266u;
    static constexpr juce::uint32 pressedSegmentColour = 0xff273a48u;

    TextToggle enablePtz { TextToggle::labelledSwitch };
    std::array<juce::TextButton, 8> presets;
    juce::TextButton save;
    juce::Label controlsLabel;
    FillComponent controlsDivider { juce::Colour (0xff6c6c6cu), FillComponent::rectangle, 0.0f };
    ParameterSlider panTiltSpeed { juce::translate ("PAN/TILT SPEED"), 0.0f, 1.0f, 100, false };
    FillComponent speedDivider { juce::Colour (0xff6c6c6cu), FillComponent::rectangle, 0.0f };
    juce::Label zoomLabel;
    ColouredDrawableButton zoomOut { ColouredDrawableButton::roundedRectangle };
    ColouredDrawableButton zoomIn { ColouredDrawableButton::roundedRectangle };
    ParameterSlider zoomSpeed { juce::translate ("ZOOM SPEED"), 0.0f, 1.0f, 100, false };
    FillComponent focusDivider { juce::Colour (0xff6c6c6cu), FillComponent::rectangle, 0.0f };
    TextToggle autoFocus { TextToggle::labelledSwitch };
    ParameterSlider focus { juce::translate ("FOCUS"), 0.0f, 1.0f, 100, false };
    /** Over every control below "ENABLE PTZ" while PTZ is off; it takes their clicks. */
    FillComponent cover { juce::Colour (0x80000000u), FillComponent::rectangle, 0.0f };

private:
    void activeChanged (bool isActive);
    void endSaving();
    void buttonClicked (juce::Button*) override;

    QuenlorTypes::NDISourceInfo& camera;
    std::array<juce::Path, 8> segments;
    juce::Path arrow;
    juce::Rectangle<int> padBounds;
    int shownPreset = -1;
    sigslot::scoped_connection activeConnection;
    std::vector<sigslot::scoped_connection> bindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PTZPanel)
};
