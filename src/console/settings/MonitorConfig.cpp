#include "console/settings/MonitorConfig.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"

namespace
{
    struct RowText
    {
        const char* caption;
        const char* explanation;
    };

    constexpr RowText rowTexts[] {
        { "Auto-mute Output", "When enabled, monitor output will be muted when a microphone channel\nfader is lifted to prevent feedback." },
        { "Auto-mute Bluetooth Output",
          "When enabled, Bluetooth output will be muted when a microphone channel\nfader is lifted to prevent feedback." },
        { "Fixed Output Level", "When enabled, monitor output level will be set to line-level and can\nnot be adjusted." },
    };

    constexpr int buttonSize = 62, captionHeight = 40, explanationHeight = 60, rowGap = 20, monitorTopMargin = 20;
}

MonitorConfig::MonitorConfig (DeviceStateProperties& state) : deviceState (state)
{
    setOpaque (false);

    for (int row = 0; row < numRows; ++row)
    {
        propertyOf (row).addListener (this);

        auto& button = buttons[(size_t) row];
        // Flips what the property holds now, so a second press before the console answers
        // flips it back.
        button.onClick = [this, row] { propertyOf (row).setValue (! propertyOf (row).getValue()); };
        addAndMakeVisible (button);

        auto& caption = captions[(size_t) row];
        caption.setFont (getFontWithPointHeight (20.0f, false));
        caption.setEditable (false);
        caption.setJustificationType (juce::Justification::centred);
        caption.setColour (juce::Label::textColourId, getColour (64));
        caption.setAccessible (false);
        caption.setText (juce::translate (rowTexts[row].caption), juce::dontSendNotification);
        addAndMakeVisible (caption);

        explanations[(size_t) row] = juce::translate (rowTexts[row].explanation);
        button.setDescription (caption.getText() + ". " + explanations[(size_t) row]);
    }

    for (int row = 0; row < numRows; ++row)
        showRow (row);
}

MonitorConfig::~MonitorConfig()
{
    for (int row = 0; row < numRows; ++row)
        propertyOf (row).removeListener (this);
}

SyncProperty<bool>& MonitorConfig::propertyOf (int row) const noexcept
{
    SyncProperty<bool>* switches[] { &deviceState.monitorAutoMute, &deviceState.bluetoothAutoMute, &deviceState.monitorFixed };
    return *switches[row];
}

void MonitorConfig::syncPropertyChanged (SyncPropertyBase<bool>* changed)
{
    for (int row = 0; row < numRows; ++row)
    {
        if (changed != &propertyOf (row))
            continue;

        showRow (row);

        if (isShowing())
            Announcements::post (*this, juce::translate (changed->getValue() ? "button on" : "button off"));
    }
}

void MonitorConfig::showRow (int row)
{
    buttons[(size_t) row].setActive (propertyOf (row).getValue());
}

void MonitorConfig::resized()
{
    const auto w = getWidth();
    auto left = getHeight();
    const auto take = [&left] (int wanted) {
        const auto v = juce::jlimit (0, juce::jmax (0, left), wanted);
        left -= v;
        return v;
    };

    auto y = take (monitorTopMargin);
    const auto buttonX = (w - buttonSize) / 2;

    for (int row = 0; row < numRows; ++row)
    {
        const auto buttonHeight = take (buttonSize);
        buttons[(size_t) row].setBounds (buttonX, y, w - 2 * buttonX, buttonHeight);
        y += buttonHeight;

        const auto captionH = take (captionHeight);
        captions[(size_t) row].setBounds (0, y, w, captionH);
        y += captionH;

        // The last text is narrower: it sits further in on both sides.
        const auto inset = row < 2 ? 50 : 75;
        const auto explanationH = take (explanationHeight);
        explanationAreas[(size_t) row] = { inset, y, juce::jmax (0, w - 2 * inset), explanationH };
        y += explanationH;

        if (row < numRows - 1)
            y += take (rowGap);
    }
}

void MonitorConfig::paint (juce::Graphics& g)
{
    g.setFont (getFontWithPointHeight (15.0f, false));
    g.setColour (getColour (64));

    for (int row = 0; row < numRows; ++row)
        g.drawFittedText (explanations[(size_t) row], explanationAreas[(size_t) row], juce::Justification::centred, 10);
}
