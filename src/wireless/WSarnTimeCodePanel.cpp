#include "wireless/WSarnSettings.h"

#include "audio/Timecode.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "wireless/WirelessIcons.h"

using TimeCodeTypes = WirelessDeviceTypes;

namespace
{
    constexpr int timeCodeLeftColumn = 192;
    constexpr int timeCodeRightColumn = 205;
    constexpr int timeCodeToggleWidth = 46, timeCodeToggleHeight = 26;

    void setUpTimeCodeLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (getFontWithPointHeight (14.0f, false));
        label.setJustificationType (justification);
        label.setAccessible (false);
    }

    /** A rectangle clipped to what is left of the panel. */
    juce::Rectangle<int> timeCodeBox (const juce::Component& panel, int x, int y, int w, int h)
    {
        return juce::Rectangle<int> (x, y, w, h).getIntersection (panel.getLocalBounds());
    }
}

//==============================================================================
WSarnSettings::TimeCodePanel::TimeCodePanel()
    : resetButton (std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedRectangle))
{
    setUpTimeCodeLabel (title, juce::translate ("Timecode"), juce::Justification::centredRight);
    onOffToggle.setComponentID (CorvaneStyles::iosStyle);
    onOffToggle.setClickingTogglesState (false);
    onOffToggle.setDescription (title.getText());

    modesButton.setButtonText (juce::translate ("Timecode Modes"));
    modesButton.setComponentID (CorvaneStyles::diagnosticsStyle);

    setUpTimeCodeLabel (frameRateLabel, juce::translate ("Framerate"), juce::Justification::centredRight);

    for (int rate = 0; rate <= 5; ++rate)
        frameRateBox.addItem (frameRateText (rate), rate + 1);

    frameRateBox.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    frameRateBox.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
    frameRateBox.setColour (juce::ComboBox::arrowColourId, juce::Colours::black);
    frameRateBox.setColour (juce::ComboBox::buttonColourId, juce::Colour (0xff357fe0u));
    frameRateBox.setDescription (frameRateLabel.getText());

    setUpTimeCodeLabel (realTimeLabel, juce::translate ("Real Time"), juce::Justification::centredRight);
    realTimeToggle.setComponentID (CorvaneStyles::iosStyle);
    realTimeToggle.setClickingTogglesState (false);
    realTimeToggle.setDescription (realTimeLabel.getText());

    positionLabel.setFont (getFontWithPointHeight (18.0f, false));
    positionLabel.setJustificationType (juce::Justification::centred);

    auto icon = WirelessIcons::recoloured ("timecode-reset", WirelessIcons::black, juce::Colours::white);
    auto iconOn = icon->createCopy();
    setButtonImagesWithColours (*resetButton, std::move (icon), std::move (iconOn), juce::Colours::transparentBlack,
                                juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    resetButton->setColours (getColour (38), getColour (38), getColour (38), getColour (14));
    resetButton->edgeIndentFactor.set (0.28f);
    resetButton->setDescription (juce::translate ("Reset"));
    setUpTimeCodeLabel (resetLabel, juce::translate ("Reset"), juce::Justification::centredLeft);

    for (auto* c : { (juce::Component*) &title, (juce::Component*) &onOffToggle, (juce::Component*) &modesButton,
                     (juce::Component*) &frameRateLabel, (juce::Component*) &frameRateBox, (juce::Component*) &realTimeLabel,
                     (juce::Component*) &realTimeToggle })
        addAndMakeVisible (c);

    // The running position is kept up to date but not shown: the receiver's own display is
    // where a user reads it.
    addChildComponent (positionLabel);
    addAndMakeVisible (*resetButton);
    addAndMakeVisible (resetLabel);

    for (auto* b : { (juce::Button*) &onOffToggle, (juce::Button*) &modesButton, (juce::Button*) &realTimeToggle, (juce::Button*) resetButton.get() })
        b->addListener (this);

    frameRateBox.addListener (this);

    connections.emplace_back (timecodeEnabled.changed.connect ([this] (bool v) { showEnabled (v); }));
    connections.emplace_back (frameRate.changed.connect ([this] (TimeCodeTypes::FrameRate r) { showFrameRate (r); }));
    connections.emplace_back (realTime.changed.connect ([this] (bool v) { showRealTime (v); }));
    connections.emplace_back (position.changed.connect ([this] (juce::uint32) { refreshText(); }));

    showEnabled (timecodeEnabled.get());
    showFrameRate (frameRate.get());
    showRealTime (realTime.get());
}

WSarnSettings::TimeCodePanel::~TimeCodePanel()
{
    closeConfirmation();
    connections.clear();

    for (auto* b : { (juce::Button*) &onOffToggle, (juce::Button*) &modesButton, (juce::Button*) &realTimeToggle, (juce::Button*) resetButton.get() })
        b->removeListener (this);

    frameRateBox.removeListener (this);
}

//==============================================================================
juce::String WSarnSettings::TimeCodePanel::frameRateText (int rate)
{
    static const char* const texts[] = { "23.98 fps", "24 fps", "25 fps", "29.97(DF) fps", "29.97 fps", "30 fps" };
    return rate >= 0 && rate <= 5 ? juce::String (texts[rate]) : juce::String();
}

juce::uint32 WSarnSettings::TimeCodePanel::timecodeFlags (int rate)
{
    static const juce::uint32 flags[] = { 8, 0, 2, 12, 14, 6 };
    return rate >= 0 && rate <= 5 ? flags[rate] : 0;
}

juce::String WSarnSettings::TimeCodePanel::positionText (juce::uint32 samples, int rate)
{
    Timecode tc;
    samplesToTimecode (tc, timecodeFlags (rate), samples);
    const auto* format = rate == TimeCodeTypes::Fps29_97DropFrame ? "%02d:%02d:%02d;%02d" : "%02d:%02d:%02d:%02d";
    return juce::String::formatted (format, (int) tc.hours, (int) tc.minutes, (int) tc.seconds, (int) tc.frames);
}

//==============================================================================
void WSarnSettings::TimeCodePanel::showEnabled (bool enabled)
{
    onOffToggle.setToggleState (enabled, juce::dontSendNotification);
    refreshEnables();
}

void WSarnSettings::TimeCodePanel::showFrameRate (TimeCodeTypes::FrameRate rate)
{
    frameRateBox.setSelectedId ((int) rate + 1, juce::dontSendNotification);
    refreshText();
}

void WSarnSettings::TimeCodePanel::showRealTime (bool on)
{
    realTimeToggle.setToggleState (on, juce::dontSendNotification);
    refreshEnables();
}

void WSarnSettings::TimeCodePanel::refreshEnables()
{
    const bool enabled = timecodeEnabled.get();
    const bool resettable = enabled && ! realTime.get();

    for (auto* c : { (juce::Component*) &modesButton, (juce::Component*) &frameRateLabel, (juce::Component*) &frameRateBox,
                     (juce::Component*) &realTimeLabel, (juce::Component*) &realTimeToggle })
        c->setEnabled (enabled);

    realTimeToggle.setAlpha (enabled ? 1.0f : 0.5f);

    for (auto* c : { (juce::Component*) &positionLabel, (juce::Component*) resetButton.get(), (juce::Component*) &resetLabel })
        c->setEnabled (resettable);

    resetButton->setAlpha (resettable ? 1.0f : 0.5f);
}

void WSarnSettings::TimeCodePanel::refreshText()
{
    positionLabel.setText (positionText (position.get(), (int) frameRate.get()), juce::dontSendNotification);
}

//==============================================================================
void WSarnSettings::TimeCodePanel::confirm (const juce::String& message, std::function<void (bool)> answered)
{
    dropConfirmation();

    // Built by the page's look-and-feel. A box closed from outside changes nothing.
    confirmation = launchWirelessConfirmation (*this, message, [this, expected = ++asked, answered = std::move (answered)] (int result) {
        if (asked != expected)
            return;

        confirmation = nullptr;
        answered (result == 1);
    });
}

void WSarnSettings::TimeCodePanel::dropConfirmation()
{
    ++asked;

    if (auto* box = confirmation.getComponent())
        box->exitModalState (0);

    confirmation = nullptr;
}

void WSarnSettings::TimeCodePanel::closeConfirmation()
{
    dropConfirmation();

    // A new rate that was waiting for its answer goes back off the box.
    frameRateBox.setSelectedId ((int) frameRate.get() + 1, juce::dontSendNotification);
}

void WSarnSettings::TimeCodePanel::buttonClicked (juce::Button* button)
{
    if (button == &onOffToggle)
    {
        if (! timecodeEnabled.get())
        {
            timecodeEnabled.set (true);
            return;
        }

        confirm (offMessage, [this] (bool continued) {
            if (continued && timecodeEnabled.get())
                timecodeEnabled.set (false);
        });
    }
    else if (button == &realTimeToggle)
    {
        confirm (realTimeMessage, [this] (bool continued) {
            if (continued)
                realTime.set (! realTime.get());
        });
    }
    else if (button == resetButton.get())
    {
        confirm (resetMessage, [this] (bool continued) {
            if (continued)
                resetConfirmed();
        });
    }
    else if (button == &modesButton)
    {
        modesRequested();
    }
}

void WSarnSettings::TimeCodePanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &frameRateBox)
        return;

    const auto chosen = frameRateBox.getSelectedId();

    confirm (realTime.get() ? realTimeRateMessage : rateMessage, [this, chosen] (bool continued) {
        if (continued)
        {
            if (chosen != (int) frameRate.get() + 1)
                frameRate.set ((TimeCodeTypes::FrameRate) (chosen - 1));

            return;
        }

        frameRateBox.setSelectedId ((int) frameRate.get() + 1, juce::dontSendNotification);
        refreshText();
    });
}

//==============================================================================
void WSarnSettings::TimeCodePanel::paint (juce::Graphics& g)
{
    g.fillAll (getColour (14));
}

void WSarnSettings::TimeCodePanel::resized()
{
    const auto w = getWidth();

    // Row 1: the title, the switch and the routings.
    title.setBounds (timeCodeBox (*this, 0, 22, timeCodeLeftColumn, 30));
    onOffToggle.setBounds (timeCodeBox (*this, timeCodeRightColumn, 22 + (30 - timeCodeToggleHeight) / 2, timeCodeToggleWidth, timeCodeToggleHeight));
    const auto modesX = timeCodeRightColumn + timeCodeToggleWidth + 20;
    modesButton.setBounds (timeCodeBox (*this, modesX, 22, juce::jmin (150, juce::jmax (0, w - modesX)), 30));

    // Row 2: the frame rate.
    frameRateLabel.setBounds (timeCodeBox (*this, 0, 77, timeCodeLeftColumn, 29));
    frameRateBox.setBounds (timeCodeBox (*this, timeCodeRightColumn, 77, juce::jmin (113, juce::jmax (0, w - timeCodeRightColumn)), 29));

    // Row 3: real time, then the position and the reset.
    realTimeLabel.setBounds (timeCodeBox (*this, 0, 138, timeCodeLeftColumn, 28));
    realTimeToggle.setBounds (timeCodeBox (*this, timeCodeRightColumn, 138 + (28 - timeCodeToggleHeight) / 2, timeCodeToggleWidth, timeCodeToggleHeight));
    const auto positionX = timeCodeRightColumn + timeCodeToggleWidth;
    positionLabel.setBounds (timeCodeBox (*this, positionX, 136, 28, 28));
    resetButton->setBounds (timeCodeBox (*this, positionX + 28, 138, 28, 28));
    const auto resetLabelX = positionX + 28 + 28 + 10;
    resetLabel.setBounds (timeCodeBox (*this, resetLabelX, 138, juce::jmax (0, w - resetLabelX), 28));
}
