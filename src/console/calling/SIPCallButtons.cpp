#include "console/calling/SIPCallButtons.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace SIPUtils
{
    std::unique_ptr<juce::Drawable> createRingloLogo()
    {
        return VelmaroResources::createDrawable ("calling/ringlo-logo.svg");
    }

    //==============================================================================
    SIPCallButton::SIPCallButton (std::unique_ptr<juce::Drawable> i, const juce::String& c)
        : juce::Button (c),
          icon (std::move (i)),
          caption (c)
    {
        setOpaque (false);
        setTitle (caption);
        setDescription (caption);
    }

    SIPCallButton::~SIPCallButton() = default;

    juce::Rectangle<int> SIPCallButton::getIconArea() const
    {
        const auto h = getHeight();
        const auto margin = (int) (0.09 * h);
        const auto iconHeight = juce::jmin (h - 2 * margin, (int) (0.6 * h));
        const auto inset = (int) (0.12 * iconHeight);
        return juce::Rectangle<int> (0, margin, getWidth(), iconHeight).reduced (inset);
    }

    juce::Rectangle<int> SIPCallButton::getCaptionArea() const
    {
        const auto h = getHeight();
        const auto margin = (int) (0.09 * h);
        const auto iconHeight = juce::jmin (h - 2 * margin, (int) (0.6 * h));
        return { 0, margin + iconHeight, getWidth(), h - 2 * margin - iconHeight };
    }

    float SIPCallButton::getCaptionPointHeight() const { return 0.14f * (float) getHeight(); }

    void SIPCallButton::paintButton (juce::Graphics& g, bool, bool down)
    {
        auto top = getColour (137);
        auto bottom = getColour (138);
        auto textColour = getColour (64);

        if (down)
        {
            top = darkenedColour (top);
            bottom = darkenedColour (bottom);
            textColour = darkenedColour (textColour);
        }

        g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, (float) getHeight(), false));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);

        if (icon != nullptr)
            icon->drawWithin (g, getIconArea().toFloat(), juce::RectanglePlacement::centred, down ? 0.5f : 1.0f);

        g.setColour (textColour);
        g.setFont (getFontWithPointHeight (getCaptionPointHeight(), false));
        g.drawFittedText (caption, getCaptionArea(), juce::Justification::centred, 1);
    }

    SIPCallVLButton::SIPCallVLButton (const juce::String& captionText)
        : SIPCallButton (VelmaroResources::createDrawable ("calling/call-console.svg"), captionText)
    {
    }

    SIPJoinCallButton::SIPJoinCallButton (const juce::String& captionText)
        : SIPCallButton (VelmaroResources::createDrawable ("calling/join-call.svg"), captionText)
    {
    }

    //==============================================================================
    CallDetailButton::CallDetailButton() : juce::Button ({})
    {
        setOpaque (false);
    }

    CallDetailButton::~CallDetailButton() = default;

    void CallDetailButton::setText (const juce::String& newText)
    {
        text = newText;
        setDescription (text);
        repaint();
    }

    void CallDetailButton::paintButton (juce::Graphics& g, bool, bool down)
    {
        auto outline = getColour (108);
        auto textColour = getColour (64);

        if (down)
        {
            outline = darkenedColour (outline);
            textColour = darkenedColour (textColour);
        }

        g.setColour (getColour (0));
        g.fillRoundedRectangle (getLocalBounds().reduced (3).toFloat(), 8.0f);
        g.setColour (outline);
        g.drawRoundedRectangle (getLocalBounds().toFloat(), 8.0f, 3.0f);
        g.setColour (textColour);
        g.setFont (getFontWithPointHeight (16.0f, false));
        g.drawFittedText (text, getLocalBounds(), juce::Justification::centred, 1);
    }
}
