#include "usbmic/LevelControls.h"

#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CallOutBoxes.h"
#include "ui/toolkit/widgets/HpfControl.h"
#include "usbmic/UsbMicIcons.h"

#include <cmath>

namespace
{
    constexpr int wedgeLeft = 15;

    std::unique_ptr<juce::Drawable> headphonesIcon (juce::Colour colour)
    {
        return UsbMicIcons::recoloured ("headphones", getColour (0), colour);
    }

    std::unique_ptr<juce::Drawable> directMonitorOnIcon (juce::Colour colour)
    {
        return UsbMicIcons::recoloured ("direct-monitor-on", getColour (0), colour);
    }

    void setupSlider (juce::Slider& slider)
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange (0.0, 100.0, 1.0);
    }

    void colourSlider (juce::Slider& slider)
    {
        slider.setColour (juce::Slider::backgroundColourId, getColour (29));
        slider.setColour (juce::Slider::trackColourId, getColour (44));
        slider.setColour (juce::Slider::thumbColourId, getColour (29));
    }

    juce::uint8 truncatedSliderValue (const juce::Slider& slider)
    {
        return (juce::uint8) juce::jlimit (0, 100, (int) slider.getValue());
    }

    /** Both controls: the frame, the wedge filled from the left by the level, the icon under
        it. */
    void paintLevelButton (juce::Graphics& g, juce::Button& button, bool down, juce::uint8 level, juce::Colour wedgeColour,
                           juce::Drawable* icon)
    {
        const auto w = button.getWidth();
        const auto h = button.getHeight();

        g.fillAll (getColour (14));

        const auto alpha = button.isEnabled() ? 1.0f : 0.5f;
        const auto corner = 0.08f * (float) h;

        g.setColour (getColour (22));
        g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, corner);

        auto face = getColour (14);

        if (down)
            face = darkenedColour (face);

        g.setColour (face.withAlpha (alpha));
        g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (w - 2, 0), (float) juce::jmax (h - 2, 0), corner);

        const auto top = juce::jmin (h, 10);
        const auto wedgeHeight = juce::jmin (h - top, 17);
        const auto bottom = top + wedgeHeight;
        const auto wedgeWidth = juce::jmax (w - 30, 0);

        juce::Path wedge;
        wedge.startNewSubPath ((float) wedgeLeft, (float) bottom);
        wedge.lineTo ((float) (wedgeLeft + wedgeWidth), (float) top);
        wedge.lineTo ((float) (wedgeLeft + wedgeWidth), (float) bottom);
        wedge.closeSubPath();

        g.setColour (wedgeColour);
        g.strokePath (wedge, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

        const auto filled = juce::jmin (wedgeWidth, (int) std::floor ((float) level * (float) wedgeWidth / 100.0f));

        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (wedgeLeft, top, filled, wedgeHeight);
            g.fillPath (wedge);
        }

        if (icon == nullptr)
            return;

        const auto gap = juce::jmin (h - bottom, 5);
        const auto rest = h - bottom - gap;
        const juce::Rectangle<int> iconArea (0, bottom + gap, w, rest - juce::jmin (rest, 10));
        icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }

    /** Opens the panel in a call-out box pointing at the control. The box borrows the panel
        through a plain holder that it owns and deletes; the panel stays with its control. */
    void openCallOut (juce::Component& control, juce::Component& panel, int width, int height)
    {
        const auto area = control.getScreenBounds();
        dismissEnclosingCallOutBox (&panel);
        panel.lookAndFeelChanged();
        panel.setSize (width, height);

        auto holder = std::make_unique<juce::Component>();
        holder->setSize (width, height);
        holder->addAndMakeVisible (panel);

        auto& box = juce::CallOutBox::launchAsynchronously (std::move (holder), area, nullptr);
        box.setArrowSize (10.0f);
        box.setDismissalMouseClicksAreAlwaysConsumed (false);
    }
}

//==============================================================================
InputLevelCallout::InputLevelCallout (Property<juce::uint8>& levelToFollow) : level (levelToFollow)
{
    setupSlider (slider);
    slider.setValue ((double) level.get(), juce::dontSendNotification);
    addAndMakeVisible (slider);

    // Follows the level even while dragged: the page's commit decides what the level becomes.
    levelConnection = level.changed.connect ([this] (juce::uint8 v) { slider.setValue ((double) v, juce::dontSendNotification); });
    colourSlider (slider);
}

InputLevelCallout::~InputLevelCallout()
{
    dismissEnclosingCallOutBox (this);
}

void InputLevelCallout::resized()
{
    slider.setBounds (0, (getHeight() - 30) / 2, getWidth(), 30);
}

void InputLevelCallout::lookAndFeelChanged()
{
    colourSlider (slider);
}

//==============================================================================
InputLevelControl::InputLevelControl (int marker) : juce::Button ({})
{
    icon = createInputMarker (marker);

    if (icon != nullptr)
        icon->replaceColour (getColour (0), getColour (64));

    repaintConnection = level.changed.connect ([this] (juce::uint8) { repaint(); });
}

InputLevelControl::~InputLevelControl() = default;

void InputLevelControl::commitSliderValue()
{
    level.set (truncatedSliderValue (callout.getSlider()));
}

void InputLevelControl::clicked()
{
    openCallOut (*this, callout, InputLevelCallout::width, InputLevelCallout::height);
}

void InputLevelControl::paintButton (juce::Graphics& g, bool, bool down)
{
    paintLevelButton (g, *this, down, level.get(), getColour (24), icon.get());
}

//==============================================================================
DirectMonitorCallout::DirectMonitorCallout (Property<bool>& enabledValue, Property<juce::uint8>& levelValue)
    : enabled (enabledValue),
      level (levelValue)
{
    setupSlider (slider);
    slider.addListener (this);
    addAndMakeVisible (slider);

    toggle.addListener (this);
    toggle.setToggleState (enabled.get(), juce::dontSendNotification);
    addAndMakeVisible (toggle);

    levelConnection = level.changed.connect ([this] (juce::uint8 v) {
        if (! dragging)
            slider.setValue ((double) v, juce::dontSendNotification);
    });
    enabledConnection = enabled.changed.connect ([this] (bool on) { showEnabled (on); });

    showEnabled (enabled.get());

    if (! dragging)
        slider.setValue ((double) level.get(), juce::dontSendNotification);

    lookAndFeelChanged();
}

DirectMonitorCallout::~DirectMonitorCallout()
{
    dismissEnclosingCallOutBox (this);
    toggle.removeListener (this);
    slider.removeListener (this);
}

void DirectMonitorCallout::showEnabled (bool on)
{
    toggle.setToggleState (on, juce::dontSendNotification);
    slider.setEnabled (on);
    slider.setAlpha (on ? 1.0f : 0.5f);
}

void DirectMonitorCallout::commitSliderValue()
{
    if (! enabled.get())
        return;

    level.set (truncatedSliderValue (slider));
}

void DirectMonitorCallout::buttonClicked (juce::Button*)
{
    enabled.set (! enabled.get());
}

void DirectMonitorCallout::sliderValueChanged (juce::Slider*) {}

void DirectMonitorCallout::sliderDragStarted (juce::Slider*)
{
    dragging = true;
}

void DirectMonitorCallout::sliderDragEnded (juce::Slider*)
{
    dragging = false;
    commitSliderValue();
}

void DirectMonitorCallout::resized()
{
    const auto t = juce::jmin (getWidth(), 40);
    toggle.setBounds (0, 0, t, getHeight());
    slider.setBounds (t, (getHeight() - 30) / 2, getWidth() - t, 30);
}

void DirectMonitorCallout::lookAndFeelChanged()
{
    colourSlider (slider);
    setButtonImagesWithColours (toggle, headphonesIcon (getColour (64)), directMonitorOnIcon (getColour (24)), {}, {}, {});
    toggle.setColours (getColour (2), getColour (2), getColour (2), getColour (14));
    toggle.repaint();
}

//==============================================================================
DirectMonitorControl::DirectMonitorControl() : juce::Button ({})
{
    repaintConnection = level.changed.connect ([this] (juce::uint8) { repaint(); });
    enabledConnection = enabled.changed.connect ([this] (bool on) { showEnabled (on); });
    showEnabled (enabled.get());
}

DirectMonitorControl::~DirectMonitorControl() = default;

void DirectMonitorControl::showEnabled (bool on)
{
    icon = on ? directMonitorOnIcon (getColour (24)) : headphonesIcon (getColour (64));
    repaint();
}

void DirectMonitorControl::clicked()
{
    openCallOut (*this, callout, DirectMonitorCallout::width, DirectMonitorCallout::height);
}

void DirectMonitorControl::paintButton (juce::Graphics& g, bool, bool down)
{
    paintLevelButton (g, *this, down, level.get(), getColour (24).withAlpha (enabled.get() ? 1.0f : 0.5f), icon.get());
}
