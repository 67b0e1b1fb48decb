#include "videoconsole/ui/audio/AphexProcessingPanel.h"

#include "devices/videoconsole/model/AudioSourceTypes.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "videoconsole/ui/audio/AudioSourceIndex.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>

namespace AphexProcessingParts
{
    constexpr juce::uint32 toggleOnColour = 0xffbdff00;
    constexpr juce::uint32 iconColour = 0xffe3e3e3;
    constexpr juce::uint32 itemIconColour = 0xff7c7c7c;
    constexpr juce::uint32 selectorTextColour = 0xffc3d652;

    /** A processor picture of the shared set, white parts recoloured. */
    std::unique_ptr<juce::Drawable> picture (const char* resource, juce::uint32 colour)
    {
        auto d = VelmaroResources::createDrawable (resource);

        if (d != nullptr)
            d->replaceColour (juce::Colours::white, juce::Colour (colour));

        return d;
    }

    const char* pictureOf (int type)
    {
        switch (type)
        {
            case AphexProcessingPanel::HighPassFilter: return "processors/high-pass.svg";
            case AphexProcessingPanel::DeEsser: return "processing/deesser.svg";
            case AphexProcessingPanel::NoiseGate: return "processing/noise-gate.svg";
            case AphexProcessingPanel::Compressor: return "processing/compressor.svg";
            case AphexProcessingPanel::Eq: return "processing/equaliser.svg";
            case AphexProcessingPanel::Exciter: return "processing/exciter.svg";
            case AphexProcessingPanel::Panning: return "videoaudio/left-right.svg";
            default: return "";
        }
    }

    /** The box each pop-up icon is fitted into. */
    juce::Point<int> itemIconBox (int type)
    {
        static constexpr std::array<std::pair<int, int>, 7> boxes { { { 11, 12 }, { 12, 12 }, { 18, 10 }, { 14, 17 }, { 10, 10 }, { 11, 11 }, { 16, 6 } } };
        return juce::isPositiveAndBelow (type, 7) ? juce::Point<int> (boxes[(size_t) type].first, boxes[(size_t) type].second)
                                                  : juce::Point<int>();
    }

    void styleLabel (juce::Label& label, const char* text)
    {
        label.setText (juce::translate (text), juce::dontSendNotification);
        label.setFont (makeVideoFont (16.0f));
        label.setJustificationType (juce::Justification::centredRight);
        label.setColour (juce::Label::textColourId, juce::Colours::white);
    }

    /** Joins a panel's parameters to the same members of the source record: the panel takes
        the record's values, then each follows the other. The panel leads the binding, so a
        change made in the record (a reset, a switch) notifies the record's own listeners,
        and with them the console link, once. */
    template <typename ModelMembers, typename PanelMembers>
    void follow (ModelMembers&& model, PanelMembers&& panel, RecordMembers::Connections& links)
    {
        RecordMembers::copy (panel, model);
        RecordMembers::bind (panel, model, &links);
    }

    /** The hosted devices and what the panel offers for them. */
    std::vector<AphexProcessingPanel::ProcessingType> typesForHostedProduct (std::uint16_t id)
    {
        using P = AphexProcessingPanel;

        switch (id)
        {
            case 21:
            case 26:
            case 28:
            case 51:
            case 53:
            case 62:
                return { P::NoiseGateSwitch, P::CompressorSwitch, P::ExciterSwitch };

            case 10:
            case 35:
            case 42:
            case 46:
            case 70:
            case 88:
            case 97:
            case 106:
            case 112:
            case 125:
                return { P::NoiseGate, P::Compressor, P::Exciter };

            case 74:
            case 84:
                return { P::None };

            default:
                return { P::HighPassFilter, P::DeEsser, P::NoiseGate, P::Compressor, P::Eq, P::Exciter, P::Panning };
        }
    }

    struct InputTypeDefaults
    {
        std::uint8_t depth, sparkle, punch;
        bool processing;
    };

    InputTypeDefaults defaultsForInputType (int t)
    {
        switch (t)
        {
            case -1:
            case 0:
            case 12:
                return { 75, 80, 70, false };
            case 1:
            case 2:
            case 4:
            case 6:
            case 9:
            case 10:
                return { 75, 80, 70, true };
            case 3:
            case 5:
            case 7:
            case 8:
                return { 70, 75, 70, true };
            default:
                return { 70, 75, 70, false };
        }
    }
}

//==============================================================================
AphexProcessingPanel::TypeItem::TypeItem (int itemType)
    : type (itemType),
      name (AphexProcessingPanel::getProcessingTypeName (ProcessingType (itemType))),
      iconSize (AphexProcessingParts::itemIconBox (itemType))
{
    icon = AphexProcessingParts::picture (AphexProcessingParts::pictureOf (itemType), AphexProcessingParts::itemIconColour);

    if (icon != nullptr)
    {
        selectedIcon = icon->createCopy();
        selectedIcon->replaceColour (juce::Colour (AphexProcessingParts::itemIconColour), juce::Colours::white);
    }

    connections.emplace_back (isOn.changed.connect ([this] (bool) { repaint(); }));
    connections.emplace_back (isSelected.changed.connect ([this] (bool) { repaint(); }));
}

AphexProcessingPanel::TypeItem::~TypeItem() = default;

void AphexProcessingPanel::TypeItem::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.fillAll (juce::Colour (0xff000000u));

    const auto c = juce::jmin (w, 42);
    const auto* shownIcon = isSelected.get() ? selectedIcon.get() : icon.get();

    if (shownIcon != nullptr)
        shownIcon->drawWithin (g, juce::Rectangle<int> ((c - iconSize.x) / 2, (h - iconSize.y) / 2, iconSize.x, iconSize.y).toFloat(),
                               juce::RectanglePlacement::centred, 1.0f);

    const auto textColour = juce::Colour (isSelected.get() ? 0xffffffffu : AphexProcessingParts::selectorTextColour);
    g.setFont (makeVideoFont (14.0f));
    g.setColour (textColour);
    g.drawText (name, juce::Rectangle<int> (c, 0, w - c, h), juce::Justification::centredLeft, true);

    const auto statusWidth = juce::jmin (w - c, 50);
    g.setColour (isOn.get() ? textColour : textColour.withAlpha ((juce::uint8) 0x80));
    g.drawText (juce::translate (isOn.get() ? "ON" : "OFF").toUpperCase(), juce::Rectangle<int> (w - statusWidth, 0, statusWidth, h),
                juce::Justification::centred, false);
}

//==============================================================================
AphexProcessingPanel::TypeSelector::TypeSelector (Property<ProcessingType>& current) : currentType (current)
{
    for (int t = 0; t <= Panning; ++t)
        items[t] = std::make_unique<TypeItem> (t);

    menuLookAndFeel = std::make_unique<juce::LookAndFeel_V4>();
    menuLookAndFeel->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff000000u));

    connections.emplace_back (enabledMask.changed.connect ([this] (std::uint8_t mask) {
        for (auto& [t, item] : items)
            item->isOn.set (((mask >> t) & 1) != 0);
    }));

    connections.emplace_back (currentType.changed.connect ([this] (ProcessingType t) {
        for (auto& [itemType, item] : items)
            item->isSelected.set (itemType == (int) t);

        repaint();
    }));
}

AphexProcessingPanel::TypeSelector::~TypeSelector() = default;

void AphexProcessingPanel::TypeSelector::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (juce::Colour (0xff000000u));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);

    g.setColour (juce::Colour (AphexProcessingParts::selectorTextColour));
    g.setFont (makeVideoFont (14.0f));
    g.drawText (getProcessingTypeName (currentType.get()), juce::Rectangle<int> (42, 0, juce::jmax (0, w - 42), h),
                juce::Justification::centredLeft, true);

    const auto top = (float) (h - 8) / 2.0f;
    juce::Path triangle;
    triangle.addTriangle ((float) (w - 31), top, (float) (w - 18), top, (float) (w - 31) + 6.5f, top + 8.0f);
    g.fillPath (triangle);
}

juce::PopupMenu AphexProcessingPanel::TypeSelector::createMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (menuLookAndFeel.get());

    for (auto t : availableTypes.get())
    {
        const auto found = items.find ((int) t);

        if (found == items.end())
            continue;

        found->second->setVisible (true);
        menu.addCustomItem ((int) t + 1, *found->second, 258, 30, true);
    }

    return menu;
}

void AphexProcessingPanel::TypeSelector::menuItemChosen (int result)
{
    if (result > 0)
        currentType.set (ProcessingType (result - 1));
}

void AphexProcessingPanel::TypeSelector::mouseDown (const juce::MouseEvent&)
{
    juce::Component::SafePointer<TypeSelector> self (this);
    createMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth()),
                                [self] (int result) {
                                    if (self != nullptr)
                                        self->menuItemChosen (result);
                                });
}

//==============================================================================
AphexProcessingPanel::AphexProcessingPanel (const VideoConsoleHandle& s, SourceProperty& sourceProperty,
                                            Property<bool>& keepOpenFlag, VLZephanDialogues& dialogueComponent)
    : logo (VelmaroResources::createDrawable ("processing/bubble-mark.svg")),
      dspPanel (makeVideoFont (1.0f)),
      hpfButton (AphexProcessingParts::picture ("processors/high-pass.svg", AphexProcessingParts::iconColour), 5),
      deesserButton (AphexProcessingParts::picture ("processing/deesser.svg", AphexProcessingParts::iconColour), 5),
      noiseGateButton (AphexProcessingParts::picture ("processing/noise-gate.svg", AphexProcessingParts::iconColour), 3),
      compressorButton (AphexProcessingParts::picture ("processing/compressor.svg", AphexProcessingParts::iconColour), 3),
      eqButton (AphexProcessingParts::picture ("processing/equaliser.svg", AphexProcessingParts::iconColour), 7),
      exciterButton1 (AphexProcessingParts::picture ("processing/exciter.svg", AphexProcessingParts::iconColour), 5),
      exciterButton2 (AphexProcessingParts::picture ("processing/big-bottom.svg", AphexProcessingParts::iconColour), 5),
      panningButton (AphexProcessingParts::picture ("processing/panning.svg", AphexProcessingParts::iconColour), 3),
      noiseGateSwitch (AphexProcessingParts::picture ("processing/noise-gate.svg", AphexProcessingParts::iconColour), 3),
      compressorSwitch (AphexProcessingParts::picture ("processing/compressor.svg", AphexProcessingParts::iconColour), 3),
      exciterSwitch1 (AphexProcessingParts::picture ("processing/exciter.svg", AphexProcessingParts::iconColour), 5),
      exciterSwitch2 (AphexProcessingParts::picture ("processing/big-bottom.svg", AphexProcessingParts::iconColour), 5),
      hpfPanel (makeVideoFont (1.0f)),
      deesserPanel (makeVideoFont (1.0f)),
      noiseGatePanel (makeVideoFont (1.0f)),
      compressorPanel (makeVideoFont (1.0f)),
      eqPanel (makeVideoFont (1.0f)),
      exciterPanel (makeVideoFont (1.0f)),
      panningPanel (makeVideoFont (1.0f)),
      chainButtons { &hpfButton, &deesserButton, &noiseGateButton, &noiseGateSwitch, &compressorButton, &compressorSwitch,
                     &eqButton, &exciterButton1, &exciterSwitch1, &exciterButton2, &exciterSwitch2, &panningButton },
      typeSelector (std::make_unique<TypeSelector> (processingType)),
      console (s),
      current (console.info()),
      source (sourceProperty),
      keepOpen (keepOpenFlag),
      dialogues (dialogueComponent)
{
    using namespace AphexProcessingParts;

    styleLabel (processingLabel, "PROCESSING");
    styleLabel (advancedLabel, "ADVANCED");
    styleLabel (activeLabel, "ACTIVE");

    for (auto* t : { &processingToggle, &activeToggle, &advancedToggle })
        t->onColour = juce::Colour (toggleOnColour);

    for (auto* b : chainButtons)
        b->onColour = juce::Colour (toggleOnColour);

    processingToggle.addListener (this);
    advancedToggle.addListener (this);
    activeToggle.addListener (this);

    addAndMakeVisible (processingToggle);
    addAndMakeVisible (processingLabel);
    addChildComponent (dspPanel);

    for (auto* b : chainButtons)
        addChildComponent (*b);

    for (auto* p : std::initializer_list<juce::Component*> { &hpfPanel, &deesserPanel, &noiseGatePanel, &compressorPanel, &eqPanel,
                                                             &exciterPanel, &panningPanel })
        addChildComponent (*p);

    addChildComponent (*typeSelector);
    addChildComponent (activeToggle);
    addChildComponent (activeLabel);
    addAndMakeVisible (advancedToggle);
    addAndMakeVisible (advancedLabel);

    // The processors' own buttons: a click shows the processor, a hold switches it.
    const std::array<std::pair<ToggleWithHold*, int>, 8> mainButtons { { { &hpfButton, HighPassFilter },
                                                                         { &deesserButton, DeEsser },
                                                                         { &noiseGateButton, NoiseGate },
                                                                         { &compressorButton, Compressor },
                                                                         { &eqButton, Eq },
                                                                         { &exciterButton1, Exciter },
                                                                         { &exciterButton2, Exciter },
                                                                         { &panningButton, Panning } } };

    for (auto [button, type] : mainButtons)
    {
        ownConnections.emplace_back (button->shortPress.connect ([this, type = type] { processingType.set (ProcessingType (type)); }));
        ownConnections.emplace_back (button->longPress.connect ([this, type = type] { toggleOnFlag (type); }));
    }

    // The switch-only buttons switch on a click and do nothing on a hold.
    const std::array<std::pair<ToggleWithHold*, int>, 4> switches {
        { { &noiseGateSwitch, NoiseGate }, { &compressorSwitch, Compressor }, { &exciterSwitch1, Exciter }, { &exciterSwitch2, Exciter } }
    };

    for (auto [button, type] : switches)
        ownConnections.emplace_back (button->shortPress.connect ([this, type = type] { toggleOnFlag (type); }));

    ownConnections.emplace_back (active.changed.connect ([this] (bool a) { activeChanged (a); }));
    ownConnections.emplace_back (processingType.changed.connect ([this] (ProcessingType) { update(); }));
}

AphexProcessingPanel::~AphexProcessingPanel()
{
    sourceChangedConnection.disconnect();
    unbind();
    ownConnections.clear();

    processingToggle.removeListener (this);
    advancedToggle.removeListener (this);
    activeToggle.removeListener (this);
}

juce::String AphexProcessingPanel::getProcessingTypeName (ProcessingType t)
{
    switch (t)
    {
        case HighPassFilter: return "HIGH PASS FILTER";
        case DeEsser: return "DE-ESSER";
        case NoiseGate: return "NOISE GATE";
        case Compressor: return "COMPRESSOR";
        case Eq: return "3-BAND EQ";
        case Exciter: return "EXCITER";
        case Panning: return "PANNING";
        case NoiseGateSwitch:
        case CompressorSwitch:
        case ExciterSwitch:
        case None:
        default: return {};
    }
}

//==============================================================================
void AphexProcessingPanel::activeChanged (bool isActive)
{
    sourceChangedConnection.disconnect();
    unbind();

    if (! isActive)
        return;

    // The source is followed here; the console is the window's current one, whose record
    // carries the links from console to console.
    sourceChangedConnection = source.changed.connect ([this] (QuenlorTypes::AudioSourceType s) {
        unbind();
        bindTo ((int) s);
    });
    bindTo ((int) source.get());
}

QuenlorTypes::AudioSource* AphexProcessingPanel::getBoundRecord() const
{
    if (! AudioSourceIndex::isSource (boundSource))
        return nullptr;

    return &current.audioSources[(size_t) boundSource];
}

void AphexProcessingPanel::bindTo (int s)
{
    // Any value outside the 33 sources (-1, 33, a stray number) binds nothing.
    if (! AudioSourceIndex::isSource (s))
        return;

    boundSource = s;
    auto& r = *getBoundRecord();
    auto& p = r.processing;

    AphexProcessingParts::follow (p.dsp, dspPanel.parameters, dspPanel.sourceBindings);
    AphexProcessingParts::follow (HighPassPropertyGroup::filterMembersOf (p.hpf), HighPassPropertyGroup::filterMembersOf (hpfPanel.parameters), hpfPanel.sourceBindings);
    AphexProcessingParts::follow (p.deesser, deesserPanel.parameters, deesserPanel.sourceBindings);
    AphexProcessingParts::follow (p.compressor, compressorPanel.parameters, compressorPanel.sourceBindings);
    AphexProcessingParts::follow (p.noiseGate, noiseGatePanel.parameters, noiseGatePanel.sourceBindings);
    AphexProcessingParts::follow (p.eq, eqPanel.parameters, eqPanel.sourceBindings);
    AphexProcessingParts::follow (p.exciter, exciterPanel.parameters, exciterPanel.sourceBindings);
    AphexProcessingParts::follow (p.panning, panningPanel.parameters, panningPanel.sourceBindings);

    panningPanel.stereo.set (getAudioSourceChannelKind (s) == 2);

    modelConnections.emplace_back (p.dsp.processingOn.changed.connect ([this] (bool v) { processingChanged (v); }));
    modelConnections.emplace_back (p.dsp.advancedProcessing.changed.connect ([this] (bool v) { advancedChanged (v); }));

    for (int n = HighPassFilter; n <= Panning; ++n)
        modelConnections.emplace_back (onFlagOf (r, n)->changed.connect ([this, n] (bool v) { onFlagChanged (n, v); }));

    processingChanged (p.dsp.processingOn.get());
    advancedToggle.setToggleState (p.dsp.advancedProcessing.get(), juce::dontSendNotification);

    if (! p.dsp.advancedProcessing.get())
        processingType.set (None);

    update();

    for (int n = HighPassFilter; n <= Panning; ++n)
        onFlagChanged (n, onFlagOf (r, n)->get());

    if (isUsbHostedAudioSource (s))
    {
        modelConnections.emplace_back (r.usbHosting.pid.changed.connect ([this] (std::uint16_t id) { productChanged (id); }));
        productChanged (r.usbHosting.pid.get());
    }
}

void AphexProcessingPanel::unbind()
{
    typeSelector->availableTypes.set ({ HighPassFilter, DeEsser, NoiseGate, Compressor, Eq, Exciter, Panning });
    buttonsPerRow = 4;
    modelConnections.clear();

    // Exactly the links made to the record bound, whatever the console and source say now.
    dspPanel.sourceBindings.clear();

    for (int t = HighPassFilter; t <= Panning; ++t)
        panelOf (t).sourceBindings.clear();

    boundSource = AudioSourceIndex::none;
}

void AphexProcessingPanel::productChanged (std::uint16_t productId)
{
    processingType.set (None);
    buttonsPerRow = 4;
    typeSelector->availableTypes.set (AphexProcessingParts::typesForHostedProduct (productId));
    update();
}

//==============================================================================
void AphexProcessingPanel::update()
{
    auto* r = getBoundRecord();

    if (r == nullptr)
        return;

    const auto pid = r->usbHosting.pid.get();
    const auto hosted = isUsbHostedAudioSource (boundSource) && pid != 0;
    const auto available = ! hosted || pid == 74 || pid == 84;
    const auto consoleHosted = hosted && (pid == 38 || pid == 78);
    const auto basic = available && ! consoleHosted && ! r->processing.dsp.advancedProcessing.get();
    const auto& types = typeSelector->availableTypes.get();
    const auto offers = [&types] (int t) { return std::find (types.begin(), types.end(), ProcessingType (t)) != types.end(); };

    dspPanel.shown.set (basic);
    dspPanel.setVisible (basic);

    if (available && ! basic && ! types.empty() && ! offers (processingType.get()))
    {
        processingType.set (types.front());   // which runs update again
        return;
    }

    for (int t = HighPassFilter; t <= Panning; ++t)
        panelOf (t).shown.set (! basic && ! consoleHosted && processingType.get() == t);

    const auto chain = ! basic && ! consoleHosted && processingType.get() == None;

    for (size_t i = 0; i < chainButtons.size(); ++i)
        chainButtons[i]->setVisible (chain && offers (chainTypeOf (i)));

    advancedToggle.setVisible (available);
    advancedLabel.setVisible (available);
    processingToggle.setVisible (available && ! consoleHosted);
    processingLabel.setVisible (available && ! consoleHosted);

    const auto selector = ! basic && ! chain && ! consoleHosted;
    typeSelector->setVisible (selector);
    activeToggle.setVisible (selector);
    activeLabel.setVisible (selector);

    for (int n = HighPassFilter; n <= Panning; ++n)
        onFlagChanged (n, onFlagOf (*r, n)->get());

    logoVisible = ! consoleHosted;
    resized();
    repaint();
}

void AphexProcessingPanel::updateInputComboType()
{
    if (auto* r = getBoundRecord())
        resetForInputType (*r);
}

void AphexProcessingPanel::resetForInputType (QuenlorTypes::AudioSource& r)
{
    r.processing.resetToDefaults();

    const auto d = AphexProcessingParts::defaultsForInputType ((int) r.type.get());
    auto& dsp = r.processing.dsp;
    dsp.depth.set (d.depth);
    dsp.sparkle.set (d.sparkle);
    dsp.punch.set (d.punch);
    dsp.processingOn.set (d.processing);
}

void AphexProcessingPanel::setInputLevel (float level)
{
    if (dspPanel.shown.get())
    {
        dspPanel.pushControlValues();
        return;
    }

    // The first panel shown, in this order.
    const std::array<AphexBasePanel*, 7> order { &compressorPanel, &deesserPanel, &noiseGatePanel, &hpfPanel,
                                                 &eqPanel, &exciterPanel, &panningPanel };

    for (auto* panel : order)
    {
        if (! panel->shown.get())
            continue;

        panel->pushControlValues();

        if (panel == &compressorPanel)
            compressorPanel.level.set (level);
        else if (panel == &noiseGatePanel)
            noiseGatePanel.level.set (level);
        else if (panel == &exciterPanel)
            exciterPanel.level.set (level);

        return;
    }
}

//==============================================================================
void AphexProcessingPanel::processingChanged (bool on)
{
    processingToggle.setToggleState (on, juce::dontSendNotification);
    const auto alpha = on ? 1.0f : 0.5f;

    for (auto* b : { &hpfButton, &deesserButton, &noiseGateButton, &compressorButton, &eqButton, &exciterButton1, &exciterButton2, &panningButton })
    {
        b->setEnabled (on);
        b->setAlpha (alpha);
    }

    for (int t = HighPassFilter; t <= Panning; ++t)
    {
        panelOf (t).setInterceptsMouseClicks (on, on);
        panelOf (t).setAlpha (alpha);
    }
}

void AphexProcessingPanel::advancedChanged (bool on)
{
    advancedToggle.setToggleState (on, juce::dontSendNotification);

    if (! on)
        processingType.set (None);

    update();
}

void AphexProcessingPanel::onFlagChanged (int processor, bool on)
{
    const auto bit = (std::uint8_t) (1u << processor);
    const auto mask = typeSelector->enabledMask.get();
    typeSelector->enabledMask.set (on ? (std::uint8_t) (mask | bit) : (std::uint8_t) (mask & ~bit));

    for (size_t i = 0; i < chainButtons.size(); ++i)
    {
        const auto t = chainTypeOf (i);
        const auto same = t == processor || (t == NoiseGateSwitch && processor == NoiseGate)
                       || (t == CompressorSwitch && processor == Compressor) || (t == ExciterSwitch && processor == Exciter);

        if (same)
            chainButtons[i]->setToggleState (on, juce::dontSendNotification);
    }

    if ((int) processingType.get() == processor)
        activeToggle.setToggleState (on, juce::dontSendNotification);
}

void AphexProcessingPanel::toggleOnFlag (int processor)
{
    if (auto* r = getBoundRecord())
        if (auto* flag = onFlagOf (*r, processor))
            flag->set (! flag->get());
}

void AphexProcessingPanel::buttonClicked (juce::Button* b)
{
    auto* r = getBoundRecord();

    if (r == nullptr)
        return;

    auto& dsp = r->processing.dsp;

    if (b == &processingToggle)
    {
        dsp.processingOn.set (! dsp.processingOn.get());
    }
    else if (b == &advancedToggle)
    {
        if (! dsp.advancedProcessing.get())
        {
            dsp.advancedProcessing.set (true);
            processingType.set (None);
        }
        else
        {
            askToLeaveAdvancedMode();
        }
    }
    else if (b == &activeToggle)
    {
        toggleOnFlag ((int) processingType.get());
    }
}

void AphexProcessingPanel::askToLeaveAdvancedMode()
{
    // The dialogue lies outside the window: the window must stay open while it is up, and
    // close on focus loss again once it is answered either way.
    keepOpen.set (true);
    juce::Component::SafePointer<AphexProcessingPanel> self (this);
    auto* keepOpenFlag = &keepOpen;

    // The answer acts on the console and source asked about, whatever is shown by then.
    const auto asked = console.on (console.key());
    const auto askedSource = boundSource;

    dialogues.showDialogue (
        juce::translate ("ALL PARAMETERS WILL BE RESET."), juce::translate ("CONTINUE"), juce::translate ("CANCEL"),
        [self, keepOpenFlag, asked, askedSource] {
            keepOpenFlag->set (false);

            if (asked.isHeld() && AudioSourceIndex::isSource (askedSource))
            {
                auto& r = asked.info().audioSources[(size_t) askedSource];
                r.processing.dsp.advancedProcessing.set (false);
                resetForInputType (r);
            }

            if (self != nullptr)
                self->processingType.set (None);
        },
        [keepOpenFlag] { keepOpenFlag->set (false); }, juce::Colour (0xff1fef81u), juce::Colour (0xffff0055u), nullptr, 0, 0);
}

//==============================================================================
AphexBasePanel& AphexProcessingPanel::panelOf (int type)
{
    switch (type)
    {
        case HighPassFilter: return hpfPanel;
        case DeEsser: return deesserPanel;
        case NoiseGate: return noiseGatePanel;
        case Compressor: return compressorPanel;
        case Eq: return eqPanel;
        case Exciter: return exciterPanel;
        default: return panningPanel;
    }
}

Property<bool>* AphexProcessingPanel::onFlagOf (QuenlorTypes::AudioSource& r, int type)
{
    auto& p = r.processing;

    switch (type)
    {
        case HighPassFilter: return &p.hpf.on;
        case DeEsser: return &p.deesser.on;
        case NoiseGate:
        case NoiseGateSwitch: return &p.noiseGate.on;
        case Compressor:
        case CompressorSwitch: return &p.compressor.on;
        case Eq: return &p.eq.on;
        case Exciter:
        case ExciterSwitch: return &p.exciter.on;
        case Panning: return &p.panning.on;
        default: return nullptr;
    }
}

int AphexProcessingPanel::chainTypeOf (size_t chainPosition)
{
    static constexpr std::array<int, 12> types { HighPassFilter, DeEsser, NoiseGate, NoiseGateSwitch, Compressor, CompressorSwitch,
                                                 Eq, Exciter, ExciterSwitch, Exciter, ExciterSwitch, Panning };
    return types[chainPosition];
}

//==============================================================================
void AphexProcessingPanel::resized()
{
    const auto w = getWidth(), h = getHeight();

    for (int t = HighPassFilter; t <= Panning; ++t)
        panelOf (t).setBounds (0, 0, w, h);

    typeSelector->setBounds (226, 12, 262, 29);
    activeToggle.setBounds (w - 44, 12, 28, 28);
    activeLabel.setBounds (w - 109, 12, 60, 29);
    dspPanel.setBounds (130, 118, 350, 92);

    const auto bottom = h - 46;
    advancedToggle.setBounds (w - 44, bottom, 28, 28);
    advancedLabel.setBounds (w - 139, bottom, 90, 28);
    processingToggle.setBounds (w - 188, bottom, 28, 28);
    processingLabel.setBounds (w - 313, bottom, 120, 28);

    std::vector<ToggleWithHold*> shown;

    for (auto* b : chainButtons)
        if (b->isVisible())
            shown.push_back (b);

    const auto areaWidth = juce::jmax (0, w - 160), areaHeight = juce::jmax (0, h - 160);
    const auto gap = (areaWidth - 272) / 3;
    const auto perRow = juce::jmax (1, buttonsPerRow);
    const auto rows = ((int) shown.size() + perRow - 1) / perRow;

    for (size_t i = 0; i < shown.size(); ++i)
    {
        const auto row = (int) i / perRow, column = (int) i % perRow;
        const auto inRow = juce::jmin (perRow, (int) shown.size() - row * perRow);
        const auto x = 80 + ((68 + gap) * (4 - inRow)) / 2 + column * (68 + gap);
        const auto y = rows <= 1 ? 80 + (areaHeight - 68) / 2 : 80 + row * (68 + (areaHeight - 136));
        shown[i]->setBounds (x, y, 68, 68);
    }
}

void AphexProcessingPanel::paint (juce::Graphics& g)
{
    if (! logoVisible)
        return;

    const auto w = getWidth(), h = getHeight();
    const juce::Rectangle<int> badge (12, 10, juce::jmin (juce::jmax (w - 24, 0), 164), juce::jmin (juce::jmax (h - 20, 0), 34));
    g.setColour (juce::Colour (0xff262813u));
    g.fillRoundedRectangle (badge.toFloat(), 21.0f);

    if (logo != nullptr)
        logo->drawWithin (g, badge.reduced (8).toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
