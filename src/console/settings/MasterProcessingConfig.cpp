#include "console/settings/MasterProcessingConfig.h"

#include "console/settings/SettingsLabels.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    juce::String procCaption (MasterProcType type)
    {
        switch (type)
        {
            case MasterProcType::zazorudaz: return juce::translate ("Master Zazorudaz");
            case MasterProcType::outputDelay: return juce::translate ("Output Delay");
            default: return {};
        }
    }

    constexpr int procColumnWidth = 287, procTopMargin = 83, procButtonHeight = 53, procButtonGap = 37;
}

//==============================================================================
MasterProcessingConfig::ProcButton::ProcButton (MasterProcType type) : juce::Button ({})
{
    setOpaque (false);
    const auto captionText = procCaption (type);
    setUpLabel (*this, caption, 18.0f, captionText, getColour (64));
    setDescription (captionText);
}

std::pair<juce::Colour, juce::Colour> MasterProcessingConfig::ProcButton::getGradient (bool isDown)
{
    const auto base = isDown ? getColour (112).darker (0.4f) : getColour (112);
    return { base, base.darker (0.4f) };
}

void MasterProcessingConfig::ProcButton::resized()
{
    caption.setBounds (getLocalBounds());
}

void MasterProcessingConfig::ProcButton::paintButton (juce::Graphics& g, bool, bool isDown)
{
    const auto w = getWidth();
    const auto innerHeight = juce::jmax (0, getHeight() - 4);

    g.setColour (getColour (121));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);

    const auto [top, bottom] = getGradient (isDown);
    g.setGradientFill (juce::ColourGradient::vertical (top, 2.0f, bottom, 2.0f + (float) innerHeight));
    g.fillRoundedRectangle (juce::Rectangle<int> (2, 2, juce::jmax (0, w - 4), innerHeight).toFloat(), 8.0f);
}

//==============================================================================
MasterProcessingConfig::MasterProcessingConfig (sigslot::signal_st<MasterProcType>& request, Property<bool>& settingsAccessible)
    : masterProcRequest (request)
{
    setOpaque (false);

    zazorudazButton.onClick = [this] { masterProcRequest (MasterProcType::zazorudaz); };
    delayButton.onClick = [this] { masterProcRequest (MasterProcType::outputDelay); };
    addAndMakeVisible (zazorudazButton);
    addAndMakeVisible (delayButton);

    const auto setButtonsAccessible = [this] (bool accessible) {
        zazorudazButton.setAccessible (accessible);
        delayButton.setAccessible (accessible);
    };

    accessibleConnection = settingsAccessible.changed.connect (setButtonsAccessible);
    setButtonsAccessible (settingsAccessible.get());
}

MasterProcessingConfig::~MasterProcessingConfig()
{
    accessibleConnection.disconnect();
}

void MasterProcessingConfig::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // A column of 287 (288 for an odd difference) centred in the page.
    const auto x = (w - procColumnWidth) / 2;
    const auto width = juce::jmax (0, w - 2 * x);
    const auto t = juce::jmin (h, procTopMargin);
    const auto a = juce::jmin (h - t, procButtonHeight);
    const auto r = h - t - a;
    const auto gap = juce::jmin (r, procButtonGap);

    zazorudazButton.setBounds (x, t, width, juce::jmax (0, a));
    delayButton.setBounds (x, t + a + gap, width, juce::jmax (0, juce::jmin (r - gap, procButtonHeight)));
}
