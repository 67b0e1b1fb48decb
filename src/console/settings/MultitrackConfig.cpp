#include "console/settings/MultitrackConfig.h"

#include "console/settings/SettingsLabels.h"
#include "core/FirmwareVersion.h"
#include "engine/groups/ChannelGroups.h"
#include "engine/groups/InputAssignment.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"

namespace
{
    // The tap panels' three choices and the strip's destinations, centred in a column of 570.
    constexpr int multitrackContentWidth = 570;
    const juce::Colour preFaderAccent { 0xff07a6ffu };

    constexpr const char* tapNames[] { "OFF", "Pre-Fader", "Post-Fader" };
    constexpr const char* destinationNames[] { "Recording", "USB 1 Output", "USB 1 Input" };
    constexpr const char* destinationAnnounced[] { "Recording ", "USB Output ", "USB Input " };

    // The four extra USB inputs of the expanded layout: "Game", "Music", "A" and "B".
    constexpr int extendedInputSources[] { 12, 13, 14, 15 };

    const char* const usbInterruptedTitle = "USB audio will be interrupted\nto apply this change.";

    int contentLeft (int width) noexcept { return (width - multitrackContentWidth) / 2; }

    /** USB 1's value holds the input layout (0 Standard, 1 Expanded) times three plus the tap. */
    bool isExpandedLayout (int usbValue) noexcept { return usbValue >= 3 && usbValue <= 5; }

    /** The tap of USB 1's value; -1 for a value outside 0 to 5. */
    int usbTap (int usbValue) noexcept { return juce::isPositiveAndBelow (usbValue, 6) ? usbValue % 3 : -1; }

    bool isUsbTapOff (int usbValue) noexcept { return usbValue == 0 || usbValue == 3; }

    juce::Rectangle<int> centredBox (int width, int height, int centreX, int centreY)
    {
        return juce::Rectangle<int> (width, height).withCentre ({ centreX, centreY });
    }
}

//==============================================================================
CaptionedGradientButton::CaptionedGradientButton (const juce::String& captionText, float captionPointHeight, float corner)
    : juce::Button ({}),
      cornerSize (corner)
{
    setOpaque (false);
    setUpLabel (*this, caption, captionPointHeight, captionText, getColour (64));
    setDescription (captionText);
}

void CaptionedGradientButton::showSelection (bool isSelected, juce::Colour captionColour, juce::Colour top, juce::Colour bottom)
{
    selected = isSelected;
    caption.setColour (juce::Label::textColourId, captionColour);
    topColour = top;
    bottomColour = bottom;
    repaint();
}

void CaptionedGradientButton::resized()
{
    caption.setBounds (getLocalBounds());
}

void CaptionedGradientButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setGradientFill (juce::ColourGradient::vertical (topColour, 0.0f, bottomColour, (float) getHeight()));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);
}

//==============================================================================
MultiButton::MultiButton (juce::String captionText, juce::Colour accentColour)
    : CaptionedGradientButton (captionText, 21.0f, 4.0f),
      accent (accentColour)
{
    setSelected (false);
}

void MultiButton::setSelected (bool isSelected)
{
    if (isSelected)
        showSelection (true, getColour (65), accent, accent.darker (0.4f));
    else
        showSelection (false, getColour (64), getColour (120).brighter (0.4f), getColour (120).brighter (0.2f));

    if (isSelected && isShowing())
        Announcements::post (*this, getDescription() + juce::translate (" selected"));
}

std::unique_ptr<MultiButton> makeMultiButton (juce::String captionText, juce::Colour accentColour)
{
    return std::make_unique<MultiButton> (std::move (captionText), accentColour);
}

//==============================================================================
MultitrackTapParts::MultitrackTapParts (juce::Component& owner, const juce::String& offNoticeText)
{
    const juce::Colour accents[] { getColour (1), preFaderAccent, getColour (116) };

    for (size_t t = 0; t < buttons.size(); ++t)
    {
        buttons[t] = makeMultiButton (juce::translate (tapNames[t]), accents[t]);
        owner.addAndMakeVisible (*buttons[t]);
    }

    setUpLabel (owner, offNotice, 16.0f, offNoticeText, getColour (70));
    offNotice.setVisible (false);

    const auto bypassName = juce::translate ("Bypass Processing");
    bypassSwitch.setActiveColour (preFaderAccent);
    bypassSwitch.setDescription (bypassName);
    owner.addChildComponent (bypassSwitch);
    setUpLabel (owner, switchCaption, 19.0f, bypassName, getColour (64));
    switchCaption.setVisible (false);

    const auto text = getColour (64);
    const auto warning = getColour (67);
    const auto excluded = juce::translate ("excluded");
    const auto fromMultitrack = juce::translate ("from multitrack.");
    const auto warningWord = juce::translate ("Warning!");

    makeEmphasisedText (preFaderText, juce::translate ("Fader positions will be"), excluded, fromMultitrack, text, 16.0f);
    makeEmphasisedText (bypassText, juce::translate ("Processing, effects and fader positions will be"), excluded, fromMultitrack, text,
                        16.0f);
    makeEmphasisedText (postFaderText, juce::translate ("All processing, effects and fader positions will be"), juce::translate ("included"),
                        juce::translate ("in multitrack."), text, 16.0f);
    makeEmphasisedText (faderWarning, {}, warningWord, juce::translate ("Fader positions will determine recording level."), warning, 18.0f);
    makeEmphasisedText (microphoneWarning, {}, warningWord,
                        juce::translate ("Processing for hosted USB microphones must be switched off in USB 2 channel settings"), warning,
                        16.0f);

    warningIcon = loadIcon ("settings/multitrack-warning.svg");
}

void MultitrackTapParts::showTap (int tap)
{
    shownTap = juce::isPositiveAndBelow (tap, 3) ? tap : -1;

    for (int t = 0; t < (int) buttons.size(); ++t)
        buttons[(size_t) t]->setSelected (t == shownTap);

    offNotice.setVisible (shownTap == 0);
    bypassSwitch.setVisible (shownTap == 1);
    switchCaption.setVisible (shownTap == 1);
}

void MultitrackTapParts::showBypass (bool bypass)
{
    shownBypass = bypass;
    bypassSwitch.setActive (bypass);
}

std::vector<const juce::AttributedString*> MultitrackTapParts::drawnTexts() const
{
    switch (shownTap)
    {
        case 1:
            if (shownBypass)
                return { &bypassText, &microphoneWarning };

            return { &preFaderText };
        case 2: return { &postFaderText, &faderWarning };
        default: return {};
    }
}

juce::String MultitrackTapParts::describe() const
{
    switch (shownTap)
    {
        case 1: return (shownBypass ? bypassText : preFaderText).getText();
        case 2: return tapAnnouncement();
        default: return {};
    }
}

juce::String MultitrackTapParts::tapAnnouncement() const
{
    return shownTap == 2 ? postFaderText.getText() + " " + faderWarning.getText() : juce::String();
}

void MultitrackTapParts::layout (int w, int h)
{
    const auto x0 = contentLeft (w);
    const auto top = juce::jmin (h, 22);
    const auto band = juce::jmin (h - top, 95);
    const auto below = top + band;
    const int centres[] { x0 + 107, x0 + 285, x0 + 463 };

    for (size_t t = 0; t < buttons.size(); ++t)
        buttons[t]->setBounds (centredBox (169, 50, centres[t], top + band / 2));

    offNotice.setBounds (centredBox (w, 26, w / 2, below + 65));
    bypassSwitch.setBounds (centredBox (62, 62, w / 2, below + 60));
    switchCaption.setBounds (centredBox (w, 26, w / 2, bypassSwitch.getBottom() + 18));

    upperPreFaderArea = { 0, switchCaption.getBottom() + 41, w, 26 };
    upperPostFaderArea = { 0, below + 52, w, 26 };
    lowerArea = { 0, h - 105, w, 26 };
    warningIconArea = { w / 2 - 29, h - 178, 58, 50 };
}

void MultitrackTapParts::paint (juce::Graphics& g) const
{
    switch (shownTap)
    {
        case 1:
            if (shownBypass)
            {
                bypassText.draw (g, upperPreFaderArea.toFloat());
                microphoneWarning.draw (g, lowerArea.toFloat());
            }
            else
            {
                preFaderText.draw (g, upperPreFaderArea.toFloat());
            }
            break;

        case 2:
            postFaderText.draw (g, upperPostFaderArea.toFloat());
            faderWarning.draw (g, lowerArea.toFloat());

            if (warningIcon != nullptr)
                warningIcon->drawWithin (g, warningIconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
            break;

        default: break;
    }
}

//==============================================================================
USBPanelBase::USBPanelBase (DeviceStateProperties& state, sigslot::signal_st<std::function<void()>>& apply,
                            Property<std::pair<DeviceUID, bool>>& reselect, Property<DeviceUID>& device,
                            sigslot::signal_st<juce::String>& title)
    : deviceState (state),
      applyRequest (apply),
      pendingReselect (reselect),
      selectedDevice (device),
      applyTitle (title)
{
    setOpaque (false);
}

USBPanelBase::~USBPanelBase() = default;

void USBPanelBase::askToApply (SyncProperty<OutputMultiModeType>& property, int newValue)
{
    // The console read now is the one to select again, whatever is selected when it applies.
    const auto device = selectedDevice.get();

    applyRequest ([panel = juce::Component::SafePointer<USBPanelBase> (this), &property, newValue, device] {
        if (panel == nullptr)
            return;

        panel->prepareModeChange (newValue);
        // The console re-enumerates with its new USB layout: the shell selects it again.
        panel->pendingReselect.set ({ device, true });
        property.setValue ((OutputMultiModeType) newValue);
    });
}

//==============================================================================
USBInPanel::USBInPanel (DeviceStateProperties& state, sigslot::signal_st<std::function<void()>>& apply,
                        Property<std::pair<DeviceUID, bool>>& reselect, Property<DeviceUID>& device,
                        sigslot::signal_st<juce::String>& title, SyncTree& tree)
    : USBPanelBase (state, apply, reselect, device, title),
      syncTree (tree),
      standardButton (makeMultiButton (juce::translate ("Standard"), getColour (1))),
      expandedButton (makeMultiButton (juce::translate ("Expanded"), getColour (115)))
{
    for (auto* b : { standardButton.get(), expandedButton.get() })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    deviceState.multiMode.addListener (this);
    showLayout();
}

USBInPanel::~USBInPanel()
{
    deviceState.multiMode.removeListener (this);
    standardButton->removeListener (this);
    expandedButton->removeListener (this);
}

void USBInPanel::buttonClicked (juce::Button* button)
{
    const auto value = (int) deviceState.multiMode.getValue();
    const auto expanded = isExpandedLayout (value);

    if (button == standardButton.get() && expanded)
    {
        applyTitle (juce::translate ("All extended inputs will be unassigned.\nUSB audio will be interrupted\nto apply this change."));
        requestModeChange (deviceState.multiMode, value - 3);
    }
    else if (button == expandedButton.get() && ! expanded)
    {
        // A value the console should not hold counts as the tap being off.
        const auto tap = juce::jmax (0, usbTap (value));
        applyTitle (juce::translate (usbInterruptedTitle));
        requestModeChange (deviceState.multiMode, 3 + tap);
    }
}

void USBInPanel::requestModeChange (SyncProperty<OutputMultiModeType>& property, int newValue)
{
    askToApply (property, newValue);
}

void USBInPanel::prepareModeChange (int newValue)
{
    if (isExpandedLayout (newValue))
        return;

    // The standard layout has no extra inputs: no channel may keep one.
    std::vector<int> inUse;

    for (auto source : extendedInputSources)
    {
        const auto found = VlSyncTypes::findChannelsUsingSource (&syncTree, source);
        inUse.insert (inUse.end(), found.begin(), found.end());
    }

    if (! inUse.empty())
        VlSyncTypes::clearChannelsUsingSources (&syncTree, inUse);
}

void USBInPanel::syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>*)
{
    showLayout();
}

void USBInPanel::showLayout()
{
    const auto expanded = isExpandedLayout ((int) deviceState.multiMode.getValue());
    standardButton->setSelected (! expanded);
    expandedButton->setSelected (expanded);

    const auto font = getFontWithPointHeight (16.0f, false);
    const auto colour = getColour (64);
    explanation.clear();
    explanation.setJustification (juce::Justification::centred);

    if (expanded)
    {
        explanation.append (juce::translate ("USB 1 will feature four additional channels alongside Main and Chat"), font, colour);
        explanation.append ("\n", font, colour);
        explanation.append (juce::translate ("inputs, when used with the "), font, colour);
        explanation.append ("Velmaro Virtual Device Driver", font, colour);
        explanation.append ("\n", font, colour);
        explanation.append (juce::translate ("for macOS/Windows"), font, colour);
    }
    else
    {
        explanation.append (juce::translate ("USB 1 will feature Main and Chat inputs that can be assigned to"), font, colour);
        explanation.append ("\n", font, colour);
        explanation.append (juce::translate ("individual faders."), font, colour);
    }

    setDescription (explanation.getText());
    repaint();
}

void USBInPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto x0 = contentLeft (w);
    const auto top = juce::jmin (h, 22);
    const auto band = juce::jmin (h - top, 95);
    const auto y = top + (band - 50) / 2;

    standardButton->setBounds (x0 + 17, y, 250, 50);
    expandedButton->setBounds (x0 + 302, y, 250, 50);

    const auto rest = h - top - band;
    const auto gap = juce::jmin (rest, 15);
    explanationArea = { 0, top + band + gap, w, juce::jmax (0, juce::jmin (rest - gap, 100)) };
}

void USBInPanel::paint (juce::Graphics& g)
{
    explanation.draw (g, explanationArea.toFloat());
}

//==============================================================================
USBOutPanel::USBOutPanel (DeviceStateProperties& state, sigslot::signal_st<std::function<void()>>& apply,
                          Property<std::pair<DeviceUID, bool>>& reselect, Property<DeviceUID>& device,
                          sigslot::signal_st<juce::String>& title)
    : USBPanelBase (state, apply, reselect, device, title),
      parts (*this, juce::translate ("Multitrack for USB is disabled"))
{
    for (int t = 0; t < 3; ++t)
        parts.buttons[(size_t) t]->onClick = [this, t] { pressTap (t); };

    // Flips what the property holds now, so a second press before the console answers flips it back.
    parts.bypassSwitch.onClick = [this] { deviceState.multiBypass.setValue (! deviceState.multiBypass.getValue()); };

    deviceState.multiMode.addListener (this);
    deviceState.multiBypass.addListener (this);

    parts.showBypass (deviceState.multiBypass.getValue());
    showMode();
}

USBOutPanel::~USBOutPanel()
{
    deviceState.multiMode.removeListener (this);
    deviceState.multiBypass.removeListener (this);
}

void USBOutPanel::pressTap (int tap)
{
    // The tap changes; USB 1's input layout stays.
    const auto layout = isExpandedLayout ((int) deviceState.multiMode.getValue()) ? 3 : 0;
    applyTitle (juce::translate (usbInterruptedTitle));
    requestModeChange (deviceState.multiMode, layout + tap);
}

void USBOutPanel::requestModeChange (SyncProperty<OutputMultiModeType>& property, int newValue)
{
    // Between the two taps (or off to off) USB audio goes on; switching it on or off does not.
    if (isUsbTapOff ((int) property.getValue()) == isUsbTapOff (newValue))
        property.setValue ((OutputMultiModeType) newValue);
    else
        askToApply (property, newValue);
}

void USBOutPanel::syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>*)
{
    showMode();
}

void USBOutPanel::syncPropertyChanged (SyncPropertyBase<bool>*)
{
    const auto bypass = deviceState.multiBypass.getValue();
    parts.showBypass (bypass);
    updateDescription();
    repaint();

    if (isShowing())
    {
        const auto& explained = bypass ? parts.bypassText : parts.preFaderText;
        Announcements::post (*this, parts.bypassSwitch.getDescription() + juce::translate (bypass ? " active. " : " inactive. ")
                                        + explained.getText());
    }
}

void USBOutPanel::showMode()
{
    parts.showTap (usbTap ((int) deviceState.multiMode.getValue()));
    updateDescription();
    resized();
    repaint();
}

void USBOutPanel::updateDescription()
{
    setDescription (parts.describe());
}

void USBOutPanel::resized()
{
    parts.layout (getWidth(), getHeight());
}

void USBOutPanel::paint (juce::Graphics& g)
{
    parts.paint (g);
}

//==============================================================================
RecorderPanel::RecorderPanel (DeviceStateProperties& state)
    : deviceState (state),
      parts (*this, juce::translate ("Multitrack recording is disabled"))
{
    setOpaque (false);

    for (int t = 0; t < 3; ++t)
        parts.buttons[(size_t) t]->onClick = [this, t] { deviceState.multitrackMode.setValue ((OutputMultiModeType) t); };

    parts.bypassSwitch.onClick = [this] { deviceState.processingBypass.setValue (! deviceState.processingBypass.getValue()); };

    deviceState.multitrackMode.addListener (this);
    deviceState.processingBypass.addListener (this);

    parts.showBypass (deviceState.processingBypass.getValue());
    showMode();
}

RecorderPanel::~RecorderPanel()
{
    deviceState.multitrackMode.removeListener (this);
    deviceState.processingBypass.removeListener (this);
}

void RecorderPanel::syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>*)
{
    showMode();
}

void RecorderPanel::syncPropertyChanged (SyncPropertyBase<bool>*)
{
    parts.showBypass (deviceState.processingBypass.getValue());
    updateDescription();
    repaint();
}

void RecorderPanel::showMode()
{
    const auto value = (int) deviceState.multitrackMode.getValue();
    parts.showTap (juce::isPositiveAndBelow (value, 3) ? value : -1);

    if (isShowing() && parts.shownTap >= 0)
        Announcements::post (*this, parts.buttons[(size_t) parts.shownTap]->getDescription() + juce::translate (" selected. ")
                                        + parts.tapAnnouncement());

    updateDescription();
    resized();
    repaint();
}

void RecorderPanel::updateDescription()
{
    setDescription (parts.describe());
}

void RecorderPanel::resized()
{
    parts.layout (getWidth(), getHeight());
}

void RecorderPanel::paint (juce::Graphics& g)
{
    parts.paint (g);
}

//==============================================================================
MultitrackConfig::DestinationButton::DestinationButton (int buttonIndex)
    : CaptionedGradientButton (juce::translate (destinationNames[juce::jlimit (0, 2, buttonIndex)]), 18.0f, 4.5f),
      index (juce::jlimit (0, 2, buttonIndex))
{
    setSelected (false);
}

void MultitrackConfig::DestinationButton::setSelected (bool isSelected)
{
    if (isSelected)
        showSelection (true, getColour (65), getColour (113), getColour (113).brighter (0.4f));
    else
        showSelection (false, getColour (64), getColour (119).darker (0.3f), getColour (119).darker (0.8f));

    if (isSelected && isShowing())
        Announcements::post (*this, juce::translate (destinationAnnounced[index]) + juce::translate ("selected"));
}

//==============================================================================
MultitrackConfig::MultitrackConfig (DeviceStateProperties& deviceState, sigslot::signal_st<std::function<void()>>& applyRequest,
                                    Property<bool>& settingsAccessible, Property<std::pair<DeviceUID, bool>>& configRequest,
                                    Property<DeviceUID>& selectedDevice, sigslot::signal_st<juce::String>& applyTitle, SyncTree& syncTree)
    : recorderPanel (std::make_unique<RecorderPanel> (deviceState)),
      usbOutPanel (std::make_unique<USBOutPanel> (deviceState, applyRequest, configRequest, selectedDevice, applyTitle)),
      usbInPanel (std::make_unique<USBInPanel> (deviceState, applyRequest, configRequest, selectedDevice, applyTitle, syncTree)),
      firmwareVersion (&syncTree, { ConsoleIds::SYSTEM }, ConsoleIds::systemFirmwareVersion, juce::String())
{
    setOpaque (false);

    for (int i = 0; i < (int) destinationButtons.size(); ++i)
    {
        auto& b = destinationButtons[(size_t) i];
        b = std::make_unique<DestinationButton> (i);
        b->onClick = [this, i] { destination.set ((MultiModeType) i); };

        if (i < 2)
            addAndMakeVisible (*b);
        else
            addChildComponent (*b);
    }

    addChildComponent (*recorderPanel);
    addChildComponent (*usbOutPanel);
    addChildComponent (*usbInPanel);

    destinationConnection = destination.changed.connect ([this] (MultiModeType t) { showDestination (t); });
    accessibleConnection = settingsAccessible.changed.connect ([this] (bool accessible) { setAccessible (accessible); });
    setAccessible (settingsAccessible.get());

    firmwareVersion.addListener (this);
    destinationButtons[2]->setVisible (offersInputLayout (firmwareVersion.getValue()));
    showDestination (destination.get());
}

MultitrackConfig::~MultitrackConfig()
{
    firmwareVersion.removeListener (this);
    destinationConnection.disconnect();
    accessibleConnection.disconnect();
}

bool MultitrackConfig::offersInputLayout (const juce::String& firmwareText)
{
    // Read as a version, not searched for "1.3.": "11.0.2" or "2.1.0.5" are later firmware.
    const auto version = FirmwareVersion::fromString (firmwareText);
    return ! (version.major == 1 && version.minor <= 3);
}

void MultitrackConfig::showDestination (MultiModeType type)
{
    for (auto& b : destinationButtons)
        b->setSelected (b->index == (int) type);

    recorderPanel->setVisible (type == recording);
    usbOutPanel->setVisible (type == usbOutput);
    usbInPanel->setVisible (type == usbInput);
}

void MultitrackConfig::syncPropertyChanged (SyncPropertyBase<juce::String>*)
{
    // Hiding the button leaves the destination as it is.
    destinationButtons[2]->setVisible (offersInputLayout (firmwareVersion.getValue()));
    resized();
}

void MultitrackConfig::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto x0 = contentLeft (w);
    const auto withInput = destinationButtons[2]->isVisible();

    juce::Rectangle<int> row (x0, juce::jmin (h, 31), juce::jmax (0, w - 2 * x0), juce::jlimit (0, 50, h - 31));
    const auto buttonWidth = withInput ? 180 : 278;

    for (int i = 0; i < (withInput ? 3 : 2); ++i)
    {
        destinationButtons[(size_t) i]->setBounds (row.removeFromLeft (buttonWidth));
        row.removeFromLeft (14);
    }

    const juce::Rectangle<int> panelArea (0, 81, w, juce::jmax (0, h - 81));
    recorderPanel->setBounds (panelArea);
    usbOutPanel->setBounds (panelArea);

    if (withInput)
        usbInPanel->setBounds (panelArea);
}

void MultitrackConfig::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto bx = (w - 610) / 2;
    const juce::Rectangle<float> box ((float) bx, 10.0f, (float) (w - 2 * bx), (float) juce::jmax (0, juce::jmin (h - 10, 95)));

    g.setColour (getColour (121));
    g.fillRoundedRectangle (box, 8.0f);

    const auto inner = box.reduced (2.0f);
    const auto shade = getColour (112);
    g.setGradientFill (juce::ColourGradient::vertical (shade, inner.getY(), shade.darker (0.4f), inner.getBottom()));
    g.fillRoundedRectangle (inner, 8.0f);
}
