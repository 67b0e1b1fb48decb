#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "ui/toolkit/widgets/MeterComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class NameEditor;
class QuenlorInfo;
struct SubmixSend;
namespace QuenlorTypes
{
    struct AudioSource;
}
class VLZephanAudioSourceButton;

/** One input strip of the video console's audio mixer: the send of one of the console's 33
    audio sources into the mix on show (fader, mute, disable, link), its meter and name, and
    the hover controls that remove it from the mixer or drag it to another place. It is bound
    once to its source in the handle's current-console model (its window's), which it reads
    and writes while the handle's key names a console, and it subscribes that console's meters
    while the source is in the console's mixer and the host is `metering`; it follows the
    console on the handle's moved(). The host writes `metering`, `position` and `editable`.
    Message thread only. */
class Strip : public juce::Component,
              public juce::Button::Listener,
              public juce::Slider::Listener
{
public:
    /** A cross, red while the mouse is over it. */
    class RemoveButton : public juce::Button
    {
    public:
        RemoveButton();
        ~RemoveButton() override;

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        std::unique_ptr<juce::Drawable> grey, red;
    };

    /** The grip the strip is dragged by, lit while hovered or dragging. */
    class DragHandle : public juce::Button
    {
    public:
        explicit DragHandle (Property<bool>& dragging);
        ~DragHandle() override;

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        Property<bool>& dragging;
        std::unique_ptr<juce::Drawable> grey, light;
        sigslot::scoped_connection draggingConnection;
    };

    /** The fader: a thin track and a white rounded thumb. */
    class LevelSliderLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                               float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
        void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                         float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
        void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                    float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
        int getSliderThumbRadius (juce::Slider&) override;
    };

    /** The fader position of 0 dB that Ctrl-click sets. */
    static constexpr float unityLevel = 0.709f;

    /** The dB a fader position shows. */
    static float levelToDb (float position) noexcept;

    /** The fader position a level from the console stands for: 0 to 1, a NaN at 0. */
    static float faderPosition (float level) noexcept;

    /** Where the live level marker's top goes for a level from the console: on the fader's
        travel, whatever the number. */
    static int liveLevelMarkerY (float level) noexcept;

    /** The references outlive the strip; `source` is 0 to 32. The handle is the window's,
        following its key. */
    Strip (const VideoConsoleHandle&, Property<QuenlorTypes::MixType>& mixType, Property<bool>& outputMixFlag, juce::ComponentBoundsConstrainer&, int source);
    ~Strip() override;

    /** Whether the host shows the mixer: only then the strip asks for its source's meters. */
    Property<bool> metering { false };
    Property<int> position { -1 };
    Property<bool> dragging { false };
    Property<bool> editable { false };
    sigslot::signal_st<> processingRequested;

    const int source;

    /** Feeds the meter from the console's readings of this source in the mix on show. Reads
        plain values and allocates nothing. */
    void updateMeter();

    bool isNearUnity() const noexcept { return nearUnity; }
    const juce::Drawable* getMuteIndicator() const noexcept { return muteIndicator.get(); }

    RemoveButton removeButton;
    DragHandle dragHandle;
    std::unique_ptr<NameEditor> nameEditor;
    std::unique_ptr<VLZephanAudioSourceButton> audioSourceButton;
    MeterComponent meter { MeterComponent::vertical };
    juce::DrawableButton liveLevelMarker { {}, juce::DrawableButton::ImageOnButtonBackground };
    juce::Slider levelSlider { juce::Slider::LinearVertical, juce::Slider::NoTextBox };
    juce::Label levelLabel;
    ColouredDrawableButton muteButton { ColouredDrawableButton::roundedRectangle };
    ColouredDrawableButton listenButton { ColouredDrawableButton::roundedRectangle };
    ColouredDrawableButton linkButton { ColouredDrawableButton::roundedRectangle };
    FillComponent disabledOverlay { juce::Colour (0x80000000u), FillComponent::rectangle, 0.0f };
    juce::DrawableButton disableButton { {}, juce::DrawableButton::ImageOnButtonBackground };

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;

private:
    void bindToModel();
    /** Moves the meter subscription from the console it was made on to this one (or none). */
    void meterOn (DeviceUID uid);
    /** Meters the console shown while the host is metering and the source is in its mixer;
        moves the subscription only when that console is another one. */
    void followMeters();
    QuenlorTypes::AudioSource& record() const;
    void setMix (QuenlorTypes::MixType mix);
    void setName (const std::string& name);
    void showLevel (float level);
    void placeLiveLevelMarker (float level);
    void updateMuteButton();
    void updateMeterColours();
    void updateSourceButtonToggle();
    void updateDisabledState();
    void setLinkButtonState (bool on);
    void updateHoverControls();

    /** The send of the mix on show and the live mix's, or null while unbound (or for a mix
        outside 0 to 13). */
    SubmixSend* sendOf (QuenlorTypes::MixType mix) const;
    bool isLiveMix() const noexcept { return (int) mixType.get() == 0; }
    bool liveMuted() const;

    VideoConsoleHandle console;
    /** The window's current-console model, bound once. */
    QuenlorInfo& current;
    Property<QuenlorTypes::MixType>& mixType;
    Property<bool>& outputMixFlag;
    juce::ComponentBoundsConstrainer& constrainer;

    LevelSliderLookAndFeel sliderLookAndFeel;
    juce::ComponentDragger dragger;
    SubmixSend* currentSend = nullptr;
    std::unique_ptr<juce::Drawable> muteIndicator;
    bool nearUnity = false;
    bool sliderDragActive = false;
    bool showingModelName = false;

    DeviceUID meteredDevice;
    sigslot::scoped_connection consoleMoved, meteringConnection, editableConnection, draggingConnection, nameCommitted;
    std::vector<sigslot::scoped_connection> modelConnections, sendConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Strip)
};
