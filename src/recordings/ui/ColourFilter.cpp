#include "recordings/ui/ColourFilter.h"

#include "recordings/ui/RecordingColours.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CallOutBoxes.h"

namespace
{
    const juce::Colour iconGrey { 0xff747474u };

    void fillBackground (juce::Graphics& g, juce::Rectangle<int> area)
    {
        g.setColour (getColour (31));
        g.fillRoundedRectangle (area.toFloat(), 15.0f);
    }

    /** A plain holder the call-out box owns; the pop-up inside belongs to its filter. */
    struct CalloutHolder : public juce::Component
    {
        explicit CalloutHolder (juce::Component& content) : held (&content)
        {
            setSize (content.getWidth(), content.getHeight());
            content.setTopLeftPosition (0, 0);
            content.setVisible (true);
            addAndMakeVisible (content);
        }

        ~CalloutHolder() override
        {
            if (held != nullptr)
                removeChildComponent (held.getComponent());
        }

        juce::Component::SafePointer<juce::Component> held;
    };
}

//==============================================================================
ColourFilterCallout::Button::Button (Property<int>& filter, sigslot::signal_st<>& close, int swatchIndex)
    : juce::Button ("swatch " + juce::String (swatchIndex)),
      filterColour (filter),
      closeCallout (close),
      index (swatchIndex)
{
    setDescription (juce::translate ("Color filter"));
    repaintConnection = filterColour.changed.connect ([this] (int) { repaint(); });
}

ColourFilterCallout::Button::~Button() = default;

void ColourFilterCallout::Button::resized()
{
    const auto colour = RecordingColours::getTagColour (index);
    gradient = juce::ColourGradient (colour, 4.0f, 0.0f, RecordingColours::getDarkPartner (colour),
                                     4.0f + (float) juce::jmax (0, getWidth() - 8), 0.0f, false);
}

void ColourFilterCallout::Button::paintButton (juce::Graphics& g, bool, bool)
{
    if (filterColour.get() == index)
    {
        g.setColour (getColour (1));
        g.fillEllipse (getLocalBounds().toFloat());
    }

    g.setGradientFill (gradient);
    g.fillEllipse (4.0f, 4.0f, (float) juce::jmax (0, getWidth() - 8), (float) juce::jmax (0, getHeight() - 8));
}

void ColourFilterCallout::Button::clicked()
{
    if (filterColour.get() != index)
        filterColour.set (index);

    closeCallout();
}

//==============================================================================
ColourFilterCallout::ColourFilterCallout (Property<int>& filter, sigslot::signal_st<>& close)
    : filterColour (filter),
      closeCallout (close),
      funnel (loadIcon ("recordings/funnel.svg")),
      triangle (loadIcon ("recordings/triangle-up.svg", juce::Colours::black, iconGrey))
{
    allButton.setColour (juce::TextButton::buttonColourId, getColour (2));
    allButton.setColour (juce::TextButton::textColourOffId, getColour (1));
    allButton.setColour (juce::TextButton::textColourOnId, getColour (1));
    allButton.onClick = [this] {
        if (filterColour.get() != -1)
            filterColour.set (-1);

        closeCallout();
    };
    addAndMakeVisible (allButton);

    for (int i = 0; i < RecordingColours::numTags; ++i)
    {
        swatches.push_back (std::make_unique<Button> (filterColour, closeCallout, i));
        addAndMakeVisible (*swatches.back());
    }

    closeConnection = closeCallout.connect ([this] { dismiss(); });
    setSize (84, 212);
}

ColourFilterCallout::~ColourFilterCallout()
{
    closeConnection.disconnect();

    // Leave the box, if one is still open, without this pop-up.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

void ColourFilterCallout::show (juce::Rectangle<int> screenArea)
{
    closeCallout();

    auto holder = std::make_unique<CalloutHolder> (*this);
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (holder), screenArea, nullptr);
    box.setAlwaysOnTop (true);
    box.setArrowSize (0.0f);
    box.setComponentID (CorvaneStyles::colourFilter);
    box.setTopLeftPosition (screenArea.getX() - 20, screenArea.getY() - 20);
}

void ColourFilterCallout::dismiss()
{
    dismissEnclosingCallOutBox (this);
}

void ColourFilterCallout::paint (juce::Graphics& g)
{
    fillBackground (g, getLocalBounds());
    funnel->drawWithin (g, juce::Rectangle<float> (10.0f, 8.5f, 13.0f, 13.0f), juce::RectanglePlacement::centred, 1.0f);
    triangle->drawWithin (g, juce::Rectangle<float> ((float) getWidth() - 18.0f, 10.0f, 10.0f, 10.0f), juce::RectanglePlacement::centred, 1.0f);
}

void ColourFilterCallout::resized()
{
    for (size_t i = 0; i < swatches.size(); ++i)
        swatches[i]->setBounds (i % 2 == 0 ? 17 : 46, 29 + 24 * (int) (i / 2), 24, 24);

    allButton.setBounds (0, 180, getWidth(), 25);
}

//==============================================================================
ColourFilter::ColourFilter()
    : funnel (loadIcon ("recordings/funnel.svg")),
      arrow (loadIcon ("recordings/chevron-down.svg", getColour (0), iconGrey))
{
    callout = std::make_unique<ColourFilterCallout> (filterColour, closeCallout);
    repaintConnection = filterColour.changed.connect ([this] (int) { repaint(); });
    setTitle (juce::translate ("Color filter"));
}

ColourFilter::~ColourFilter()
{
    closeCallout();
    repaintConnection.disconnect();
    callout.reset();
}

void ColourFilter::mouseDown (const juce::MouseEvent&)
{
    callout->show (getScreenBounds());
}

void ColourFilter::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    fillBackground (g, getLocalBounds());
    funnel->drawWithin (g, juce::Rectangle<float> (10.0f, (float) ((h - 13) / 2), 13.0f, 13.0f), juce::RectanglePlacement::centred, 1.0f);
    arrow->drawWithin (g, juce::Rectangle<float> ((float) (w - 18), (float) ((h - 10) / 2), 10.0f, 10.0f), juce::RectanglePlacement::centred, 1.0f);

    if (const auto colour = filterColour.get(); colour == -1)
    {
        g.setFont (getFontWithPointHeight (15.0f, false));
        g.setColour (getColour (41));
        g.drawText ("All", getLocalBounds(), juce::Justification::centred, true);
    }
    else
    {
        const auto tag = RecordingColours::getTagColour (colour);
        const juce::Rectangle<float> circle ((float) ((w - 18) / 2 + 2), (float) ((h - 18) / 2), 18.0f, 18.0f);
        g.setGradientFill (juce::ColourGradient::vertical (tag, circle.getY(), RecordingColours::getDarkPartner (tag), circle.getBottom()));
        g.fillEllipse (circle);
    }
}
