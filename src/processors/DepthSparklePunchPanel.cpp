#include "processors/DepthSparklePunchPanel.h"

#include "engine/session/DeviceKinds.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"

namespace
{
    const juce::Colour white { 0xffffffff };
    const juce::Colour panelBlack { 0xff000000 };

    struct ToggleArt
    {
        const char* image;
        int inset;
        InputProcessingPanel::PanelID page;
    };

    // Compressor, noise gate, high-pass, exciter, Big Bottom.
    constexpr std::array<ToggleArt, 5> toggleArt { {
        { "usbmic/compressor.svg", 2, InputProcessingPanel::compressorPage },
        { "usbmic/noise-gate.svg", 4, InputProcessingPanel::noiseGatePage },
        { "processors/high-pass.svg", 5, InputProcessingPanel::highPassPage },
        { "usbmic/aural-exciter.svg", 2, InputProcessingPanel::exciterPage },
        { "usbmic/big-bottom.svg", 2, InputProcessingPanel::exciterPage },
    } };

    const std::array<juce::Rectangle<int>, 5> toggleBounds { {
        { 29, 63, 60, 60 },
        { 141, 63, 60, 60 },
        { 255, 63, 60, 60 },
        { 88, 144, 60, 60 },
        { 197, 144, 60, 60 },
    } };

    bool bindsKind (juce::int32 kind)
    {
        return kind == DeviceKind::streamerConsole || kind == DeviceKind::talvoUsb || kind == DeviceKind::kv1FifthGen;
    }

    juce::Colour pressed (juce::Colour c)
    {
        return juce::Colour ((juce::uint8) (c.getRed() / 1.4f), (juce::uint8) (c.getGreen() / 1.4f), (juce::uint8) (c.getBlue() / 1.4f),
                             c.getAlpha());
    }
}

//==============================================================================
DepthSparklePunchPanel::AdvancedButton::AdvancedButton()
    : juce::ToggleButton (juce::String())
{
}

void DepthSparklePunchPanel::AdvancedButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    auto a = juce::Colour (0xff414141), b = juce::Colour (0xff0a0a0a);

    if (shouldDrawButtonAsDown)
    {
        a = pressed (a);
        b = pressed (b);
    }

    juce::Path body;
    body.addRoundedRectangle (0.0f, 0.0f, w, h, 4.6f, 4.6f, false, false, true, true);
    g.setGradientFill (juce::ColourGradient (a, 0.0f, 0.0f, b, 0.0f, h, false));
    g.fillPath (body);

    g.setColour (white);
    g.setFont (getFontWithPointHeight (25.0f, false));
    g.drawText (juce::translate ("Advanced"), getLocalBounds(), juce::Justification::centred, true);

    const juce::Rectangle<float> lamp { 302.0f, 23.0f, 10.0f, 10.0f };

    if (getToggleState())
    {
        juce::Path p;
        p.addEllipse (lamp);
        juce::DropShadow (juce::Colour (0x9924ff00), 4, {}).drawForPath (g, p);
        g.setColour (juce::Colour (0xff24ff00));
    }
    else
    {
        g.setColour (panelBlack);
    }

    g.fillEllipse (lamp);
}

//==============================================================================
DepthSparklePunchPanel::DepthSparklePunchPanel (MicrophoneHandle s)
    : records (s),
      advancedButton (std::make_unique<AdvancedButton>())
{
    const auto captionFont = getFont (1.0f, false);
    depthRotary = std::make_unique<Rotary> (juce::translate ("Depth"), VelmaroResources::createDrawable ("processors/depth.svg"),
                                            captionFont, 0, juce::Point<int> { 0, -5 });
    sparkleRotary = std::make_unique<Rotary> (juce::translate ("Sparkle"), VelmaroResources::createDrawable ("processors/sparkle.svg"),
                                              captionFont, 5, juce::Point<int> {});
    punchRotary = std::make_unique<Rotary> (juce::translate ("Punch"), VelmaroResources::createDrawable ("processors/punch.svg"),
                                            captionFont, 5, juce::Point<int> {});

    for (size_t i = 0; i < processorToggles.size(); ++i)
        processorToggles[i] = std::make_unique<ToggleWithHold> (VelmaroResources::createDrawable (toggleArt[i].image), toggleArt[i].inset);

    processingToggle = std::make_unique<ToggleWithHold> (nullptr, 0);
    processingLabel.setText (juce::translate ("Processing"), juce::dontSendNotification);

    advancedButton->setClickingTogglesState (false);
    advancedButton->addListener (this);
    addAndMakeVisible (*advancedButton);

    for (auto* knob : { depthRotary.get(), sparkleRotary.get(), punchRotary.get() })
    {
        // A drag moves the knob smoothly; the record takes the whole number below it.
        knob->setRange (0.0, 100.0, 0.0);
        knob->arcColour = white;
        addChildComponent (*knob);
    }

    for (size_t i = 0; i < processorToggles.size(); ++i)
    {
        auto& toggle = *processorToggles[i];
        toggleConnections.push_back (toggle.longPress.connect ([this, i] { switchProcessor (i); }));
        toggleConnections.push_back (toggle.shortPress.connect ([this, i] { selectedPanel.set (toggleArt[i].page); }));
        addChildComponent (toggle);
    }

    processingToggle->addListener (this);
    addAndMakeVisible (*processingToggle);

    processingLabel.setFont (getFontWithPointHeight (21.0f, false));
    processingLabel.setColour (juce::Label::textColourId, white);
    addAndMakeVisible (processingLabel);

    auto& voice = microphone.state().depthSparklePunch;
    auto whileShown = [this] (auto show) { return onlyWhile ([this] { return showsDevice(); }, show); };

    for (auto [value, knob] : { std::pair { &voice.depth, depthRotary.get() }, std::pair { &voice.sparkle, sparkleRotary.get() },
                                std::pair { &voice.punch, punchRotary.get() } })
        microphoneConnections.push_back (
            value->changed.connect (whileShown ([knob] (juce::uint8 v) { knob->setValue (v, juce::dontSendNotification); })));

    microphoneConnections.push_back (voice.advancedProcessing.changed.connect (whileShown ([this] (bool on) { setAdvancedMode (on); })));
    microphoneConnections.push_back (voice.processingOn.changed.connect (whileShown ([this] (bool on) { setProcessingEnabled (on); })));

    auto& fx = microphone.state().aphexFx[0];
    microphoneConnections.push_back (fx.compressor.changed.connect (whileShown ([this] (const CompressorParams& p) { postToggleState (0, p.enabled != 0); })));
    microphoneConnections.push_back (fx.noiseGate.changed.connect (whileShown ([this] (const NoiseGateParams& p) { postToggleState (1, p.enabled != 0); })));
    microphoneConnections.push_back (
        fx.auralExciter.changed.connect (whileShown ([this] (const AuralExciterParams& p) { postToggleState (3, p.enabled != 0); })));
    microphoneConnections.push_back (fx.bigBottom.changed.connect (whileShown ([this] (const BigBottomParams& p) { postToggleState (4, p.enabled != 0); })));
    microphoneConnections.push_back (
        microphone.state().highPassFilter[0].changed.connect (whileShown ([this] (HighPassFiltrable v) { showHighPass (v); })));

    shownConnection = shown.changed.connect ([this] (bool) {
        if (showsDevice())
            showDevice();
    });

    // What was asked about the last microphone goes with it; the new one is shown once the
    // record is its.
    movedConnection = microphone.moved.connect ([this] {
        if (auto* open = question.getComponent())
            open->exitModalState (0);

        if (showsDevice())
            showDevice();
    });
}

DepthSparklePunchPanel::~DepthSparklePunchPanel()
{
    shownConnection.disconnect();
    movedConnection.disconnect();
    microphoneConnections.clear();
    toggleConnections.clear();
    advancedButton->removeListener (this);
    processingToggle->removeListener (this);
    masterReference.clear();
}

bool DepthSparklePunchPanel::showsDevice() const noexcept
{
    return shown.get() && bindsKind (device.get().kind);
}

void DepthSparklePunchPanel::showDevice()
{
    const auto& r = microphone.state();
    const auto& voice = r.depthSparklePunch;

    for (auto [value, knob] : { std::pair { &voice.depth, depthRotary.get() }, std::pair { &voice.sparkle, sparkleRotary.get() },
                                std::pair { &voice.punch, punchRotary.get() } })
        knob->setValue (value->get(), juce::dontSendNotification);

    setAdvancedMode (voice.advancedProcessing.get());
    setProcessingEnabled (voice.processingOn.get());

    const auto& fx = r.aphexFx[0];
    postToggleState (0, fx.compressor.get().enabled != 0);
    postToggleState (1, fx.noiseGate.get().enabled != 0);
    postToggleState (3, fx.auralExciter.get().enabled != 0);
    postToggleState (4, fx.bigBottom.get().enabled != 0);
    showHighPass (r.highPassFilter[0].get());
}

void DepthSparklePunchPanel::postToggleState (size_t index, bool on)
{
    // The four blocks reach their toggles one message-loop turn later; a panel gone by then
    // is left alone.
    juce::MessageManager::callAsync ([self = juce::WeakReference<DepthSparklePunchPanel> (this), index, on] {
        if (auto* panel = self.get())
            panel->processorToggles[index]->setToggleState (on, juce::dontSendNotification);
    });
}

void DepthSparklePunchPanel::showHighPass (HighPassFiltrable value)
{
    processorToggles[2]->setToggleState (value != 0, juce::dontSendNotification);
}

void DepthSparklePunchPanel::setAdvancedMode (bool on)
{
    advancedShown = on;

    for (auto* knob : { depthRotary.get(), sparkleRotary.get(), punchRotary.get() })
        knob->setVisible (! on);

    for (auto& toggle : processorToggles)
        toggle->setVisible (on);

    advancedButton->setToggleState (on, juce::dontSendNotification);
    repaint();
}

void DepthSparklePunchPanel::setProcessingEnabled (bool on)
{
    auto show = [on] (juce::Component& c) {
        c.setEnabled (on);
        c.setAlpha (on ? 1.0f : 0.5f);
    };

    for (auto* knob : { depthRotary.get(), sparkleRotary.get(), punchRotary.get() })
        show (*knob);

    for (auto& toggle : processorToggles)
        show (*toggle);

    processingToggle->setToggleState (on, juce::dontSendNotification);
}

void DepthSparklePunchPanel::switchProcessor (size_t index)
{
    auto* record = microphone.held();

    if (record == nullptr)
        return;

    auto& fx = record->aphexFx[0];

    switch (index)
    {
        case 0: setParamsEnabled (fx.compressor, fx.compressor.get().enabled == 0); break;
        case 1: toggleParamsEnabled (fx.noiseGate); break;
        case 2: record->highPassFilter[0].set (HighPassFiltrable (record->highPassFilter[0].get() == 0 ? 1 : 0)); break;
        case 3: toggleParamsEnabled (fx.auralExciter); break;
        case 4: toggleParamsEnabled (fx.bigBottom); break;
        default: break;
    }
}

void DepthSparklePunchPanel::buttonClicked (juce::Button* button)
{
    auto* record = microphone.held();

    if (record == nullptr)
        return;

    auto& voice = record->depthSparklePunch;

    if (button == advancedButton.get())
    {
        if (voice.advancedProcessing.get())
            askToLeaveAdvancedMode();
        else
            voice.advancedProcessing.set (true);
    }
    else if (button == processingToggle.get())
    {
        voice.processingOn.set (! voice.processingOn.get());
    }
}

void DepthSparklePunchPanel::askToLeaveAdvancedMode()
{
    if (confirmationOpen.get())
        return;

    confirmationOpen.set (true);

    auto alert = std::make_unique<juce::AlertWindow> (juce::translate ("Disabling Advanced"), juce::translate ("All parameters will be reset."),
                                                      juce::MessageBoxIconType::NoIcon, getParentComponent());
    // Cancel first (0, Escape), Continue last (1, Return), whatever the look-and-feel says.
    alert->addButton (juce::translate ("CANCEL"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
    alert->addButton (juce::translate ("Continue"), 1, juce::KeyPress (juce::KeyPress::returnKey));

    if (auto* parent = getParentComponent())
        alert->setLookAndFeel (&parent->getLookAndFeel());

    // The answer is for the microphone asked about: a move closes the question unanswered.
    juce::WeakReference<DepthSparklePunchPanel> self (this);
    question = alert.get();
    alert.release()->enterModalState (true, juce::ModalCallbackFunction::create ([self, asked = device.get()] (int result) {
                                          auto* panel = self.get();

                                          if (panel == nullptr)
                                              return;

                                          if (result != 0 && panel->device.get() == asked)
                                              if (auto* mic = panel->microphone.held())
                                                  mic->depthSparklePunch.advancedProcessing.set (false);

                                          panel->confirmationOpen.set (false);
                                      }),
                                      true);
}

void DepthSparklePunchPanel::pushControlValues()
{
    auto* record = microphone.held();

    if (record == nullptr)
        return;

    auto& voice = record->depthSparklePunch;

    for (auto [value, knob] : { std::pair { &voice.depth, depthRotary.get() }, std::pair { &voice.sparkle, sparkleRotary.get() },
                                std::pair { &voice.punch, punchRotary.get() } })
        value->set ((juce::uint8) (int) knob->getValue());
}

void DepthSparklePunchPanel::resized()
{
    const auto w = getWidth();
    depthRotary->setBounds (45, 100, 68, 92);
    sparkleRotary->setBounds (143, 100, 68, 92);
    punchRotary->setBounds (250, 100, 68, 92);

    for (size_t i = 0; i < processorToggles.size(); ++i)
        processorToggles[i]->setBounds (toggleBounds[i]);

    const auto m = juce::jmin (w, 100);
    const auto r = w - m;
    const auto t = juce::jmin (r, 30);
    processingToggle->setBounds (m + (t - 30) / 2, 224, 30, 30);
    processingLabel.setBounds (m + t, 211, r - t, 53);
    advancedButton->setBounds (0, 263, w, 53);
}

void DepthSparklePunchPanel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto d = juce::jmin (h, 46.0f);
    const auto e = juce::jmax (d + 1.0f, 0.0f);

    juce::Path title;
    title.addRoundedRectangle (0.0f, -0.5f, juce::jmax (w, 0.0f), e, 4.6f, 4.6f, true, true, false, false);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff414141), 0.0f, -0.5f, juce::Colour (0xff0a0a0a), 0.0f, e - 0.5f, false));
    g.fillPath (title);

    g.setColour (white);
    g.setFont (getFontWithPointHeight (21.0f, false));
    g.drawText (juce::translate ("Processing"), juce::Rectangle<float> (0.0f, -0.5f, juce::jmax (w, 0.0f), e), juce::Justification::centred, true);

    g.setColour (panelBlack);
    g.fillRect (0.0f, d, w, juce::jmin (h - d, 218.0f));

    if (advancedShown)
    {
        g.setColour (juce::Colour (0xff202020));
        g.fillRoundedRectangle (19.0f, 131.0f, 308.0f, 85.0f, 7.0f);
    }
}
