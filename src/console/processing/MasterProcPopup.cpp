#include "console/processing/MasterProcPopup.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    const juce::Colour selectorTextColour { 0xffbdff00u };

    constexpr int headerHeight = 86;
    constexpr int tabLeft = 87, tabWidth = 299, tabGap = 10, tabHeight = 53;
    constexpr int backButtonSize = 34, backButtonInset = 28;
    constexpr int selectorHeight = 44, selectorWidth = 339, rightColumnTopMargin = 15;
}

//==============================================================================
ProcTypeSelector::ProcTypeSelector (Property<MasterProcType>& type) : procType (type)
{
    setOpaque (false);
    previousButton.setDescription (juce::translate ("Previous Master Processor"));
    nextButton.setDescription (juce::translate ("Next Master Processor"));

    // With two processors both arrows toggle between them.
    previousButton.onClick = [this] {
        const auto t = (int) procType.get() - 1;
        procType.set (t < 0 ? MasterProcType::outputDelay : (MasterProcType) t);
    };
    nextButton.onClick = [this] { procType.set ((MasterProcType) (((int) procType.get() + 1) % 2)); };
    addAndMakeVisible (previousButton);
    addAndMakeVisible (nextButton);

    label.setFont (getFontWithPointHeight (16.0f, false));
    label.setEditable (false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, selectorTextColour);
    addAndMakeVisible (label);

    typeConnection = procType.changed.connect ([this] (MasterProcType t) { setType (t); });
    setType (procType.get());
}

ProcTypeSelector::~ProcTypeSelector() = default;

void ProcTypeSelector::setType (MasterProcType type)
{
    if (type == MasterProcType::zazorudaz)
        label.setText (juce::translate ("MASTER ZAZORUDAZ"), juce::dontSendNotification);
    else if (type == MasterProcType::outputDelay)
        label.setText (juce::translate ("OUTPUT DELAY"), juce::dontSendNotification);

    repaint();
}

void ProcTypeSelector::paint (juce::Graphics& g)
{
    g.setColour (getColour (0));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
}

void ProcTypeSelector::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto inset = (h - 23) / 2;
    const auto arrowHeight = h - 2 * inset;

    previousButton.setBounds (10, inset, 14, arrowHeight);
    nextButton.setBounds (w - 24, inset, 14, arrowHeight);
    label.setBounds (24, 0, juce::jmax (0, w - 48), h);
}

//==============================================================================
MasterPower::MasterPower (Property<MasterProcType>& type, SyncProperty<bool>& zazorudaz, SyncProperty<bool>& delay)
    : procType (type),
      zazorudazOn (zazorudaz),
      delayOn (delay)
{
    powerButton.onClick = [this] {
        // The lamp follows the switch's change notification, not the click.
        if (auto* s = shownSwitch())
            s->setValue (! s->getValue());
    };

    zazorudazOn.addListener (this);
    delayOn.addListener (this);
    typeConnection = procType.changed.connect ([this] (MasterProcType) { showSwitch(); });
    showSwitch();
}

MasterPower::~MasterPower()
{
    zazorudazOn.removeListener (this);
    delayOn.removeListener (this);
}

SyncProperty<bool>* MasterPower::shownSwitch() const noexcept
{
    switch (procType.get())
    {
        case MasterProcType::zazorudaz: return &zazorudazOn;
        case MasterProcType::outputDelay: return &delayOn;
        default: return nullptr;
    }
}

void MasterPower::showSwitch()
{
    if (auto* s = shownSwitch())
        updatePowerIcon (s->getValue());

    repaint();
}

void MasterPower::syncPropertyChanged (SyncPropertyBase<bool>* changed)
{
    if (auto* s = shownSwitch(); s != nullptr && changed == s)
        updatePowerIcon (s->getValue());
}

void MasterPower::updatePowerIcon (bool on)
{
    PowerColumn::updatePowerIcon (on);
    powerButton.setDescription (juce::translate (on ? "Power button on. Click to turn Off" : "Power button off. Click to turn on"));
}

//==============================================================================
MasterProcessors::ProcTypeButton::ProcTypeButton (int index) : juce::Button ({})
{
    label.setFont (getFontWithPointHeight (18.0f, false));
    label.setEditable (false);
    label.setInterceptsMouseClicks (false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setAccessible (false);
    label.setText (juce::translate (index == 0 ? "Master Zazorudaz" : "Output Delay"), juce::dontSendNotification);
    addAndMakeVisible (label);
    setDescription (label.getText());
    setSelected (false);
}

void MasterProcessors::ProcTypeButton::setSelected (bool s)
{
    selected = s;
    topColour = getColour (s ? 113 : 112);
    bottomColour = s ? getColour (113).brighter (0.4f) : getColour (112).darker (0.4f);
    label.setColour (juce::Label::textColourId, getColour (s ? 65 : 64));
    repaint();
}

void MasterProcessors::ProcTypeButton::resized()
{
    label.setBounds (getLocalBounds());
}

void MasterProcessors::ProcTypeButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setGradientFill (juce::ColourGradient (topColour, 0.0f, 0.0f, bottomColour, 0.0f, (float) getHeight(), false));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
}

//==============================================================================
MasterProcessors::MasterProcessors (sigslot::signal_st<bool>& showPopup, Property<MasterProcType>& procType, MasterChannelProperties& r)
    : power (procType, r.masterZazorudazOn, r.masterDelayOn),
      selector (procType),
      zazorudazControls (r),
      zazorudazVisuals (r),
      delayControls (r),
      delayVisuals (r),
      record (r)
{
    setOpaque (false);

    backButton.setSize (backButtonSize, backButtonSize);
    backButton.setDescription (juce::translate ("Back"));
    backButton.onClick = [&showPopup] { showPopup (false); };

    record.masterZazorudazOn.addListener (this);
    record.masterDelayOn.addListener (this);

    // Pressing the tab already shown sets the same value: no change is emitted.
    zazorudazTab.onClick = [&procType] { procType.set (MasterProcType::zazorudaz); };
    delayTab.onClick = [&procType] { procType.set (MasterProcType::outputDelay); };

    for (auto* c : std::initializer_list<juce::Component*> { &backButton, &zazorudazTab, &delayTab, &power, &selector })
        addAndMakeVisible (c);

    for (auto* c : std::initializer_list<juce::Component*> { &zazorudazControls, &zazorudazVisuals, &delayControls, &delayVisuals })
        addChildComponent (c);

    // The dialog is built once the console's tree may already be synchronised: show both
    // switches' states now rather than waiting for their next change.
    forwardZazorudazPower();
    forwardDelayPower();

    typeConnection = procType.changed.connect ([this] (MasterProcType t) { showType (t); });
    showType (procType.get());
}

MasterProcessors::~MasterProcessors()
{
    typeConnection.disconnect();
    record.masterZazorudazOn.removeListener (this);
    record.masterDelayOn.removeListener (this);
}

void MasterProcessors::syncPropertyChanged (SyncPropertyBase<bool>* changed)
{
    if (changed == &record.masterZazorudazOn)
        forwardZazorudazPower();
    else if (changed == &record.masterDelayOn)
        forwardDelayPower();
}

void MasterProcessors::forwardZazorudazPower()
{
    const auto on = record.masterZazorudazOn.getValue();
    zazorudazControls.setPowered (on);
    zazorudazVisuals.setPowered (on);
}

void MasterProcessors::forwardDelayPower()
{
    const auto on = record.masterDelayOn.getValue();
    delayControls.setPowered (on);
    delayVisuals.setPowered (on);
}

void MasterProcessors::showType (MasterProcType type)
{
    const auto zazorudaz = type == MasterProcType::zazorudaz;
    const auto delay = type == MasterProcType::outputDelay;

    zazorudazTab.setSelected (zazorudaz);
    zazorudazControls.setVisible (zazorudaz);
    zazorudazVisuals.setVisible (zazorudaz);

    delayTab.setSelected (delay);
    delayControls.setVisible (delay);
    delayVisuals.setVisible (delay);

    resized();
    repaint();
}

void MasterProcessors::resized()
{
    const auto w = getWidth();
    header = { 0, 0, w, headerHeight };

    backButton.setTopLeftPosition (backButtonInset, backButtonInset);

    const auto tabTop = (headerHeight - tabHeight) / 2;
    zazorudazTab.setBounds (tabLeft, tabTop, tabWidth, headerHeight - 2 * tabTop);
    delayTab.setBounds (tabLeft + tabWidth + tabGap, tabTop, tabWidth, headerHeight - 2 * tabTop);

    faceplate.layOut (w, getHeight(), headerHeight);

    zazorudazVisuals.setBounds (faceplate.graphArea);
    delayVisuals.setBounds (faceplate.graphArea);
    power.setBounds (faceplate.powerColumn);

    auto right = faceplate.rightColumn;
    right.removeFromTop (rightColumnTopMargin);
    const auto rightWidth = right.getWidth();
    selector.setBounds (right.removeFromTop (selectorHeight).reduced ((rightWidth - selectorWidth) / 2, 0));
    zazorudazControls.setBounds (right);
    delayControls.setBounds (right);
}

void MasterProcessors::paint (juce::Graphics& g)
{
    faceplate.paint (g, getLocalBounds());
}

//==============================================================================
MasterProcPopup::MasterProcPopup (MasterChannelProperties& record)
    // Not put on the desktop: the owner makes it a child of the settings container at once.
    : juce::DialogWindow ("MasterProcessors", getColour (3), true, false, 1.0f)
{
    content = std::make_unique<MasterProcessors> (showPopup, procType, record);
    content->setSize (MasterProcessors::contentWidth, MasterProcessors::contentHeight);

    setOpaque (false);
    setDraggable (false);
    setResizable (false, false);
    setContentNonOwned (content.get(), false);

    showConnection = showPopup.connect ([this] (bool shown) { setVisible (shown); });
}

MasterProcPopup::~MasterProcPopup()
{
    showConnection.disconnect();
    clearContentComponent();
    content.reset();
}

void MasterProcPopup::resized()
{
    // Centred at its own size whatever the container's: a small container cuts it.
    content->setBounds ((getWidth() - MasterProcessors::contentWidth) / 2, (getHeight() - MasterProcessors::contentHeight) / 2,
                        MasterProcessors::contentWidth, MasterProcessors::contentHeight);
}

void MasterProcPopup::paint (juce::Graphics& g)
{
    g.fillAll (getColour (0).withAlpha ((juce::uint8) 0xa8));
}

void MasterProcPopup::closeButtonPressed()
{
}

bool MasterProcPopup::escapeKeyPressed()
{
    // Escape closes like the back button, so whoever follows showPopup learns of it and the
    // settings behind the dialog become reachable again.
    showPopup (false);
    return true;
}
