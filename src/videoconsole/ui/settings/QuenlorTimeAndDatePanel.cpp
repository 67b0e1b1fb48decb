#include "videoconsole/ui/settings/QuenlorTimeAndDatePanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "model/tables/TimeZones.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/widgets/FillComponent.h"

using TimeAndDatePanel = QuenlorSystemPanel::TimeAndDatePanel;

TimeAndDatePanel::TimeAndDatePanel (const VideoConsoleHandle& s)
    : SystemSubPage (s), separator (std::make_unique<FillComponent> (juce::Colour (0xff6c6c6cu), FillComponent::rectangle, 0.0f))
{
    const auto font = getFontWithPointHeight (17.0f, false);

    title.setText (juce::translate ("Date and Time"), juce::dontSendNotification);
    title.setFont (font);
    title.setColour (juce::Label::textColourId, juce::Colours::white);
    title.setJustificationType (juce::Justification::centred);

    clockCaption.setText (juce::translate ("24H"), juce::dontSendNotification);
    clockCaption.setFont (font);
    clockCaption.setJustificationType (juce::Justification::centred);

    zoneLabel.setText (juce::translate ("Select Time Zone"), juce::dontSendNotification);
    zoneLabel.setFont (font);
    zoneLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    zoneLabel.setJustificationType (juce::Justification::centred);

    const auto& zones = TimeZones::all();

    for (size_t i = 0; i < zones.size(); ++i)
        timeZoneBox.addItem (zones[i].displayName, (int) i + 1);

    timeZoneBox.getProperties().set (CorvaneStyles::fontSizeKey, 17.0);
    timeZoneBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff535353u));
    timeZoneBox.setColour (juce::ComboBox::buttonColourId, juce::Colour (0xff308fffu));
    timeZoneBox.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
    timeZoneBox.setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00000000u));
    timeZoneBox.setJustificationType (juce::Justification::centred);

    autoDetectButton.setButtonText (juce::translate ("Auto-detect"));
    autoDetectButton.getProperties().set (CorvaneStyles::fontSizeKey, 17.0);

    for (auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId })
        autoDetectButton.setColour (id, juce::Colour (0xff308fffu));

    for (auto id : { juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        autoDetectButton.setColour (id, juce::Colours::white);

    for (auto* c : std::initializer_list<juce::Component*> { &title, &clockToggle, &clockCaption, separator.get(), &zoneLabel, &timeZoneBox,
                                                             &autoDetectButton })
        addAndMakeVisible (c);

    clockToggle.addListener (this);
    timeZoneBox.addListener (this);
    autoDetectButton.addListener (this);

    // The window's current console, bound once: it announces what differs when it moves.
    auto& d = current.deviceSettings;
    modelConnections.emplace_back (d.time24H.changed.connect ([this] (bool) { updateClock(); }));
    modelConnections.emplace_back (d.timeDateTime.changed.connect ([this] (const juce::Time&) { updateClock(); }));
    modelConnections.emplace_back (d.timeZone.changed.connect ([this] (int i) { timeZoneChanged (i); }));
    updateClock();
    timeZoneChanged (d.timeZone.get());
}

TimeAndDatePanel::~TimeAndDatePanel()
{
    stopFollowing();
    clockToggle.removeListener (this);
    timeZoneBox.removeListener (this);
    autoDetectButton.removeListener (this);
}

void TimeAndDatePanel::deviceChanged (DeviceUID uid)
{
    // Only the asking for the time moves with the key: it runs while shown for a console.
    stopTimer();

    if (! uid.isDevice())
        return;

    startTimer (1000);
    timerCallback();
}

void TimeAndDatePanel::timerCallback()
{
    current.deviceSettings.timeGet();
}

juce::String TimeAndDatePanel::clockTimeText (juce::Time time, bool use24Hours)
{
    auto text = time.toString (false, true, false, use24Hours);

    if (! use24Hours)
        text = text.replace ("pm", " PM").replace ("am", " AM");

    return text;
}

void TimeAndDatePanel::updateClock()
{
    const auto& d = current.deviceSettings;
    const auto time = d.timeDateTime.get();
    clockToggle.setToggleState (d.time24H.get(), juce::dontSendNotification);

    clockText.clear();
    clockText.setJustification (juce::Justification::centred);
    clockText.append (time.toString (true, false), getFontWithPointHeight (20.0f, false), juce::Colours::white);
    clockText.append ("\n", getFontWithPointHeight (20.0f, false), juce::Colours::white);
    clockText.append (clockTimeText (time, d.time24H.get()), getFontWithPointHeight (30.0f, false), juce::Colours::white);
    repaint();
}

void TimeAndDatePanel::timeZoneChanged (int index)
{
    // A row the table does not have selects nothing (id 0).
    timeZoneBox.setSelectedId (juce::isPositiveAndBelow (index, timeZoneBox.getNumItems()) ? index + 1 : 0, juce::dontSendNotification);
}

void TimeAndDatePanel::comboBoxChanged (juce::ComboBox*)
{
    if (const auto index = timeZoneBox.getSelectedItemIndex(); index >= 0)
        current.deviceSettings.timeZone.set (index);
}

int TimeAndDatePanel::detectTimeZoneRow()
{
    const auto row = getCurrentTimeZoneIndex();

    if (row < 0)
        return -1;

    return TimeZones::all()[(size_t) row].zonePath == TimeZones::utcZonePath ? row + 1 : row;
}

void TimeAndDatePanel::buttonClicked (juce::Button* b)
{
    auto& d = current.deviceSettings;

    if (b == &clockToggle)
    {
        // The model decides; the toggle shows its value again through updateClock.
        d.time24H.set (! d.time24H.get());
        clockToggle.setToggleState (d.time24H.get(), juce::dontSendNotification);
        return;
    }

    if (b == &autoDetectButton)
    {
        const auto seconds = juce::Time::currentTimeMillis() / 1000;

        if (const auto row = detectTimeZoneRow(); row >= 0)
            d.timeZone.set (row);

        d.timeDateTime.set (juce::Time (seconds * 1000));
    }
}

void TimeAndDatePanel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    clockText.draw (g, { 0.0f, 130.0f, w, 65.0f });

    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (15.0f, false));
    g.drawText (juce::translate ("The time is set automatically based on the time zone"), juce::Rectangle<float> (0.0f, 130.0f + 65.0f + 28.0f, w, 20.0f),
                juce::Justification::centred, true);
}

void TimeAndDatePanel::resized()
{
    auto area = getLocalBounds();
    const auto w = getWidth();
    const auto take = [&area] (int h) { return area.removeFromTop (juce::jmin (h, area.getHeight())); };
    const auto centredX = (w - 42 - 522) / 2 + 21;

    take (63);
    title.setBounds (take (26).withX (21).withWidth (juce::jmax (0, w - 42)));
    take (39);
    clockToggle.setBounds (take (26).withX (w - 107).withWidth (46));
    take (8);
    clockCaption.setBounds (take (16).withX (w - 107).withWidth (46));
    take (91);
    separator->setBounds (take (1).withX (centredX).withWidth (522));
    take (28);
    zoneLabel.setBounds (take (26).withX (21).withWidth (juce::jmax (0, w - 42)));
    take (6);
    timeZoneBox.setBounds (take (49).withX (centredX).withWidth (522));
    take (17);
    autoDetectButton.setBounds (take (49).withX (centredX).withWidth (522));
}
