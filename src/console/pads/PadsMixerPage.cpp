#include "console/pads/PadsMixerPage.h"

#include "console/pads/BackChannelPage.h"
#include "console/pads/MixerFadePage.h"
#include "model/ConsoleIds.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <array>
#include <cmath>

namespace
{
    using Pad = VlSyncTypes::Pad;

    struct MixModeLook
    {
        const char* caption;
        const char* icon;
        int iconWidth, iconHeight;
    };

    const MixModeLook& mixModeLook (int mode)
    {
        static const std::array<MixModeLook, 5> looks { {
            { "Censor", "censor", 60, 41 },
            { "Hushwire", "hushwire", 62, 38 },
            { "Fade In/Out", "fade", 33, 33 },
            { "Back Channel", "back-channel", 36, 43 },
            { "Ducking", "ducking", 38, 33 },
        } };

        return looks[(size_t) juce::jlimit (0, 4, mode)];
    }

    std::unique_ptr<juce::Drawable> mixModeIcon (int mode, bool selected)
    {
        return VelmaroResources::createDrawable (juce::String ("pads/mixer/tile-") + mixModeLook (mode).icon + (selected ? "-selected" : "")
                                                 + ".svg");
    }
}

//==============================================================================
MixModeItem::MixModeItem (int modeValue)
    : juce::Button ({}),
      normalIcon (mixModeIcon (modeValue, false)),
      selectedIcon (mixModeIcon (modeValue, true)),
      mode (modeValue)
{
    caption.setText (juce::translate (mixModeLook (mode).caption), juce::dontSendNotification);
    caption.setFont (getFontWithPointHeight (16.0f, false));
    caption.setJustificationType (juce::Justification::centred);
    caption.setInterceptsMouseClicks (false, false);
    caption.setWantsKeyboardFocus (false);
    caption.setAccessible (false);
    addAndMakeVisible (caption);
    setDescription (caption.getText());
    setSelected (false);
}

void MixModeItem::setSelected (bool isNowSelected)
{
    selected = isNowSelected;
    fill = getColour (selected ? 113 : 112);
    caption.setColour (juce::Label::textColourId, getColour (selected ? 65 : 64));
    repaint();
}

void MixModeItem::mouseDown (const juce::MouseEvent& e)
{
    pressPosition = getScreenPosition();
    dragged = false;
    juce::Button::mouseDown (e);
}

void MixModeItem::mouseUp (const juce::MouseEvent& e)
{
    const auto moved = getScreenPosition() - pressPosition;
    dragged = std::hypot ((double) moved.x, (double) moved.y) > (double) dragThreshold;
    juce::Button::mouseUp (e);
}

void MixModeItem::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto captionHeight = std::min (h, 30);
    caption.setBounds (0, h - captionHeight, w, captionHeight);
    const auto& look = mixModeLook (mode);
    iconBounds = { w / 2 - look.iconWidth / 2, (h - captionHeight) / 2 - look.iconHeight / 2, look.iconWidth, look.iconHeight };
}

void MixModeItem::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (fill, bounds.getY(), lightenedColour (fill), bounds.getBottom()));
    g.fillRoundedRectangle (bounds, 4.0f);

    if (const auto& icon = selected ? selectedIcon : normalIcon)
        icon->drawWithin (g, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
MixModeSelectorBase::MixModeSelectorBase (std::initializer_list<int> modes)
{
    for (auto mode : modes)
        items.push_back (std::make_unique<MixModeItem> (mode));
}

void MixModeSelectorBase::addItemListener (juce::Button::Listener* listener)
{
    for (auto& item : items)
    {
        item->removeListener (listener);
        item->addListener (listener);
    }
}

MixModeItem* MixModeSelectorBase::findItem (int mode) const
{
    for (auto& item : items)
        if (item->getMode() == mode)
            return item.get();

    return nullptr;
}

//==============================================================================
MixModeSelectorVLT2::MixModeSelectorVLT2() : MixModeSelectorBase ({ 0, 1, 2, 3, 4 })
{
    viewport.setScrollBarsShown (false, true, false, false);
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::trackColourId, getColour (92));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, getColour (93));
    viewport.setViewedComponent (&content, false);
    addAndMakeVisible (viewport);
}

MixModeSelectorVLT2::~MixModeSelectorVLT2()
{
    stopTimer();
    viewport.setViewedComponent (nullptr, false);
}

void MixModeSelectorVLT2::resized()
{
    viewport.setBounds (getLocalBounds());
    const auto w = getWidth();
    const auto b = w / 2 - 81;
    auto lastX = 0;

    for (size_t i = 0; i < items.size(); ++i)
    {
        lastX = b + 170 * (int) i;
        items[i]->setBounds (lastX, 0, 162, 96);
        content.addAndMakeVisible (*items[i]);
    }

    content.setSize (std::max (w, lastX + 162 + b), 96);
}

void MixModeSelectorVLT2::scrollToMode (int mode)
{
    auto* item = findItem (mode);

    if (item == nullptr)
        return;

    glideTarget = item->getX() - (3 * item->getWidth()) / 2;
    glideStart = viewport.getViewPositionX();
    glideStartTime = clock();
    // A drag would fight the glide.
    viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    startTimer (tickMs);
}

void MixModeSelectorVLT2::glideStep()
{
    const auto position = viewport.getViewPosition();

    if (position.x == glideTarget)
    {
        stopTimer();
    }
    else if (const auto elapsed = clock() - glideStartTime; elapsed >= glideMs)
    {
        viewport.setViewPosition (glideTarget, position.y);
        stopTimer();
    }
    else
    {
        const auto t = (float) (elapsed / glideMs);
        const auto eased = t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
        viewport.setViewPosition (glideStart + (int) ((float) (glideTarget - glideStart) * eased), position.y);
    }

    if (! isTimerRunning())
        viewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::nonHover);
}

//==============================================================================
MixModeSelectorPlektra::MixModeSelectorPlektra() : MixModeSelectorBase ({ 0, 2, 4 })
{
    for (auto& item : items)
        addAndMakeVisible (*item);
}

void MixModeSelectorPlektra::resized()
{
    const auto w = getWidth(), h = getHeight();

    for (size_t i = 0; i < items.size(); ++i)
        items[i]->setBounds (juce::Rectangle<int> (162, 96).withCentre ({ w / 2 + 170 * ((int) i - 1), h / 2 }));
}

//==============================================================================
PadsMixerPage::PadsMixerPage (VlSyncTypes::SoundPads& padArray, Property<int>& selected, juce::AudioFormatManager& formatManager,
                              ConsoleHandle records, Property<DeviceUID>& deviceKey, PadAssigner& padAssigner,
                              Property<int>& pendingAssignmentPad, FilePlayer& player, sigslot::signal_st<>& stopPreviewSignal,
                              SyncTree& syncTree, juce::String duckingDescription)
    : duckingText (std::move (duckingDescription)),
      pads (padArray),
      selectedPadIndex (selected),
      censorPage (std::make_unique<CensorPage> (padArray, selected, formatManager, records, deviceKey, padAssigner, pendingAssignmentPad,
                                                player, stopPreviewSignal)),
      // Shown as written, untranslated.
      hushwireText ("While pressed, Hushwire will mute the audio output to remote guests meaning\n"
                    "they won't be able to hear you or your guests in the same room."),
      duckerDepth (&syncTree, -1, { ConsoleIds::DUCKER }, ConsoleIds::duckerDepth, 0.0f),
      depthValue (minimumDepth, maximumDepth, 0.1f, 1)
{
    DraggableValueLabel::setUpText (depthTitle, juce::translate ("Depth"), 20.0f);
    DraggableValueLabel::setUpText (depthValue, depthValue.getText(), 40.0f);
    DraggableValueLabel::setUpText (depthUnit, juce::translate ("dB"), 20.0f);
    depthValue.setEditable (false, true, false);
    depthValue.addListener (this);
    depthValue.setInputRestrictions (5, "-1234567890.");

    for (auto* label : { &depthTitle, (juce::Label*) &depthValue, &depthUnit })
        addAndMakeVisible (*label);

    momentaryButton.addListener (this);
    latchingButton.addListener (this);
    addChildComponent (*censorPage);
    addAndMakeVisible (momentaryButton);
    addAndMakeVisible (latchingButton);

    depthConnection = depthValue.value.changed.connect ([this] (float v) { depthDragged (v); });
    padConnection = selectedPadIndex.changed.connect ([this] (int index) { showPad (index); });
    showPad (selectedPadIndex.get());

    duckerDepth.addListener (this);
    depthValue.setValue (duckerDepth.getValue());
}

PadsMixerPage::~PadsMixerPage()
{
    padConnection.disconnect();
    depthConnection.disconnect();
    duckerDepth.removeListener (this);
    releasePad();
}

void PadsMixerPage::setSelector (std::unique_ptr<MixModeSelectorBase> strip)
{
    selector = std::move (strip);
    addAndMakeVisible (*selector);
    selector->addItemListener (this);
}

void PadsMixerPage::releasePad()
{
    if (currentPad != nullptr)
    {
        currentPad->padMixerMode.removeListener (this);
        currentPad->padMixerTriggerMode.removeListener (this);
    }

    currentPad.reset();
}

void PadsMixerPage::showPad (int padIndex)
{
    if (padIndex < 0)
        return;

    releasePad();
    currentPad = pads.get (padIndex);

    if (currentPad != nullptr)
    {
        currentPad->padMixerMode.addListener (this);
        currentPad->padMixerTriggerMode.addListener (this);
        showMode();
    }

    updateTriggerButtons();
}

void PadsMixerPage::showModeOfBoundPad()
{
    if (currentPad != nullptr)
        showMode();
}

void PadsMixerPage::showMode()
{
    if (currentPad == nullptr)
        return;

    const auto mode = (int) currentPad->padMixerMode.getValue();

    if (selector != nullptr)
    {
        for (auto& item : selector->getItems())
            item->setSelected (item->getMode() == mode);

        censorPage->setVisible (mode == Pad::mixerModeCensor);

        if (fadePage != nullptr)
            fadePage->setVisible (mode == Pad::mixerModeFadeInOut);

        // Only the censor preview: the player may be playing a recording for another page.
        if (mode != Pad::mixerModeCensor)
            censorPage->stopOwnPreview();

        ducking = mode == Pad::mixerModeDucking;

        for (auto* label : { &depthTitle, (juce::Label*) &depthValue, &depthUnit })
            label->setVisible (ducking);
    }

    shownText = ducking ? duckingText : hushwire ? hushwireText
                                                 : juce::String();
    setDescription (shownText);
    repaint();
}

void PadsMixerPage::updateTriggerButtons()
{
    if (selectedPadIndex.get() != -1 && currentPad != nullptr)
    {
        const auto mode = currentPad->padMixerTriggerMode.getValue();
        momentaryButton.setSelected (mode == Pad::triggerModeMomentary);
        latchingButton.setSelected (mode == Pad::triggerModeLatching);
    }

    repaint();
}

void PadsMixerPage::buttonClicked (juce::Button* button)
{
    if (currentPad == nullptr)
        return;

    auto& pad = *currentPad;

    if (pad.padActive.getValue())
        pad.padActive.setValue (false);

    if (button == &momentaryButton)
    {
        if (pad.padMixerTriggerMode.getValue() != Pad::triggerModeMomentary)
            pad.padMixerTriggerMode.setValue (Pad::triggerModeMomentary);
    }
    else if (button == &latchingButton)
    {
        if (pad.padMixerTriggerMode.getValue() != Pad::triggerModeLatching)
            pad.padMixerTriggerMode.setValue (Pad::triggerModeLatching);
    }
    else if (auto* item = dynamic_cast<MixModeItem*> (button))
    {
        // The mode handler shows the change once the property reports it.
        if (item->getMode() != (int) pad.padMixerMode.getValue() && ! item->wasDragged())
            pad.padMixerMode.setValue ((Pad::MixerMode) item->getMode());
    }
}

void PadsMixerPage::depthDragged (float value)
{
    const auto limited = juce::jlimit (minimumDepth, maximumDepth, value);

    if (limited != duckerDepth.getValue())
        duckerDepth.setValue (limited);
}

void PadsMixerPage::labelTextChanged (juce::Label* label)
{
    if (label != &depthValue)
        return;

    if (const auto typed = depthValue.acceptTypedText (duckerDepth.getValue()))
        duckerDepth.setValue (*typed);
}

void PadsMixerPage::syncPropertyChanged (SyncPropertyBase<float>*)
{
    depthValue.setValue (duckerDepth.getValue());
}

void PadsMixerPage::resized()
{
    const auto w = getWidth(), h = getHeight();
    auto rest = juce::Rectangle<int> (0, 0, w, h);
    rest.removeFromTop (22);

    const auto triggerRow = rest.removeFromTop (46);
    const auto available = std::max (0, w - 36);
    const auto momentaryWidth = std::min (available, 280);
    momentaryButton.setBounds (18 + available - momentaryWidth, triggerRow.getY(), momentaryWidth, triggerRow.getHeight());
    latchingButton.setBounds (18, triggerRow.getY(), std::min (available - momentaryWidth, 280), triggerRow.getHeight());

    const auto band = rest.removeFromTop (135);

    if (selector != nullptr)
        selector->setBounds (18, band.getY() + 10, available, std::max (0, band.getHeight() - 20));

    for (juce::Component* subPage : { (juce::Component*) censorPage.get(), (juce::Component*) fadePage.get(), (juce::Component*) backChannelPage.get() })
        if (subPage != nullptr)
            subPage->setBounds (rest);

    const auto y0 = rest.getY();
    textArea = { 0, y0, w, 76 };

    const auto cx = (w - 170) / 2;
    depthTitle.setBounds (cx, y0 + 120, 170, 45);
    const auto textWidth = (int) std::ceil (depthValue.getFont().getStringWidthFloat ("-12.0"));
    const auto m = (170 - textWidth) / 2;
    depthValue.setBounds (cx + m, y0 + 165, std::max (0, 170 - 2 * m), 40);
    depthUnit.setBounds (cx, y0 + 226, 170, 52);
    depthOutline.clear();
    depthOutline.addRoundedRectangle ((float) (cx + 4), (float) (y0 + 124), 162.0f, 98.0f, 8.0f);
}

void PadsMixerPage::paint (juce::Graphics& g)
{
    g.setFont (getFontWithPointHeight (14.0f, false));
    g.setColour (getColour (64));

    if (hushwire)
    {
        g.drawFittedText (hushwireText, textArea, juce::Justification::centred, 2, 0.0f);
    }
    else if (ducking)
    {
        g.drawFittedText (duckingText, textArea, juce::Justification::centred, 2, 0.0f);
        g.setColour (getColour (70));
        g.strokePath (depthOutline, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

//==============================================================================
namespace
{
    // Shown as written, untranslated.
    const char* const hostDuckingText = "Ducking will temporarily lower the level of other channels while sound is present in the\n"
                                        "host's microphone (Microphone 1).";
    const char* const microphoneDuckingText = "Ducking will temporarily lower the level of other channels while sound is present\n"
                                              "in the microphone.";
}

PadsMixerPageVLT2Brisa::PadsMixerPageVLT2Brisa (VlSyncTypes::SoundPads& p, Property<int>& selected, juce::AudioFormatManager& formats,
                                                ConsoleHandle records, Property<DeviceUID>& key, PadAssigner& assigner,
                                                Property<int>& pending, FilePlayer& player, sigslot::signal_st<>& stopPreview,
                                                SyncTree& tree)
    : PadsMixerPage (p, selected, formats, records, key, assigner, pending, player, stopPreview, tree, hostDuckingText)
{
    fadePage = std::make_unique<MixerFadePageVLT2Brisa> (p, selected);
    addChildComponent (*fadePage);
    setSelector (std::make_unique<MixModeSelectorVLT2>());
}

void PadsMixerPageVLT2Brisa::showMode()
{
    if (currentPad == nullptr)
        return;

    const auto mode = (int) currentPad->padMixerMode.getValue();
    hushwire = mode == Pad::mixerModeHushwire;

    if (backChannelPage != nullptr)
        backChannelPage->setVisible (mode == Pad::mixerModeBackChannel);

    PadsMixerPage::showMode();

    if (selector != nullptr)
        for (auto& item : selector->getItems())
            if (item->isSelected())
                selector->scrollToMode (item->getMode());
}

// Each variant shows the pad's mode once it is whole: the base could not, before the strip
// and the sub-pages existed.
PadsMixerPageVLT2::PadsMixerPageVLT2 (VlSyncTypes::SoundPads& p, Property<int>& selected, juce::AudioFormatManager& formats,
                                      ConsoleHandle records, Property<DeviceUID>& key, PadAssigner& assigner, Property<int>& pending,
                                      FilePlayer& player, sigslot::signal_st<>& stopPreview, SyncTree& tree)
    : PadsMixerPageVLT2Brisa (p, selected, formats, records, key, assigner, pending, player, stopPreview, tree)
{
    backChannelPage = std::make_unique<BackChannelPageVLT2> (p, selected);
    addChildComponent (*backChannelPage);
    showModeOfBoundPad();
}

PadsMixerPageBrisa::PadsMixerPageBrisa (VlSyncTypes::SoundPads& p, Property<int>& selected, juce::AudioFormatManager& formats,
                                        ConsoleHandle records, Property<DeviceUID>& key, PadAssigner& assigner, Property<int>& pending,
                                        FilePlayer& player, sigslot::signal_st<>& stopPreview, SyncTree& tree)
    : PadsMixerPageVLT2Brisa (p, selected, formats, records, key, assigner, pending, player, stopPreview, tree)
{
    backChannelPage = std::make_unique<BackChannelPageBrisa> (p, selected);
    addChildComponent (*backChannelPage);
    showModeOfBoundPad();
}

PadsMixerPagePlektra::PadsMixerPagePlektra (VlSyncTypes::SoundPads& p, Property<int>& selected, juce::AudioFormatManager& formats,
                                            ConsoleHandle records, Property<DeviceUID>& key, PadAssigner& assigner, Property<int>& pending,
                                            FilePlayer& player, sigslot::signal_st<>& stopPreview, SyncTree& tree)
    : PadsMixerPage (p, selected, formats, records, key, assigner, pending, player, stopPreview, tree, microphoneDuckingText)
{
    fadePage = std::make_unique<MixerFadePagePlektra> (p, selected);
    addChildComponent (*fadePage);
    setSelector (std::make_unique<MixModeSelectorPlektra>());
    showModeOfBoundPad();
}
