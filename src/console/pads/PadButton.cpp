#include "console/pads/PadButton.h"

#include "console/pads/PadFileDrops.h"
#include "console/setup/PadTypeIcons.h"
#include "model/SyncValueTraits.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <cmath>

namespace
{
    using Pad = VlSyncTypes::Pad;

    constexpr float cornerSize = 4.0f;

    /** The pad colour's perceived brightness, 0 to 1. */
    float perceivedBrightness (juce::Colour c)
    {
        const auto r = c.getFloatRed(), g = c.getFloatGreen(), b = c.getFloatBlue();
        return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
    }
}

PadButton::PadButton (std::shared_ptr<VlSyncTypes::Pad> padRecord, int index, Property<int>& selected,
                      sigslot::signal_st<juce::String>& nameChanged, sigslot::signal_st<int>& colourChanged, ConsoleHandle s,
                      Property<DeviceUID>& key, juce::AudioFormatManager& formats,
                      sigslot::signal_st<std::pair<int, juce::String>>& fileDropped, Property<bool>& dropsEnabled,
                      bool presentation)
    : juce::Button ({}),
      pad (std::move (padRecord)),
      selectedPadIndex (selected),
      padNameChanged (nameChanged),
      padColourChanged (colourChanged),
      records (s),
      deviceKey (key),
      formatManager (formats),
      padFileDropped (fileDropped),
      fileDropsEnabled (dropsEnabled),
      padIndex (index),
      presentationMode (presentation)
{
    setAlpha (pad != nullptr ? 1.0f : 0.5f);

    // What the tree holds, not a value set locally and still on its way there: a pad made
    // just now still changes type when its type reaches the tree.
    if (pad != nullptr)
        lastType = SyncValueTraits<Pad::PadTypeIds>::fromVar (
            pad->padType.getNode().getProperty (pad->padType.getName(), (int) Pad::padTypeNone));

    attachToPad();
    updateIcon();
    updateText();
    tileFont = getFontWithPointHeight (12.0f, false);
    draggingConnection = dragging.changed.connect ([this] (bool) {
        resized();
        repaint();
    });
    resized();
    repaint();
}

PadButton::~PadButton()
{
    draggingConnection.disconnect();
    detachFromPad();
}

void PadButton::attachToPad()
{
    if (pad == nullptr)
        return;

    pad->padName.addListener (this);
    pad->padColourIndex.addListener (this);
    pad->padType.addListener (this);
    pad->padActive.addListener (this);
    pad->padProgress.addListener (this);
}

void PadButton::detachFromPad()
{
    if (pad == nullptr)
        return;

    pad->padName.removeListener (this);
    pad->padColourIndex.removeListener (this);
    pad->padType.removeListener (this);
    pad->padActive.removeListener (this);
    pad->padProgress.removeListener (this);
}

juce::String PadButton::presentationCaption (int index)
{
    static const char* const captions[] = { "Start Presentation", "Blank Slide (White)", "Close Presentation", "Blank Slide (Black)" };
    return juce::translate (captions[((index % 4) + 4) % 4]);
}

std::unique_ptr<juce::Drawable> PadButton::presentationIcon (int index)
{
    static const char* const icons[] = { "pads/presentation-start.svg", "pads/presentation-white.svg", "pads/presentation-close.svg",
                                         "pads/presentation-black.svg" };
    return VelmaroResources::createDrawable (icons[((index % 4) + 4) % 4]);
}

double PadButton::remainingShare (double progress, double envStart, double envStop)
{
    if (envStop == envStart)
        return 0.0;

    return juce::jlimit (0.0, 1.0, 1.0 - (progress - envStart) / (envStop - envStart));
}

juce::Colour PadButton::padColour() const
{
    return pad != nullptr ? getChannelColour (pad->padColourIndex.getValue()) : juce::Colour();
}

void PadButton::updateIcon()
{
    if (presentationMode)
    {
        icon = presentationIcon (padIndex);
    }
    else if (pad == nullptr || pad->padType.getValue() == Pad::padTypeNone)
    {
        icon = makePadTypeIcon (Pad::padTypeNone, juce::Colours::white, true);

        // The plus stays white on the tile.
        if (icon != nullptr)
            icon->replaceColour (juce::Colours::black, juce::Colours::white);
    }
    else
    {
        icon = makePadTypeIcon (pad->padType.getValue(), padColour());
    }

    resized();
    repaint();
}

void PadButton::updateText()
{
    if (presentationMode)
    {
        text = presentationCaption (padIndex);
        setDescription (text);
        return;
    }

    text = pad != nullptr ? pad->padName.getValue().replaceCharacter ('_', ' ') : juce::String();
    padNameChanged (text);
    setDescription (juce::translate ("Sound Pad ") + text);
}

//==============================================================================
void PadButton::syncPropertyChanged (SyncPropertyBase<juce::String>*)
{
    updateText();
    repaint();
}

void PadButton::syncPropertyChanged (SyncPropertyBase<int>*)
{
    updateIcon();

    if (pad != nullptr && pad->padIdx.getValue() == selectedPadIndex.get())
        padColourChanged (pad->padColourIndex.getValue());
}

void PadButton::syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Pad::PadTypeIds>*)
{
    if (pad == nullptr)
        return;

    // Every bound property is announced again after a full synchronisation: only a real
    // change of type may give the pad its default colour and switch an effect pad on.
    const auto type = pad->padType.getValue();

    if (type == lastType)
        return;

    lastType = type;
    const auto defaultColour = pad->padIdx.getValue() % numChannelColours;
    pad->padColourIndex.setValue (defaultColour);
    updateIcon();

    // The panel's slider shows the selected pad: another pad's colour must not move it.
    if (pad->padIdx.getValue() == selectedPadIndex.get())
        padColourChanged (defaultColour);

    if (type == Pad::padTypeEffect)
        pad->padActive.setValueNow (true);

    resized();
    repaint();
}

void PadButton::syncPropertyChanged (SyncPropertyBase<bool>*)
{
    repaint();
}

void PadButton::syncPropertyChanged (SyncPropertyBase<double>*)
{
    repaint();
}

//==============================================================================
void PadButton::resized()
{
    const auto w = getWidth(), h = getHeight();

    if (dragging.get())
    {
        const auto f = (int) tileFont.getHeight();
        dragTextBounds = { w / 2 - (w - 6) / 2, h / 2 - f / 2, w - 6, f };
        return;
    }

    const auto s = (int) (h * 0.335);
    iconBounds.setSize (s, s);

    if (pad != nullptr && pad->padType.getValue() != Pad::padTypeNone)
    {
        if (pad->padType.getValue() == Pad::padTypeTrigger)
            iconBounds.setWidth (std::max (s + 2 * (int) (s * 0.335), 0));

        iconBounds.setPosition (w / 2 - iconBounds.getWidth() / 2, h / 2 - 10 - iconBounds.getHeight() / 2);
    }
    else
    {
        iconBounds.setPosition (w / 2 - s / 2, h / 2 - s / 2);
    }

    textBounds = { 10, h - std::min (h, 45), std::max (w - 20, 0), std::min ({ h, 45, 25 }) };
}

void PadButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    const auto area = getLocalBounds().toFloat();

    if (dragging.get())
    {
        g.setColour (getColour (72).brighter (0.4f));
        g.fillRoundedRectangle (area, cornerSize);
        g.setColour (getColour (64));
        g.setFont (tileFont);
        g.drawText (draggedFileName, dragTextBounds, juce::Justification::centred, true);
        return;
    }

    const bool active = pad != nullptr && pad->padActive.getValue();
    const auto colour = padColour();

    auto base = getColour (72);

    if (isButtonDown)
        base = base.darker (0.4f);

    g.setColour (base.withAlpha (0.5f));
    g.fillRoundedRectangle (area, cornerSize);

    const auto top = active ? colour : getColour (121);
    const auto bottom = active ? colour.darker (0.6f) : getColour (51);
    g.setGradientFill (juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom()));
    g.fillRoundedRectangle (area, cornerSize);

    const bool soundPad = pad != nullptr && pad->padType.getValue() == Pad::padTypeSound;
    const auto iconCentre = iconBounds.toFloat().getCentre();

    if (active)
    {
        const auto d = (float) (int) (getWidth() * 0.5777778);
        g.setColour (getColour (129));
        g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (iconCentre));

        if (soundPad)
        {
            const auto remaining = remainingShare (pad->padProgress.getValue(), pad->padEnvStart.getValue(), pad->padEnvStop.getValue());

            if (remaining > 0.0)
            {
                const auto p = (float) (int) (getWidth() * 0.4814815);
                const auto pie = juce::Rectangle<float> (p, p).withCentre (iconCentre);
                juce::Path segment;
                segment.addPieSegment (pie, 0.0f, (float) (-juce::MathConstants<double>::twoPi * remaining), 0.0f);
                g.setGradientFill (juce::ColourGradient::vertical (colour, (float) iconBounds.getY(), colour.darker (0.6f),
                                                                   (float) iconBounds.getBottom()));
                g.fillPath (segment);
            }
        }
    }

    if (icon != nullptr)
    {
        if (presentationMode)
        {
            const auto b = juce::Rectangle<int> (iconBounds.getX() + (iconBounds.getWidth() - 52) / 2,
                                                 iconBounds.getY() - 5 + (iconBounds.getHeight() - 43) / 2, 52, 43);
            icon->drawWithin (g, b.toFloat(), juce::RectanglePlacement::centred, 1.0f);
        }
        else if (! (active && soundPad))
        {
            icon->drawWithin (g, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
        }
    }

    if (text.isNotEmpty())
    {
        auto captionColour = getColour (64);

        if (! presentationMode)
        {
            if (pad == nullptr)
                captionColour = getColour (70);
            else if (active && perceivedBrightness (colour) > 0.85f)
                captionColour = getColour (65);

            if (isButtonDown)
                captionColour = captionColour.darker (0.4f);
        }

        auto bounds = textBounds;

        if (active)
            bounds.translate (0, 10);

        if (presentationMode)
            bounds.setHeight (bounds.getHeight() + 20);

        g.setColour (captionColour);
        g.setFont (getFontWithPointHeight (12.0f, false));
        g.drawFittedText (text, bounds, juce::Justification::centred, 2, 1.0f);
    }

    if (padIndex != selectedPadIndex.get() && ! presentationMode)
    {
        g.setColour (getColour (0).withAlpha (0.4f));
        g.fillRoundedRectangle (area, cornerSize);
    }
}

//==============================================================================
bool PadButton::isInterestedInFileDrag (const juce::StringArray& files)
{
    return PadFileDrops::accepts (files, fileDropsEnabled.get(), records, deviceKey.get(), formatManager) && ! presentationMode;
}

void PadButton::fileDragEnter (const juce::StringArray& files, int, int)
{
    draggedFileName = PadFileDrops::shownName (files[0]);
    dragging.set (true);
}

void PadButton::fileDragExit (const juce::StringArray&)
{
    draggedFileName.clear();
    dragging.set (false);
}

void PadButton::filesDropped (const juce::StringArray& files, int, int)
{
    draggedFileName.clear();
    dragging.set (false);

    // Things may have changed since the drag came in (the console left Transfer Mode, a
    // chooser opened): what is refused now writes nothing.
    if (! isInterestedInFileDrag (files))
        return;

    // The editor marks the pad pending once the assigner takes the file: a drop it asks about
    // first, and the user then cancels, leaves nothing pending.
    if (pad != nullptr && pad->padActive.getValue())
        pad->padActive.setValueNow (false);

    // Last: the editor may rebuild the grid in answer.
    padFileDropped (std::make_pair (padIndex, files[0]));
}
