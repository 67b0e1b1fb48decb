#include "videoconsole/ui/settings/QuenlorHeadphonesPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/AlertWindowLookAndFeel.h"
#include "videoconsole/ui/kit/SettingsDialogs.h"
#include "videoconsole/ui/kit/SettingsLook.h"

namespace headphones
{
    struct PresetRow
    {
        const char* artwork;
        int width, height;
        /** The picture's 80 %-opaque black parts take the button's grey. */
        bool recoloured;
    };

    // In the order of HeadphonesPanel::Preset.
    constexpr PresetRow presetRows[] {
        { "video/settings/phones-kvh100.svg", 53, 66, false },
        { "video/settings/phones-high.svg", 30, 44, true },
        { "video/settings/phones-low.svg", 44, 43, true },
    };

    constexpr int columnX[] { 157, 311, 465 }, rowY[] { 84, 191 };
    constexpr int buttonWidth = 130, buttonHeight = 88;
    const juce::Colour grey { 0xff414141u };
}

using HeadphonesPanel = QuenlorOutputsPanel::HeadphonesPanel;

HeadphonesPanel::Button::Button (HeadphoneType t) : juce::Button ({}), type (t)
{
    const auto& row = headphones::presetRows[juce::jlimit (0, 2, (int) t)];
    icon = VelmaroResources::createDrawable (row.artwork);
    iconWidth = row.width;
    iconHeight = row.height;

    if (icon != nullptr && row.recoloured)
        icon->replaceColour (juce::Colour (0xcc000000u), headphones::grey);
}

HeadphonesPanel::Button::~Button() = default;

void HeadphonesPanel::Button::paintButton (juce::Graphics& g, bool, bool)
{
    auto area = getLocalBounds().toFloat();
    constexpr auto corner = 4.68f;

    if (getToggleState())
    {
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (area, corner);
    }
    else
    {
        g.setColour (headphones::grey);
        g.fillRoundedRectangle (area, corner);
        area = area.reduced (2.0f);
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (area, corner);
    }

    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<float> ((float) iconWidth, (float) iconHeight).withCentre (area.getCentre()),
                          juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
HeadphonesPanel::HeadphonesPanel (const VideoConsoleHandle& s) : console (s), current (s.info())
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i] = std::make_unique<Button> (HeadphoneType ((int) i % 3));
        buttons[i]->addListener (this);
        addAndMakeVisible (*buttons[i]);
    }

    alertLookAndFeel = makeSettingsAlertLookAndFeel();
    setLookAndFeel (alertLookAndFeel.get());

    // The window's current console, bound once: it announces what differs when it moves.
    auto& audio = current.audioSettings;
    phones1Connection = audio.phones1type.changed.connect ([this] (HeadphoneType t) { typeChanged (0, t); });
    phones2Connection = audio.phones2type.changed.connect ([this] (HeadphoneType t) { typeChanged (1, t); });
    typeChanged (0, audio.phones1type.get());
    typeChanged (1, audio.phones2type.get());
}

HeadphonesPanel::~HeadphonesPanel()
{
    setLookAndFeel (nullptr);
    phones1Connection.disconnect();
    phones2Connection.disconnect();

    for (auto& b : buttons)
        b->removeListener (this);
}

void HeadphonesPanel::typeChanged (int row, HeadphoneType t)
{
    for (auto p : { kvh100, highSensitivity, lowSensitivity })
        getButton (row, p).setToggleState ((int) t == p, juce::dontSendNotification);
}

void HeadphonesPanel::buttonClicked (juce::Button* clicked)
{
    const auto index = (size_t) std::distance (buttons.begin(), std::find_if (buttons.begin(), buttons.end(), [clicked] (auto& b) {
                                                   return b.get() == clicked;
                                               }));

    if (index >= buttons.size())
        return;

    const auto row = index < 3 ? 0 : 1;
    const auto type = buttons[index]->type;

    // Going to high sensitivity lowers the level: never asked.
    if ((int) type == highSensitivity)
        phonesType (current, row).set (type);
    else
        setHeadphoneType (row, type);
}

Property<HeadphonesPanel::HeadphoneType>& HeadphonesPanel::phonesType (QuenlorInfo& model, int row)
{
    auto& audio = model.audioSettings;
    return row == 0 ? audio.phones1type : audio.phones2type;
}

void HeadphonesPanel::setHeadphoneType (int row, HeadphoneType t)
{
    auto& member = phonesType (current, row);

    if ((int) member.get() == highSensitivity && member.get() != t)
    {
        // The console asked about gets the answer: the box closes unanswered when the console shown moves.
        confirmSettingsChange (*this, console.moved(), "This will increase the headphone output. Please turn down your headphones first.", "Continue",
                               [this, uid = console.key(), row, t] { phonesType (console.on (uid).info(), row).set (t); });
        return;
    }

    member.set (t);
}

void HeadphonesPanel::paint (juce::Graphics& g)
{
    using namespace headphones;
    // The maker's own model name is not translated.
    const juce::String texts[] { "ZORV\nKVH-100", juce::translate ("High\nSensitivity"), juce::translate ("Low\nSensitivity") };

    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (16.38f, false));

    for (size_t c = 0; c < 3; ++c)
        g.drawMultiLineText (texts[c], columnX[c], 39, juce::jlimit (0, buttonWidth, getWidth() - columnX[c]), juce::Justification::centred);

    g.setColour (juce::Colour (0xffb7b7b7u));
    g.setFont (getFontWithPointHeight (46.8f, true));

    for (size_t r = 0; r < 2; ++r)
        g.drawText (juce::String ((int) r + 1), juce::Rectangle<int> (columnX[0] - 42 - 24, rowY[r], 42, buttonHeight),
                    juce::Justification::centred, true);
}

void HeadphonesPanel::resized()
{
    using namespace headphones;

    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            getButton (r, (Preset) c)
                .setBounds (columnX[c], rowY[r], juce::jlimit (0, buttonWidth, getWidth() - columnX[c]),
                            juce::jlimit (0, buttonHeight, getHeight() - rowY[r]));
}
