#include "usbmic/audiosetup/AudioSetupComponent.h"

#include "engine/session/DeviceKinds.h"
#include "engine/session/MicrophoneHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/TitleBarButtons.h"
#include "usbmic/audiosetup/InputAphexExciterPanel.h"

#include <cmath>

namespace
{
    const juce::Colour white { 0xffffffff };
    const juce::Colour black { 0xff000000 };
    /** White with each channel times 5/7: the pressed look of the gain pictures. */
    const juce::Colour pressedWhite { 0xffb6b6b6 };

    bool isAudioSetupKind (juce::int32 kind)
    {
        return kind == DeviceKind::talvoUsb || kind == DeviceKind::kv1FifthGen;
    }

    /** An embedded picture in opaque black, whatever colour it is drawn in. */
    std::unique_ptr<juce::Drawable> blackPicture (const char* name, juce::Colour drawnIn)
    {
        auto picture = VelmaroResources::createDrawable (name);

        if (picture != nullptr && drawnIn != black)
            picture->replaceColour (drawnIn, black);

        return picture;
    }

    void setUpGainButton (ColouredDrawableButton& button, const char* picture, juce::Colour drawnIn)
    {
        auto image = blackPicture (picture, drawnIn);
        auto onImage = image != nullptr ? image->createCopy() : nullptr;
        setButtonImagesWithColours (button, std::move (image), std::move (onImage), white, white, pressedWhite);
        button.setColours (black, black, black, black);
        button.autoRepeat.set (true);
    }

    /** A rectangle with only its top (or only its bottom) corners rounded. */
    void fillBand (juce::Graphics& g, juce::Rectangle<float> band, bool roundTop, float gradientTop, float gradientBottom)
    {
        juce::Path p;
        p.addRoundedRectangle (band.getX(), band.getY(), band.getWidth(), band.getHeight(), 4.6f, 4.6f, roundTop, roundTop, ! roundTop,
                               ! roundTop);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff414141), 0.0f, gradientTop, juce::Colour (0xff0a0a0a), 0.0f,
                                                 gradientBottom, false));
        g.fillPath (p);
    }
}

//==============================================================================
AudioSetupComponent::BackButton::BackButton()
    : juce::Button ({}),
      chevron (VelmaroResources::createDrawable ("titlebar/back.svg"))
{
    if (chevron != nullptr)
        chevron->replaceColour (black, white);
}

void AudioSetupComponent::BackButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (getColour (125).withAlpha (shouldDrawButtonAsDown ? (juce::uint8) 178 : (juce::uint8) 255));
    g.fillRoundedRectangle (area, 10.0f);

    if (chevron != nullptr)
        chevron->drawWithin (g, area.reduced (9.0f), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
AudioSetupComponent::InputGainPanel::InputGainPanel (CurrentMicrophone& m, Property<bool>& overlayShown, Property<DeviceUID>& key)
    : microphone (m),
      shown (overlayShown),
      device (key)
{
    setUpGainButton (minusButton, "toolkit/minus.svg", white);
    setUpGainButton (plusButton, "toolkit/plus.svg", black);

    for (auto* b : { &minusButton, &plusButton })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    auto showNow = [this] {
        if (showsDevice())
            showGain (microphone.state().endpointVolume[0].level.get());
    };
    gainConnection = microphone.state().endpointVolume[0].level.changed.connect (
        onlyWhile ([this] { return showsDevice(); }, [this] (float x) { showGain (x); }));
    shownConnection = shown.changed.connect ([showNow] (bool) { showNow(); });
    movedConnection = microphone.moved.connect ([this, showNow] {
        // A step still held was for the last microphone.
        minusButton.stopRepeating();
        plusButton.stopRepeating();
        showNow();
    });
}

AudioSetupComponent::InputGainPanel::~InputGainPanel()
{
    shownConnection.disconnect();
    movedConnection.disconnect();
    gainConnection.disconnect();
    minusButton.removeListener (this);
    plusButton.removeListener (this);
}

bool AudioSetupComponent::InputGainPanel::showsDevice() const noexcept
{
    return shown.get() && isAudioSetupKind (device.get().kind);
}

void AudioSetupComponent::InputGainPanel::showGain (float gain)
{
    const auto& volume = microphone.state().endpointVolume[0];
    gainText = juce::String ((int) std::round (gain));
    minusButton.setEnabled (gain > volume.minimum.get());
    plusButton.setEnabled (gain < volume.maximum.get());
    repaint();
}

void AudioSetupComponent::InputGainPanel::buttonClicked (juce::Button* button)
{
    // Only while the overlay is open, and only into a record the session holds for a device.
    auto* mic = microphone.held();

    if (! showsDevice() || mic == nullptr)
        return;

    auto& volume = mic->endpointVolume[0];
    const auto step = button == &minusButton ? -volume.step.get() : volume.step.get();
    const auto stepped = juce::jmin (volume.maximum.get(), juce::jmax (volume.minimum.get(), volume.level.get() + step));
    volume.level.set (stepped);
}

void AudioSetupComponent::InputGainPanel::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (white);
    g.setFont (getFontWithPointHeight (23.0f, false));
    g.drawText (juce::translate ("Gain"), 0, 0, w, juce::jmin (h, 30), juce::Justification::centred, true);

    juce::AttributedString number;
    number.setJustification (juce::Justification::centred);
    number.append (gainText, getFontWithPointHeight (41.0f, false), white);
    number.append ("dB", getFontWithPointHeight (33.0f, false), white);
    number.draw (g, juce::Rectangle<int> (0, 30, w, juce::jmin (juce::jmax (h - 30, 0), 50)).toFloat());
}

void AudioSetupComponent::InputGainPanel::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop (juce::jmin (area.getHeight(), 45));
    auto row = area.removeFromTop (juce::jmin (area.getHeight(), 25));
    auto left = row;
    left.removeFromLeft (juce::jmin (left.getWidth(), 68));
    minusButton.setBounds (left.removeFromLeft (juce::jmin (left.getWidth(), 25)));

    auto right = row;
    right.removeFromRight (juce::jmin (right.getWidth(), 68));
    plusButton.setBounds (right.removeFromRight (juce::jmin (right.getWidth(), 25)));
}

//==============================================================================
AudioSetupComponent::FloatModePanel::FloatModePanel()
{
    setInterceptsMouseClicks (true, true);
}

juce::String AudioSetupComponent::FloatModePanel::getMessage()
{
    return "Processing is not available while microphone is set to 32-bit (floating point).";
}

juce::Rectangle<float> AudioSetupComponent::FloatModePanel::getMessageArea (int width, int height)
{
    const auto t = juce::jmin (height, 46);
    const auto b = juce::jmin (height - t, 218);
    return { 15.0f, (float) t + 15.0f, (float) juce::jmax (width - 30, 0), (float) juce::jmax (b - 30, 0) };
}

void AudioSetupComponent::FloatModePanel::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto t = juce::jmin (h, 46);
    const auto b = juce::jmin (h - t, 218);

    fillBand (g, { 0.0f, -0.5f, (float) w, (float) t + 1.0f }, true, -0.5f, (float) t + 0.5f);

    g.setColour (black);
    g.fillRect (0, t, w, b);

    g.setColour (white.withAlpha ((juce::uint8) 0x66));
    g.setFont (getFontWithPointHeight (15.0f, false));
    g.drawFittedText (getMessage(), getMessageArea (w, h).toNearestInt(), juce::Justification::centred, 3, 0.0f);

    const auto footerTop = (float) (t + b);
    fillBand (g, { 0.0f, footerTop, (float) w, (float) h - footerTop }, false, footerTop, (float) h);
}

//==============================================================================
AudioSetupComponent::AudioSetupComponent (MicrophoneHandle s, Property<bool>& overlayShown, Property<DeviceUID>& selected)
    : records (s),
      shown (overlayShown),
      selectedDevice (selected),
      closeButton (std::make_unique<CloseButton>())
{
    closeButton->onClick = [this] { shown.set (false); };

    // The basic panel holds the key the panels share and the one microphone they bind to.
    basicPanel = std::make_unique<DepthSparklePunchPanel> (records);
    auto& microphone = basicPanel->getMicrophone();
    auto& key = basicPanel->device;
    gainPanel = std::make_unique<InputGainPanel> (microphone, shown, key);
    backButton = std::make_unique<BackButton>();
    compressorPanel = std::make_unique<InputCompressorPanel> (microphone, key, basicPanel->selectedPanel);
    noiseGatePanel = std::make_unique<InputNoiseGatePanel> (microphone, key, basicPanel->selectedPanel);
    highPassPanel = std::make_unique<InputHighPassPanel> (microphone, key, basicPanel->selectedPanel);
    exciterPanel = std::make_unique<InputAphexExciterPanel> (microphone, key, basicPanel->selectedPanel);
    floatModePanel = std::make_unique<FloatModePanel>();

    addAndMakeVisible (*closeButton);
    addAndMakeVisible (*gainPanel);
    addChildComponent (*backButton);
    addChildComponent (*basicPanel);

    for (auto* page : { compressorPanel.get(), noiseGatePanel.get(), highPassPanel.get(), (InputProcessingPanel*) exciterPanel.get() })
        addChildComponent (*page);

    addChildComponent (*floatModePanel);
    backButton->onClick = [this] { basicPanel->selectedPanel.set (InputProcessingPanel::basicView); };

    auto& r = microphone.state();
    advancedConnection = r.depthSparklePunch.advancedProcessing.changed.connect ([this] (bool) { repaint(); });
    floatModeConnection = r.modelFlags.kv1FifthGen.changed.connect ([this] (bool) {
        if (shown.get() && isAudioSetupKind (basicPanel->device.get().kind))
            onFloatModeChanged (isFloatModeShown());
    });

    // Once the microphone the panels share is the next one: after each change of its key and
    // when the session fills or releases that key's slot.
    movedConnection = microphone.moved.connect ([this] { showMicrophone(); });
    shownConnection = shown.changed.connect ([this] (bool b) { onShownChanged (b); });
}

AudioSetupComponent::~AudioSetupComponent()
{
    stopTimer();
    shownConnection.disconnect();
    selectedDeviceConnection.disconnect();
    movedConnection.disconnect();
    pageConnection.disconnect();
    advancedConnection.disconnect();
    floatModeConnection.disconnect();
}

InputProcessingPanel& AudioSetupComponent::getProcessorPage (InputProcessingPanel::PanelID page) noexcept
{
    switch (page)
    {
        case InputProcessingPanel::compressorPage: return *compressorPanel;
        case InputProcessingPanel::noiseGatePage: return *noiseGatePanel;
        case InputProcessingPanel::highPassPage: return *highPassPanel;
        default: return *exciterPanel;
    }
}

void AudioSetupComponent::onShownChanged (bool isShown)
{
    auto& key = basicPanel->device;

    if (isShown)
    {
        // While open, the panels' key takes the engine's audio-setup device; the panels and
        // this window show it once their microphone has moved.
        selectedDeviceConnection = selectedDevice.changed.connect (&Property<DeviceUID>::set, &key);
        const bool same = key.get() == selectedDevice.get();
        key.set (selectedDevice.get());

        // The key was this one already (closed on no device, opened on none): nothing moved.
        if (same)
            showMicrophone();
    }
    else
    {
        selectedDeviceConnection.disconnect();
        key.set (noDeviceUID);
    }
}

void AudioSetupComponent::showMicrophone()
{
    const auto key = basicPanel->device.get();

    if (key.kind == DeviceKind::talvoUsb)
    {
        microphoneName = microphoneTitle = "Talvo USB";
        microphonePicture = VelmaroResources::createDrawable ("usbmic/talvo-audiosetup.svg");
    }
    else if (key.kind == DeviceKind::kv1FifthGen)
    {
        microphoneName = microphoneTitle = "KV1 5th Gen";
        microphonePicture = VelmaroResources::createDrawable ("usbmic/kv1-audiosetup.svg");
    }

    pageConnection.disconnect();

    if (isAudioSetupKind (key.kind))
    {
        auto& page = basicPanel->selectedPanel;
        page.set (InputProcessingPanel::basicView);
        pageConnection = page.changed.connect ([this] (InputProcessingPanel::PanelID p) { showPanel (p); });
        showPanel (page.get());
        floatModePanel->setVisible (isFloatModeShown());
        startTimer (tickMs);
    }
    else
    {
        stopTimer();
        showPanel (InputProcessingPanel::basicView);
    }

    repaint();
}

void AudioSetupComponent::showPanel (InputProcessingPanel::PanelID page)
{
    const auto basic = page == InputProcessingPanel::basicView;
    closeButton->setVisible (basic);
    backButton->setVisible (! basic);
    basicPanel->setVisible (basic);
    basicPanel->shown.set (basic);

    for (auto id : { InputProcessingPanel::compressorPage, InputProcessingPanel::noiseGatePage, InputProcessingPanel::highPassPage,
                     InputProcessingPanel::exciterPage })
    {
        auto& panel = getProcessorPage (id);
        panel.setVisible (page == id);
        panel.shown.set (page == id);
    }

    repaint();
}

bool AudioSetupComponent::isFloatModeShown()
{
    return basicPanel->device.get().kind == DeviceKind::kv1FifthGen && basicPanel->getMicrophone().state().modelFlags.kv1FifthGen.get();
}

void AudioSetupComponent::onFloatModeChanged (bool on)
{
    if (on)
        basicPanel->selectedPanel.set (InputProcessingPanel::basicView);

    floatModePanel->setVisible (on);
}

void AudioSetupComponent::timerCallback()
{
    switch (const auto page = basicPanel->selectedPanel.get())
    {
        case InputProcessingPanel::compressorPage:
        case InputProcessingPanel::noiseGatePage:
        case InputProcessingPanel::exciterPage: getProcessorPage (page).pushControlValues(); break;
        case InputProcessingPanel::basicView: basicPanel->pushControlValues(); break;
        default: break;
    }
}

void AudioSetupComponent::resized()
{
    const auto side = juce::jmin (34, juce::jmax (getWidth() - 42, 0), juce::jmax (getHeight() - 22, 0));
    closeButton->setBounds (21, 11, side, side);
    backButton->setBounds (21, 11, side, side);
    gainPanel->setBounds (40, 249, 344, juce::jmax (getHeight() - 249 - 11, 0));
    basicPanel->setBounds (399, 80, 345, 316);
    floatModePanel->setBounds (399, 80, 345, 316);

    for (auto id : { InputProcessingPanel::compressorPage, InputProcessingPanel::noiseGatePage, InputProcessingPanel::highPassPage,
                     InputProcessingPanel::exciterPage })
        getProcessorPage (id).setBounds (40, 80, 703, 316);
}

void AudioSetupComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    g.setGradientFill (juce::ColourGradient (getColour (137), 0.0f, 0.0f, getColour (138), 0.0f, h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 8.0f);

    g.setColour (black);
    g.fillRoundedRectangle (40.0f, 80.0f, 344.0f, 316.0f, 4.6f);

    juce::Path header;
    header.addRoundedRectangle (399.0f, 79.5f, 344.0f, 47.0f, 4.6f, 4.6f, true, true, false, false);
    g.setGradientFill (juce::ColourGradient (getColour (121), 0.0f, 79.5f, getColour (122), 0.0f, 126.5f, false));
    g.fillPath (header);

    g.setColour (white);
    g.setFont (getFontWithPointHeight (21.0f, false));
    g.drawText (juce::translate ("Processing"), juce::Rectangle<float> (399.0f, 79.5f, 344.0f, 47.0f), juce::Justification::centred, true);

    g.setColour (black);
    g.fillRect (399.0f, 126.0f, 344.0f, 218.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1a8200), 0.0f, 88.0f, juce::Colour (0xff3eb420), 0.0f, 233.0f, false));
    g.fillRoundedRectangle (147.0f, 88.0f, 127.0f, 145.0f, 4.6f);

    g.setColour (white);
    g.setFont (getFontWithPointHeight (19.0f, false));
    g.drawText (microphoneName, juce::Rectangle<float> (147.0f, 198.0f, 127.0f, 35.0f), juce::Justification::centredTop, true);

    if (microphonePicture != nullptr)
        microphonePicture->drawWithin (g, { 147.0f, 88.0f, 127.0f, 110.0f }, juce::RectanglePlacement::centred, 1.0f);

    if (basicPanel->isAdvancedShown() && basicPanel->selectedPanel.get() != InputProcessingPanel::basicView)
        g.drawText (microphoneTitle, juce::Rectangle<float> (0.0f, 10.0f, w, 36.0f), juce::Justification::centred, true);
}
