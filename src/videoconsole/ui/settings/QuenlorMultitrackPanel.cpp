#include "videoconsole/ui/settings/QuenlorMultitrackPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "processors/ParameterRotary.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/AlertWindowLookAndFeel.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/lookandfeel/LookAndFeelWithGradients.h"
#include "videoconsole/ui/kit/SettingsDialogs.h"
#include "videoconsole/ui/kit/SettingsLook.h"
#include "videoconsole/ui/settings/ConfigurationLook.h"

namespace multitrack
{
    constexpr int off = 0, preFader = 1, postFader = 2;

    void setGradient (juce::Button& b, const juce::Identifier& top, juce::uint32 topColour, const juce::Identifier& bottom,
                      juce::uint32 bottomColour)
    {
        b.getProperties().set (top, (juce::int64) topColour);
        b.getProperties().set (bottom, (juce::int64) bottomColour);
    }

    void styleTarget (juce::TextButton& b)
    {
        b.getProperties().set (CorvaneStyles::fontSizeKey, 18.0f);
        setGradient (b, CorvaneStyles::gradientTopOnKey, 0xffdddddd, CorvaneStyles::gradientBottomOnKey, 0xffffffff);
        setGradient (b, CorvaneStyles::gradientTopOffKey, 0xff424242, CorvaneStyles::gradientBottomOffKey, 0xff2d2d2d);
        b.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        b.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    }

    void styleType (juce::TextButton& b, int type)
    {
        b.getProperties().set (CorvaneStyles::fontSizeKey, 20.66f);
        b.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
        b.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        b.setColour (juce::TextButton::textColourOnId, type == off ? juce::Colours::black : juce::Colours::white);

        if (type == off)
            setGradient (b, CorvaneStyles::gradientTopOnKey, 0xffdddddd, CorvaneStyles::gradientBottomOnKey, 0xffffffff);
        else if (type == preFader)
            setGradient (b, CorvaneStyles::gradientTopOnKey, 0xff07a6ff, CorvaneStyles::gradientBottomOnKey, 0xff005e93);
        else
            b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffff2c2cu));
    }
}

using MultitrackPanel = QuenlorOutputsPanel::MultitrackPanel;

MultitrackPanel::MultitrackPanel (const VideoConsoleHandle& s)
    : console (s),
      current (s.info()),
      recordingButton (juce::translate ("Recording")),
      usbButton (juce::translate ("USB")),
      warningIcon (VelmaroResources::createDrawable ("video/settings/warning-amber.svg")),
      buttonLookAndFeel (std::make_unique<LookAndFeelWithGradients>()),
      alertLookAndFeel (makeSettingsAlertLookAndFeel())
{
    const char* typeTexts[] { "Off", "Pre-fader", "Post-fader" };

    for (int t = 0; t < 3; ++t)
    {
        typeButtons[(size_t) t] = std::make_unique<juce::TextButton> (juce::translate (typeTexts[t]));
        multitrack::styleType (*typeButtons[(size_t) t], t);
    }

    multitrack::styleTarget (recordingButton);
    multitrack::styleTarget (usbButton);

    for (auto* b : { &recordingButton, &usbButton, typeButtons[0].get(), typeButtons[1].get(), typeButtons[2].get() })
    {
        b->setLookAndFeel (buttonLookAndFeel.get());
        b->addListener (this);
        addAndMakeVisible (b);
    }

    for (auto& t : bypassToggles)
    {
        t = std::make_unique<ToggleWithHold> (nullptr, 0);
        t->setClickingTogglesState (false);
        t->addListener (this);
        addChildComponent (*t);
    }

    setUpConfigurationLabel (bypassLabel, juce::translate ("Bypass Processing"), 17.0f, true, juce::Justification::centredLeft);
    bypassLabel.addMouseListener (this, false);
    addChildComponent (bypassLabel);

    modeConnection = mode.changed.connect ([this] (Mode m) { modeChanged (m); });
    setLookAndFeel (alertLookAndFeel.get());
    bindToModel();
    modeChanged (mode.get());
}

MultitrackPanel::~MultitrackPanel()
{
    setLookAndFeel (nullptr);
    modeConnection.disconnect();
    modelConnections.clear();
    bypassLabel.removeMouseListener (this);

    for (auto* b : { &recordingButton, &usbButton, typeButtons[0].get(), typeButtons[1].get(), typeButtons[2].get() })
        b->setLookAndFeel (nullptr);
}

Property<MultitrackPanel::MultitrackType>& MultitrackPanel::typeOf (QuenlorInfo& info, Mode m)
{
    return m == Mode::Usb ? info.audioSettings.usbMulti : info.audioSettings.recMulti;
}

void MultitrackPanel::bindToModel()
{
    // The window's current console, bound once: it announces what differs when it moves.
    auto& info = current;
    auto& audio = info.audioSettings;

    for (auto* type : { &audio.recMulti, &audio.usbMulti })
        modelConnections.push_back (type->changed.connect ([this] (MultitrackType) { refresh(); }));

    modelConnections.push_back (audio.recBypassProc.changed.connect (
        [this] (bool on) { bypassToggles[0]->setToggleState (on, juce::dontSendNotification); }));
    modelConnections.push_back (audio.usbBypassProc.changed.connect (
        [this] (bool on) { bypassToggles[1]->setToggleState (on, juce::dontSendNotification); }));

    for (auto* flag : { &info.record, &info.live })
        modelConnections.push_back (flag->changed.connect ([this] (bool) { updateEnablement(); }));

    bypassToggles[0]->setToggleState (audio.recBypassProc.get(), juce::dontSendNotification);
    bypassToggles[1]->setToggleState (audio.usbBypassProc.get(), juce::dontSendNotification);
    refresh();
    updateEnablement();
}

void MultitrackPanel::modeChanged (Mode m)
{
    recordingButton.setToggleState (m == Mode::Recording, juce::dontSendNotification);
    usbButton.setToggleState (m == Mode::Usb, juce::dontSendNotification);
    repaint();
    refresh();
}

void MultitrackPanel::refresh()
{
    const auto m = mode.get();
    const auto v = (int) typeOf (current, m).get();

    for (int t = 0; t < 3; ++t)
        typeButtons[(size_t) t]->setToggleState (v == t, juce::dontSendNotification);

    bypassToggles[0]->setVisible (v == multitrack::preFader && m == Mode::Recording);
    bypassToggles[1]->setVisible (v == multitrack::preFader && m == Mode::Usb);
    bypassLabel.setVisible (v == multitrack::preFader);
    shownType = MultitrackType (v);
    repaint();
}

void MultitrackPanel::updateEnablement()
{
    const auto& info = current;
    const auto enabled = ! info.record.get() && ! info.live.get();

    for (auto& b : typeButtons)
        b->setEnabled (enabled);

    for (auto& t : bypassToggles)
    {
        t->setEnabled (enabled);
        t->setAlpha (enabled ? 1.0f : 0.5f);
    }

    bypassLabel.setEnabled (enabled);
}

void MultitrackPanel::buttonClicked (juce::Button* b)
{
    if (b == &recordingButton)
        mode.set (Mode::Recording);
    else if (b == &usbButton)
        mode.set (Mode::Usb);
    else if (b == bypassToggles[0].get())
        flipBypass (Mode::Recording);
    else if (b == bypassToggles[1].get())
        flipBypass (Mode::Usb);
    else
        for (int t = 0; t < 3; ++t)
            if (b == typeButtons[(size_t) t].get())
                chooseType (MultitrackType (t));
}

void MultitrackPanel::flipBypass (Mode m)
{
    auto& audio = current.audioSettings;
    auto& bypass = m == Mode::Usb ? audio.usbBypassProc : audio.recBypassProc;
    bypass.set (! bypass.get());
}

void MultitrackPanel::chooseType (MultitrackType d)
{
    auto& member = typeOf (current, mode.get());

    if (member.get() == d)
        return;

    // Switching USB multitrack on or off restarts the console's first USB port.
    if (mode.get() == Mode::Usb && ((int) member.get() == multitrack::off || (int) d == multitrack::off))
    {
        confirmSettingsChange (*this, console.moved(), "USB 1 will be interrupted.", "Continue", [this, d, uid = console.key(), asked = mode.get()] {
            auto& info = console.on (uid).info();

            // The page locks these choices while the console records or is live; a
            // recording or stream started while the box was open must not be cut.
            if (info.record.get() || info.live.get())
                return;

            typeOf (info, asked).set (d);
        });
        return;
    }

    member.set (d);
}

void MultitrackPanel::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == &bypassLabel && bypassLabel.isEnabled())
        flipBypass (mode.get());
}

void MultitrackPanel::paint (juce::Graphics& g)
{
    fillButtonTray (g, boundsOfButtons ({ typeButtons[0].get(), typeButtons[1].get(), typeButtons[2].get() }).expanded (23, 21));

    auto area = getLocalBounds().withTrimmedTop (286);
    const auto line = [&area] (int height) { return area.removeFromTop (juce::jmin (height, area.getHeight())); };

    if ((int) shownType == multitrack::postFader)
    {
        g.setColour (juce::Colours::white);
        g.setFont (getFontWithPointHeight (16.0f, false));
        g.drawText (juce::translate ("All processing and fader positions will be included in multitrack"), line (22),
                    juce::Justification::centred, true);
        area.removeFromTop (juce::jmin (42, area.getHeight()));

        if (warningIcon != nullptr)
            warningIcon->drawWithin (g, line (51).withSizeKeepingCentre (57, 51).toFloat(), juce::RectanglePlacement::centred, 1.0f);

        area.removeFromTop (juce::jmin (24, area.getHeight()));
        juce::AttributedString warning;
        warning.append (juce::translate ("Warning! "), getFontWithPointHeight (18.0f, true), juce::Colour (0xfff4c10du));
        warning.append ("Fader positions will determine recording level.", getFontWithPointHeight (18.0f, false), juce::Colour (0xfff4c10du));
        warning.setJustification (juce::Justification::centred);
        warning.setWordWrap (juce::AttributedString::none);
        warning.draw (g, line (31).toFloat());
    }
    else if ((int) shownType == multitrack::preFader)
    {
        g.setColour (juce::Colours::white);
        g.setFont (getFontWithPointHeight (16.0f, false));
        g.drawText (juce::translate ("Processing and fader positions will be excluded from multitrack"), line (22),
                    juce::Justification::centred, true);
    }
    else
    {
        g.setColour (juce::Colour (0xff5f5f5fu));
        g.setFont (getFontWithPointHeight (16.0f, false));
        g.drawText (mode.get() == Mode::Usb ? juce::translate ("Multitrack for USB is disabled")
                                            : juce::translate ("Multitrack for recordings is disabled"),
                    line (22), juce::Justification::centred, true);
    }
}

void MultitrackPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto clipH = [h] (int y, int height) { return juce::jlimit (0, height, h - y); };
    const auto inner = juce::jmax (0, w - 52);

    const auto targetWidth = juce::jmin (292, inner);
    recordingButton.setBounds (26, 64, targetWidth, clipH (64, 51));
    usbButton.setBounds (w - 26 - targetWidth, 64, targetWidth, clipH (64, 51));

    const auto typeY = 64 + 51 + 43;
    const auto typeWidth = juce::jmin (170, (inner - 18) / 3);
    auto x = (w - (3 * typeWidth + 18)) / 2;

    for (auto& b : typeButtons)
    {
        b->setBounds (x, typeY, juce::jmax (0, typeWidth), clipH (typeY, 51));
        x += typeWidth + 9;
    }

    const auto toggleY = typeY + 51 + 120;
    const auto toggleX = 26 + juce::jmin (192, juce::jmax (0, inner - 26 - 10 - 157));

    for (auto& t : bypassToggles)
        t->setBounds (toggleX, toggleY, juce::jlimit (0, 26, w - toggleX), clipH (toggleY, 26));

    bypassLabel.setBounds (toggleX + 26 + 10, toggleY, juce::jlimit (0, 157, w - toggleX - 36), clipH (toggleY, 26));
}
