#include "videoconsole/ui/settings/QuenlorFrameRatePanel.h"

#include "devices/videoconsole/model/FrameRateTable.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/SettingsDialogs.h"
#include "videoconsole/ui/settings/ConfigurationLook.h"

namespace framerates
{
    const juce::Identifier keyID { "keyID" };

    juce::String buttonText (float fps)
    {
        if (std::floor (fps) == fps)
            return juce::String::formatted ("%dfps", (int) fps);

        return juce::String::formatted ("%.2ffps", (double) fps);
    }

    /** Above 30 fps the console cannot record every input separately. */
    bool allowedWithIso (const QuenlorInfo& info, int code, bool limitLifted)
    {
        return ! info.videoInRec.get() || code <= 30 || limitLifted;
    }
}

using FrameRatePanel = QuenlorVideoPanel::FrameRatePanel;

FrameRatePanel::FrameRatePanel (const VideoConsoleHandle& s)
    : console (s),
      current (s.info()),
      warningIcon (VelmaroResources::createDrawable ("video/settings/warning-amber.svg"))
{
    setUpConfigurationLabel (title, juce::translate ("Frame Rate"), 17.0f, false, juce::Justification::centred);
    addAndMakeVisible (title);

    for (const auto& [code, fps] : getFrameRateTable())
    {
        auto& b = *buttons.emplace_back (std::make_unique<juce::TextButton> (framerates::buttonText (fps)));
        b.getProperties().set (framerates::keyID, code);
        b.getProperties().set (CorvaneStyles::fontSizeKey, 17.0f);
        b.onClick = [this, c = code] { requestFrameRate (c); };
        addAndMakeVisible (b);
    }

    // The window's current console, bound once: it announces what differs when it moves.
    auto& info = current;
    modelConnections.push_back (info.frameRate.changed.connect ([this] (int r) { frameRateChanged (r); }));
    modelConnections.push_back (info.record.changed.connect ([this] (bool) { updateEnablement(); }));
    modelConnections.push_back (info.live.changed.connect ([this] (bool) { updateEnablement(); }));
    frameRateChanged (info.frameRate.get());
    updateEnablement();
}

FrameRatePanel::~FrameRatePanel()
{
    modelConnections.clear();
}

void FrameRatePanel::frameRateChanged (int code)
{
    for (auto& b : buttons)
    {
        const auto lit = (int) b->getProperties().getWithDefault (framerates::keyID, 0) == code;
        const auto fill = lit ? juce::Colours::white : juce::Colour (0xff333333u);
        const auto text = lit ? juce::Colours::black : juce::Colour (0x4cffffffu);
        b->setColour (juce::TextButton::buttonColourId, fill);
        b->setColour (juce::TextButton::buttonOnColourId, fill);
        b->setColour (juce::TextButton::textColourOffId, text);
        b->setColour (juce::TextButton::textColourOnId, text);
    }
}

void FrameRatePanel::updateEnablement()
{
    const auto& info = current;
    const auto enabled = ! info.record.get() && ! info.live.get();

    for (auto& b : buttons)
        b->setEnabled (enabled);
}

void FrameRatePanel::requestFrameRate (int code)
{
    const auto& info = current;

    if (code == info.frameRate.get())
        return;

    const auto limitLifted = info.deviceSettings.updateMode.get() == QuenlorTypes::developerUpdateMode;

    if (! framerates::allowedWithIso (info, code, limitLifted))
    {
        refuseSettingsChange (*this, console.moved(), "Not available with ISO recording.");
        return;
    }

    confirmSettingsChange (*this, console.moved(), "All functions will be interrupted\n while the frame rate is changed.", "Continue",
                           [this, uid = console.key(), code, limitLifted] { applyFrameRate (uid, code, limitLifted); });
}

void FrameRatePanel::applyFrameRate (DeviceUID uid, int code, bool limitLifted)
{
    // What the console asked does when "Continue" is pressed decides, not what it did when asked.
    auto& info = console.on (uid).info();

    if (info.record.get())
        refuseSettingsChange (*this, console.moved(), "Cannot change whilst recording.");
    else if (info.live.get())
        refuseSettingsChange (*this, console.moved(), "Cannot change whilst live.");
    else if (! framerates::allowedWithIso (info, code, limitLifted))
        refuseSettingsChange (*this, console.moved(), "Not available with ISO recording.");
    else
        info.frameRate.set (code);
}

void FrameRatePanel::paint (juce::Graphics& g)
{
    if (warningIcon != nullptr)
        warningIcon->drawWithin (g, juce::Rectangle<float> ((float) (getWidth() - 57) / 2.0f, 317.0f, 57.0f, 50.0f),
                                 juce::RectanglePlacement::centred, 1.0f);

    g.setColour (juce::Colour (0xff5f5f5fu));
    g.setFont (getFontWithPointHeight (15.0f, false));
    g.drawMultiLineText (juce::translate ("Changing this will reset all audio and video inputs and outputs"), 84, 402, 500,
                         juce::Justification::centred);
}

void FrameRatePanel::resized()
{
    title.setBounds (0, 65, getWidth(), 26);

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const auto x = 46 + (int) (i % 4) * 139, y = 124 + (int) (i / 4) * 57;
        buttons[i]->setBounds (x, y, juce::jlimit (0, 129, getWidth() - x), juce::jlimit (0, 40, getHeight() - y));
    }
}
