#include "videoconsole/ui/audio/MasterPages.h"

#include "devices/videoconsole/model/FrameRateTable.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "videoconsole/ui/kit/VideoFonts.h"

namespace MasterPagesParts
{
    constexpr juce::uint32 accent = 0xffbdff00;

    void title (juce::Label& label, const char* text)
    {
        label.setText (juce::translate (text), juce::dontSendNotification);
        label.setFont (makeVideoFont (16.0f));
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, juce::Colour (accent));
    }

    std::unique_ptr<ColouredDrawableButton> stepButton (const char* image)
    {
        auto b = std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedRectangle);
        const auto fill = juce::Colour (0xff404245u);
        b->setColours (fill, fill, juce::Colours::transparentBlack, juce::Colour (0xff171717u));
        b->autoRepeat.set (true);
        b->edgeIndentFactor.set (0.2f);
        setButtonImagesWithColours (*b, VelmaroResources::createDrawable (image), VelmaroResources::createDrawable (image), juce::Colours::white,
                                    juce::Colours::white, juce::Colours::white);
        return b;
    }
}

//==============================================================================
ZazorudazPanel::ZazorudazPanel (const VideoConsoleHandle& s)
    : aphexZazorudazPanel (makeVideoFont (1.0f)),
      console (s),
      current (console.info()),
      logo (VelmaroResources::createDrawable ("processing/bubble-mark.svg"))
{
    MasterPagesParts::title (titleLabel, "MASTER ZAZORUDAZ");

    const auto defaultText = juce::translate ("SET TO DEFAULT").toUpperCase();
    setToDefaultButton.setName (defaultText);
    setToDefaultButton.setButtonText (defaultText);
    setToDefaultButton.setComponentID (CorvaneStyles::outlinedStyle);
    setToDefaultButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffb7b7b7u));
    setToDefaultButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffb7b7b7u));
    setToDefaultButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    setToDefaultButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);

    activeToggle.onColour = juce::Colour (MasterPagesParts::accent);
    activeLabel.setText (juce::translate ("ACTIVE"), juce::dontSendNotification);
    activeLabel.setFont (makeVideoFont (16.0f));
    activeLabel.setJustificationType (juce::Justification::centredRight);

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (activeToggle);
    addAndMakeVisible (activeLabel);
    addAndMakeVisible (aphexZazorudazPanel);
    addAndMakeVisible (setToDefaultButton);

    auto& on = aphexZazorudazPanel.parameters.on;
    activeToggle.onClick = [&on] { on.set (! on.get()); };
    ownConnections.emplace_back (on.changed.connect ([this] (bool v) { activeToggle.setToggleState (v, juce::dontSendNotification); }));
    setToDefaultButton.onClick = [this] { setToDefaults(); };
    ownConnections.emplace_back (active.changed.connect ([this] (bool a) { activeChanged (a); }));
}

ZazorudazPanel::~ZazorudazPanel()
{
    aphexZazorudazPanel.sourceBindings.clear();
    ownConnections.clear();
}

void ZazorudazPanel::activeChanged (bool on)
{
    aphexZazorudazPanel.shown.set (on);
    aphexZazorudazPanel.sourceBindings.clear();

    // The window's current console: the editor follows it to whichever console it names.
    if (on)
        RecordMembers::bind (current.masterZazorudaz, aphexZazorudazPanel.parameters, &aphexZazorudazPanel.sourceBindings);
}

void ZazorudazPanel::setToDefaults()
{
    const CompressorPropertyGroup defaults;
    auto& p = aphexZazorudazPanel.parameters;
    p.on.set (false);
    p.threshold.set (defaults.threshold.get());
    p.ratio.set (defaults.ratio.get());
    p.attack.set (defaults.attack.get());
    p.release.set (defaults.release.get());
    p.gain.set (defaults.gain.get());
}

void ZazorudazPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    aphexZazorudazPanel.setBounds ((w - 609) / 2, (h - 342) / 2, 609, 342);
    titleLabel.setBounds (juce::jmin (w, 370), juce::jmin (h, 12), juce::jmax (0, juce::jmin (w - 370, 356)), juce::jmax (0, juce::jmin (h - 12, 29)));

    activeToggle.setBounds (w - 41, h - 46, 28, 28);
    activeLabel.setBounds (w - 41 - 5 - 73, h - 46, 73, 28);

    const auto room = juce::jmax (0, activeLabel.getX() - 180);
    const auto x = room >= 115 ? 180 : 180 + (room - 115) / 2;
    setToDefaultButton.setBounds (x, h - 49, 115, 34);
}

void ZazorudazPanel::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (juce::Colour (0xff000000u));
    g.fillRoundedRectangle (titleLabel.getBounds().toFloat(), 10.0f);

    const auto inner = juce::jmax (0, w - 24);
    const juce::Rectangle<int> badge (juce::jmin (inner, 130) + 12, 10, juce::jmax (0, juce::jmin (inner - 130, 164)), juce::jmin (juce::jmax (0, h - 20), 34));
    g.setColour (juce::Colour (0xff262813u));
    g.fillRoundedRectangle (badge.toFloat(), 21.0f);

    if (logo != nullptr)
        logo->drawWithin (g, badge.reduced (8).toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
DelayPanel::DelayPanel (const VideoConsoleHandle& s, Property<bool>& keepOpenFlag)
    : decrementButton (MasterPagesParts::stepButton ("videoaudio/minus.svg")),
      incrementButton (MasterPagesParts::stepButton ("videoaudio/plus.svg")),
      console (s),
      current (s.info()),
      keepOpen (keepOpenFlag),
      delayIcon (VelmaroResources::createDrawable ("videoaudio/delay.svg"))
{
    MasterPagesParts::title (titleLabel, "AUDIO DELAY");

    if (delayIcon != nullptr)
        delayIcon->replaceColour (juce::Colours::white, juce::Colour (MasterPagesParts::accent));

    valueEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    valueEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    valueEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    valueEditor.setJustification (juce::Justification::centred);
    valueEditor.setInputRestrictions (3, "0123456789");
    valueEditor.setFont (makeVideoFont (24.0f));
    valueEditor.applyFontToAllText (makeVideoFont (24.0f));

    for (auto [toggle, label, text] : { std::tuple { &framesToggle, &framesLabel, "FRAMES" }, std::tuple { &millisecondsToggle, &millisecondsLabel, "MILLISECONDS" } })
    {
        toggle->onColour = juce::Colour (MasterPagesParts::accent);
        label->setText (juce::translate (text).toUpperCase(), juce::dontSendNotification);
        label->setFont (makeVideoFont (15.0f));
        label->setJustificationType (juce::Justification::centredLeft);
    }

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (*decrementButton);
    addAndMakeVisible (valueEditor);
    addAndMakeVisible (*incrementButton);
    addAndMakeVisible (framesToggle);
    addAndMakeVisible (framesLabel);
    addAndMakeVisible (millisecondsToggle);
    addAndMakeVisible (millisecondsLabel);

    for (auto* b : std::initializer_list<juce::Button*> { decrementButton.get(), incrementButton.get(), &framesToggle, &millisecondsToggle })
        b->addListener (this);

    valueEditor.addListener (this);
    ownConnections.emplace_back (active.changed.connect ([this] (bool a) { activeChanged (a); }));

    // The window's current console, bound once: it announces what differs when it moves.
    auto& q = current;
    const auto shownChanged = [this] {
        if (active.get())
            unitChanged (current.masterAudioDelayDisplayUnit.get());
    };
    modelConnections.emplace_back (q.masterAudioDelayDisplayUnit.changed.connect ([shownChanged] (QuenlorTypes::AudioDelayUnit) { shownChanged(); }));
    modelConnections.emplace_back (q.masterAudioDelayValueMs.changed.connect ([shownChanged] (int) { shownChanged(); }));
    modelConnections.emplace_back (q.frameRate.changed.connect ([shownChanged] (int) { shownChanged(); }));
}

DelayPanel::~DelayPanel()
{
    modelConnections.clear();
    ownConnections.clear();
    valueEditor.removeListener (this);

    for (auto* b : std::initializer_list<juce::Button*> { decrementButton.get(), incrementButton.get(), &framesToggle, &millisecondsToggle })
        b->removeListener (this);
}

QuenlorInfo* DelayPanel::getModel() const
{
    return active.get() && console.key().isDevice() ? &current : nullptr;
}

void DelayPanel::activeChanged (bool on)
{
    if (on)
        unitChanged (current.masterAudioDelayDisplayUnit.get());
}

void DelayPanel::unitChanged (QuenlorTypes::AudioDelayUnit unit)
{
    framesToggle.setToggleState ((int) unit == 0, juce::dontSendNotification);
    millisecondsToggle.setToggleState ((int) unit == 1, juce::dontSendNotification);
    updateValueText();
}

void DelayPanel::updateValueText()
{
    const auto& q = current;
    const auto v = q.masterAudioDelayValueMs.get();
    const auto shown = (int) q.masterAudioDelayDisplayUnit.get() == 1 ? v : millisecondsToFrames (v, q.frameRate.get());
    valueEditor.setText (juce::String (shown), false);

    keepOpen.set (true);
    decrementButton->setEnabled (v > 0);
    incrementButton->setEnabled (v < maximumMs);
    keepOpen.set (false);
}

void DelayPanel::buttonClicked (juce::Button* b)
{
    auto* q = getModel();

    if (q == nullptr)
        return;

    if (b == decrementButton.get() || b == incrementButton.get())
    {
        const auto step = (int) q->masterAudioDelayDisplayUnit.get() == 0 ? framesToMilliseconds (1, q->frameRate.get()) : 1;
        const auto v = q->masterAudioDelayValueMs.get() + (b == incrementButton.get() ? step : -step);
        q->masterAudioDelayValueMs.set (juce::jlimit (0, maximumMs, v));
    }
    else if (b == &framesToggle)
    {
        q->masterAudioDelayDisplayUnit.set (QuenlorTypes::AudioDelayUnit (0));
    }
    else if (b == &millisecondsToggle)
    {
        q->masterAudioDelayDisplayUnit.set (QuenlorTypes::AudioDelayUnit (1));
    }
}

void DelayPanel::textEditorTextChanged (juce::TextEditor& editor)
{
    auto* q = getModel();

    if (q == nullptr)
        return;

    // The editor takes digits only; a number typed in frames becomes milliseconds.
    const auto typed = editor.getText().getIntValue();
    const auto ms = (int) q->masterAudioDelayDisplayUnit.get() == 1 ? typed : framesToMilliseconds (typed, q->frameRate.get());
    const auto limited = juce::jlimit (0, maximumMs, ms);
    const auto before = q->masterAudioDelayValueMs.get();
    q->masterAudioDelayValueMs.set (limited);

    // A value beyond the range is shown as what was written, even when that did not change.
    if (limited != ms && limited == before)
        updateValueText();
}

void DelayPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    titleLabel.setBounds ((w - 312) / 2, 12 + (juce::jmin (h - 12, 28) - 29) / 2, 312, 29);

    const auto rowY = 147, rowH = juce::jmax (0, juce::jmin (46, h - rowY));
    decrementButton->setBounds (342, rowY + (rowH - 27) / 2, 27, 27);
    valueEditor.setBounds (382, rowY, 95, rowH);
    incrementButton->setBounds (490, rowY + (rowH - 27) / 2, 27, 27);

    const auto unitY = rowY + 46 + 35, unitH = juce::jmax (0, juce::jmin (28, h - unitY));
    framesToggle.setBounds (273, unitY, 28, unitH);
    framesLabel.setBounds (314, unitY, 142, unitH);
    millisecondsToggle.setBounds (456, unitY, 28, unitH);
    millisecondsLabel.setBounds (497, unitY, juce::jmax (0, w - 497), unitH);
}

void DelayPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff000000u));
    g.fillRoundedRectangle (titleLabel.getBounds().toFloat(), 10.0f);
    g.fillRoundedRectangle (valueEditor.getBounds().toFloat(), 3.0f);

    if (delayIcon != nullptr)
    {
        const auto y = juce::jmin (getHeight(), 67);
        const auto room = getHeight() - y;
        const auto top = room >= 45 ? y : y + (room - 45) / 2;
        delayIcon->drawWithin (g, juce::Rectangle<int> ((getWidth() - 45) / 2, top, 45, 45).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}
