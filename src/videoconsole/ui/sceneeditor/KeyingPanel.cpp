#include "videoconsole/ui/sceneeditor/KeyingPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/kit/ParameterSlider.h"
#include "videoconsole/ui/kit/TextToggle.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/pickers/KeyBgButton.h"
#include "videoconsole/ui/sceneeditor/KeyingState.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr juce::uint32 keyingGrey = 0xff6c6c6c;

    /** Keeps a control and one or more model values in step. The control first shows the first
        value; then a change of any value is shown, and a change the user makes on the control
        is written to every value. A change that reaches the control from a value goes no
        further, so one value's change is never copied into the others, and nothing is written
        back to where it came from. */
    template <typename T>
    void bindControl (const std::vector<Property<T>*>& values, Property<T>& control, std::vector<sigslot::scoped_connection>& list)
    {
        control.set (values.front()->get());
        auto fromModel = std::make_shared<bool> (false);

        for (auto* value : values)
            list.emplace_back (value->changed.connect ([&control, fromModel] (const T& v) {
                if (*fromModel)
                    return;

                PropertyBinding::Guard g (*fromModel);
                control.set (v);
            }));

        list.emplace_back (control.changed.connect ([values, fromModel] (const T& v) {
            if (*fromModel)
                return;

            PropertyBinding::Guard g (*fromModel);

            for (auto* value : values)
                value->set (v);
        }));
    }

    void styleKeyingLabel (juce::Component& panel, juce::Label& label, const juce::String& text)
    {
        label.setBorderSize ({});
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        label.setFont (makeVideoFont (16.0f));
        label.setJustificationType (juce::Justification::centredLeft);
        label.setText (text, juce::dontSendNotification);
        panel.addChildComponent (label);
    }

    void setNumericInputFilter (juce::Component& panel, juce::TextEditor::Listener& listener, juce::TextEditor& editor,
                                bool allowNegative)
    {
        editor.setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (10, allowNegative ? "0123456789.-" : "0123456789."),
                               true);
        editor.setFont (makeVideoFont (16.0f));
        editor.addListener (&listener);
        panel.addChildComponent (editor);
    }

    juce::String keyingValueText (float value) { return juce::String (value, 3, false); }

    /** The typed text's leading number, clamped to the range and cut to three decimals; text
        without a number, or one that is not finite, reads as 0 first. */
    float keyingValueFromText (const juce::String& text, float minimum, float maximum)
    {
        auto v = (float) text.getDoubleValue();

        if (! std::isfinite (v))
            v = 0.0f;

        if (v > maximum)
            v = maximum;
        else if (v < minimum)
            v = minimum;

        return std::trunc (v * 1000.0f) / 1000.0f;
    }

    void styleOutlinedButton (juce::TextButton& button, const juce::String& text)
    {
        button.setButtonText (text);
        button.setComponentID (CorvaneStyles::outlinedStyle);
        button.getProperties().set (CorvaneStyles::fontSizeKey, 16.0);
        button.getProperties().set (CorvaneStyles::cornerSizeKey, 3.0);
    }

    void styleCaptionLabel (juce::Label& label, const juce::String& text)
    {
        label.setText (text, juce::dontSendNotification);
        label.setBorderSize ({});
        label.setColour (juce::Label::textColourId, juce::Colour (keyingGrey));
        label.setFont (makeVideoFont (16.0f));
        label.setJustificationType (juce::Justification::centredLeft);
    }

    std::unique_ptr<FillComponent> makeDivider()
    {
        return std::make_unique<FillComponent> (juce::Colour (keyingGrey), FillComponent::rectangle, 3.0f);
    }
}

//==============================================================================
struct KeyingPanel::Row
{
    juce::String key;
    juce::Label label;
    juce::TextEditor editor;
    std::vector<Property<float>*> values;
    float minimum = 0.0f, maximum = 1.0f;

    /** What the editor last showed: a text left as it was is not applied again. */
    juce::String shown;
};

struct KeyingPanel::Slider
{
    juce::String key;
    std::unique_ptr<ParameterSlider> slider;
    std::vector<Property<float>*> values;
};

struct KeyingPanel::Toggle
{
    juce::String key;
    std::unique_ptr<TextToggle> toggle;
    Property<bool>* value = nullptr;   // none for GREYSCALE, which the panel handles itself
};

struct KeyingPanel::Masking
{
    Group group;
    juce::Label label;
    std::unique_ptr<FillComponent> divider = makeDivider();
    juce::TextButton adjust;
};

struct KeyingPanel::LayoutItem
{
    juce::Component* component = nullptr;   // a slider or a toggle
    Row* row = nullptr;
};

//==============================================================================
KeyingPanel::KeyingPanel (const VideoConsoleHandle& s, VLZephanDialogues& d, KeyingState& k)
    : console (s), current (console.info()), dialogues (d), state (k)
{
    auto& in = state.input;

    keyingToggle = std::make_unique<TextToggle> (TextToggle::labelledSwitch);
    keyingToggle->text = juce::translate ("KEYING");
    keyingToggle->setColour (juce::Label::textColourId, juce::Colour (keyingGrey));
    keyingToggle->state = true;
    // The panel decides whether a click may switch keying on (the keyed-inputs limit).
    keyingToggle->setInterceptsMouseClicks (false, false);
    keyingDivider = makeDivider();
    selector = std::make_unique<ColourSelector> (in);

    styleOutlinedButton (resetButton, juce::translate ("RESET").toUpperCase());
    resetButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000u));
    resetButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff46d614u));
    resetButton.setColour (juce::TextButton::textColourOffId, juce::Colour (keyingGrey));
    resetButton.setColour (juce::TextButton::textColourOnId, juce::Colour (keyingGrey));
    resetButton.onClick = [this] { reset(); };

    styleCaptionLabel (backgroundLabel, juce::translate ("BACKGROUND").toUpperCase());
    backgroundDivider = makeDivider();
    backgroundButton = std::make_unique<KeyBgButton> (console, in);
    advancedToggle = std::make_unique<TextToggle> (TextToggle::labelledSwitch);
    advancedToggle->text = juce::translate ("ADVANCED");
    advancedToggle->setColour (juce::Label::textColourId, juce::Colour (keyingGrey));
    advancedToggle->state = true;
    advancedDivider = makeDivider();

    // Chroma masking, its rows in layout order around the sliders.
    addMasking (chromaMasking);

    // The key box rows (x, y, w, h, corners), then the softness and shadow sliders, each
    // followed by its row.
    const auto addBoxControls = [this] (Group sliderGroup, Group rowGroup, std::vector<LayoutItem>& items,
                                        std::array<Property<float>*, 5> box, Property<float>& softness, Property<float>& shadow) {
        const char* boxLabels[] = { "BOX EDGE X", "BOX EDGE Y", "BOX EDGE W", "BOX EDGE H", "BOX CORNERS" };

        for (size_t i = 0; i < box.size(); ++i)
            items.push_back ({ nullptr, &addRow (rowGroup, boxLabels[i], { box[i] }, 0.0f, 1.0f) });

        items.push_back ({ addSlider (sliderGroup, "SOFTNESS", false, 0.0f, 0.25f, 100, false, { &softness }).slider.get() });
        items.push_back ({ nullptr, &addRow (rowGroup, "BOX SOFTNESS", { &softness }, 0.0f, 0.25f) });
        items.push_back ({ addSlider (sliderGroup, "SHADOW", false, 0.0f, 1.0f, 100, false, { &shadow }).slider.get() });
        items.push_back ({ nullptr, &addRow (rowGroup, "BOX GAIN", { &shadow }, 0.0f, 1.0f) });
    };

    addBoxControls (chromaMasking, chromaMaskingRows, chromaMaskingItems,
                    { &in.chromaBoxEdgeX, &in.chromaBoxEdgeY, &in.chromaBoxEdgeWidth, &in.chromaBoxEdgeHeight, &in.chromaBoxEdgeCornerRadius },
                    in.chromaBoxSoftness, in.chromaBoxGain);
    chromaMaskingItems.push_back ({ addToggle (chromaMasking, "MASK INVERT", &in.chromaBoxInvert).toggle.get() });

    // Chroma adjustment: each slider followed by its rows.
    struct Adjustment
    {
        const char* caption;
        float minimum, maximum;
        int steps;
        bool inverted;
        std::vector<Property<float>*> values;
        std::vector<std::pair<const char*, std::vector<Property<float>*>>> rowsAfter;
    };

    const auto addAdjustments = [this] (Group sliderGroup, Group rowGroup, const std::vector<Adjustment>& list) {
        for (const auto& a : list)
        {
            if (a.caption != nullptr)
                adjustmentItems.push_back (
                    { addSlider (sliderGroup, a.caption, false, a.minimum, a.maximum, a.steps, a.inverted, a.values).slider.get() });

            for (const auto& [label, values] : a.rowsAfter)
            {
                // Rows take the range of their slider, HUE (which has none) a full turn.
                const auto hue = juce::String (label) == "HUE";
                adjustmentItems.push_back (
                    { nullptr, &addRow (rowGroup, label, values, hue ? 0.0f : a.minimum, hue ? 6.2831855f : a.maximum) });
            }
        }
    };

    addAdjustments (chromaAdjustment, chromaAdjustmentRows,
                    { { "KEY LIFT", 0.0f, 0.05f, 100, false, { &in.chromaKeyLift }, { { "KEY LIFT", { &in.chromaKeyLift } } } },
                      { "KEY GAIN", 0.0f, 60.0f, 400, false, { &in.chromaKeyGain }, { { "KEY GAIN", { &in.chromaKeyGain } } } },
                      { "SMOOTHNESS", 0.0f, 15.0f, 200, false, { &in.chromaLumaSup }, { { "LUMA SUP", { &in.chromaLumaSup } } } },
                      { "SIMILARITY", 0.25f, 5.0f, 200, false, { &in.chromaA }, { { "A", { &in.chromaA } } } },
                      { "SPILL REDUCTION", 0.0f, 2.0f, 100, false, { &in.chromaB }, { { "B", { &in.chromaB } } } },
                      { "LUMA GAIN", 0.0f, 2.0f, 100, false, { &in.chromaYcbcrGainX }, { { "YCBCR GAIN X", { &in.chromaYcbcrGainX } } } },
                      { "CHROMA SATURATION",
                        0.0f,
                        2.0f,
                        100,
                        false,
                        { &in.chromaYcbcrGainY, &in.chromaYcbcrGainZ },
                        { { "YCBCR GAIN Y", { &in.chromaYcbcrGainY } }, { "YCBCR GAIN Z", { &in.chromaYcbcrGainZ } } } },
                      { "LUMA COMPENSATION", 0.0f, 1.0f, 100, false, { &in.chromaLumaComp }, { { "LUMA COMP", { &in.chromaLumaComp } } } },
                      { "LIFT", -0.5f, 0.5f, 100, true, { &in.chromaLift }, { { "LIFT", { &in.chromaLift } } } },
                      { nullptr, 0.0f, 0.0f, 0, false, {}, { { "HUE", { &in.chromaHue } } } } });

    // Luma: LIGHT, DARK and GREYSCALE at the top, then the masking and its rows.
    lumaTop.push_back ({ addSlider (lumaMain, "LIGHT", true, 0.0f, 5.0f, 100, false, { &in.lumaKeyGain }).slider.get() });
    lumaTop.push_back ({ addSlider (lumaMain, "DARK", true, 0.0f, 0.7f, 100, false, { &in.lumaKeyLift }).slider.get() });
    greyscale = &addToggle (lumaMain, "GREYSCALE", nullptr);
    lumaTop.push_back ({ greyscale->toggle.get() });

    addMasking (lumaMain);

    addBoxControls (lumaMain, lumaMaskingRows, lumaMaskingItems,
                    { &in.lumaBoxEdgeX, &in.lumaBoxEdgeY, &in.lumaBoxEdgeWidth, &in.lumaBoxEdgeHeight, &in.lumaBoxEdgeCornerRadius },
                    in.lumaBoxSoftness, in.lumaBoxGain);

    addAdjustments (lumaAdjustment, lumaAdjustmentRows,
                    { { "KEY LIFT", 0.0f, 0.7f, 100, false, { &in.lumaKeyLift }, { { "KEY LIFT", { &in.lumaKeyLift } } } },
                      { "KEY GAIN", 0.0f, 5.0f, 100, false, { &in.lumaKeyGain }, { { "KEY GAIN", { &in.lumaKeyGain } } } },
                      { "CONTRAST", 0.0f, 2.0f, 100, false, { &in.lumaYcbcrGainX }, { { "YCBCR GAIN X", { &in.lumaYcbcrGainX } } } },
                      { "SATURATION",
                        0.0f,
                        2.0f,
                        100,
                        false,
                        { &in.lumaYcbcrGainY, &in.lumaYcbcrGainZ },
                        { { "YCBCR GAIN YZ", { &in.lumaYcbcrGainY, &in.lumaYcbcrGainZ } } } },
                      { "LIFT", -0.5f, 0.5f, 100, true, { &in.lumaLift }, { { "LIFT", { &in.lumaLift } } } } });

    adjustmentItems.push_back ({ addToggle (lumaAdjustment, "KEY INVERT", &in.lumaKeyInvert).toggle.get() });
    adjustmentItems.push_back ({ addToggle (lumaAdjustment, "MATTE", &in.lumaMatteMode).toggle.get() });

    for (juce::Component* c : { (juce::Component*) keyingToggle.get(), (juce::Component*) keyingDivider.get(), (juce::Component*) selector.get(),
                                (juce::Component*) &resetButton, (juce::Component*) &backgroundLabel,
                                (juce::Component*) backgroundDivider.get(), (juce::Component*) backgroundButton.get(),
                                (juce::Component*) advancedToggle.get(), (juce::Component*) advancedDivider.get() })
        addAndMakeVisible (c);

    fixedConnections.emplace_back (active.changed.connect ([this] (bool on) { connectModel (on); }));
    fixedConnections.emplace_back (keyingToggle->state.changed.connect ([this] (bool on) { onKeyingToggled (on); }));
    fixedConnections.emplace_back (advancedToggle->state.changed.connect ([this] (bool) { update(); }));
    fixedConnections.emplace_back (state.adjustBox.changed.connect ([this] (bool on) { onAdjustBoxChanged (on); }));
    fixedConnections.emplace_back (greyscale->toggle->state.changed.connect ([this] (bool on) { onGreyscaleToggled (on); }));
}

KeyingPanel::~KeyingPanel()
{
    bindings.clear();
    connections.clear();
    fixedConnections.clear();

    for (auto* c : { &keyModeConnection, &bypassConnection, &advancedConnection, &movedConnection, &updateModeConnection })
        c->disconnect();

    for (auto& row : rows)
        row->editor.removeListener (this);
}

//==============================================================================
KeyingPanel::Row& KeyingPanel::addRow (Group g, const char* label, std::vector<Property<float>*> values, float minimum, float maximum)
{
    auto& row = *rows.emplace_back (std::make_unique<Row>());
    row.key = label;
    row.values = std::move (values);
    row.minimum = minimum;
    row.maximum = maximum;
    styleKeyingLabel (*this, row.label, row.key);
    setNumericInputFilter (*this, *this, row.editor, minimum < 0.0f);
    groups[(size_t) g].push_back (&row.label);
    groups[(size_t) g].push_back (&row.editor);
    return row;
}

KeyingPanel::Slider& KeyingPanel::addSlider (Group g, const char* caption, bool upperCase, float minimum, float maximum, int steps,
                                             bool inverted, std::vector<Property<float>*> values)
{
    auto& s = *sliders.emplace_back (std::make_unique<Slider>());
    s.key = caption;
    const auto text = upperCase ? juce::translate (caption).toUpperCase() : juce::translate (caption);
    s.slider = std::make_unique<ParameterSlider> (text, minimum, maximum, (juce::uint64) steps, inverted);
    s.values = std::move (values);
    addChildComponent (*s.slider);
    groups[(size_t) g].push_back (s.slider.get());
    return s;
}

KeyingPanel::Toggle& KeyingPanel::addToggle (Group g, const char* caption, Property<bool>* value)
{
    auto& t = *toggles.emplace_back (std::make_unique<Toggle>());
    t.key = caption;
    t.toggle = std::make_unique<TextToggle> (TextToggle::labelledSwitch);
    t.toggle->text = juce::translate (caption);
    t.toggle->state = true;
    t.value = value;
    addChildComponent (*t.toggle);
    groups[(size_t) g].push_back (t.toggle.get());
    return t;
}

KeyingPanel::Masking& KeyingPanel::addMasking (Group g)
{
    auto& m = *maskings.emplace_back (std::make_unique<Masking>());
    m.group = g;
    styleCaptionLabel (m.label, juce::translate ("MASKING"));
    styleOutlinedButton (m.adjust, juce::translate ("ADJUST").toUpperCase());
    m.adjust.setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000u));
    m.adjust.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000u));
    m.adjust.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    m.adjust.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff1fd6efu));
    m.adjust.onClick = [this] { state.adjustBox = ! state.adjustBox.get(); };

    for (juce::Component* c : { (juce::Component*) &m.label, (juce::Component*) m.divider.get(), (juce::Component*) &m.adjust })
    {
        addChildComponent (c);
        groups[(size_t) g].push_back (c);
    }

    return m;
}

//==============================================================================
ParameterSlider* KeyingPanel::findSlider (Group g, const juce::String& caption) const
{
    for (auto& s : sliders)
        if (s->key == caption && std::find (groups[(size_t) g].begin(), groups[(size_t) g].end(), s->slider.get()) != groups[(size_t) g].end())
            return s->slider.get();

    return nullptr;
}

TextToggle* KeyingPanel::findToggle (Group g, const juce::String& caption) const
{
    for (auto& t : toggles)
        if (t->key == caption && std::find (groups[(size_t) g].begin(), groups[(size_t) g].end(), t->toggle.get()) != groups[(size_t) g].end())
            return t->toggle.get();

    return nullptr;
}

juce::TextEditor* KeyingPanel::findRowEditor (Group g, const juce::String& label) const
{
    for (auto& r : rows)
        if (r->key == label && std::find (groups[(size_t) g].begin(), groups[(size_t) g].end(), &r->editor) != groups[(size_t) g].end())
            return &r->editor;

    return nullptr;
}

juce::TextButton* KeyingPanel::findAdjustButton (Group g) const
{
    for (auto& m : maskings)
        if (m->group == g)
            return &m->adjust;

    return nullptr;
}

//==============================================================================
void KeyingPanel::clearAdjustBox()
{
    if (state.adjustBox.get())
        state.adjustBox = false;
}

bool KeyingPanel::isEngineeringMode() const
{
    return current.deviceSettings.updateMode.get() == QuenlorTypes::developerUpdateMode;
}

void KeyingPanel::trackRow (Row& row)
{
    const auto show = [&row] (float v) {
        row.shown = keyingValueText (v);
        row.editor.setText (row.shown, false);
    };

    for (auto* value : row.values)
        connections.emplace_back (value->changed.connect (show));

    show (row.values.front()->get());
}

void KeyingPanel::bindSlider (Slider& s) { bindControl (s.values, s.slider->value, bindings); }

void KeyingPanel::bindToggle (Toggle& t)
{
    if (t.value != nullptr)
        bindControl (std::vector<Property<bool>*> { t.value }, t.toggle->state, bindings);
}

void KeyingPanel::connectModel (bool connect)
{
    clearAdjustBox();
    bindings.clear();
    connections.clear();

    for (auto* c : { &keyModeConnection, &bypassConnection, &advancedConnection, &movedConnection, &updateModeConnection })
        c->disconnect();

    if (! connect)
        return;

    auto& in = state.input;
    // The window's current console: it announces what differs when it moves.
    updateModeConnection = current.deviceSettings.updateMode.changed.connect ([this] (QuenlorTypes::VlzUpdateMode) { update(); });
    movedConnection = console.moved().connect ([this] { currentMoved(); });

    bindControl (std::vector<Property<std::uint32_t>*> { &in.keyColour }, selector->keyColour, bindings);

    for (auto& row : rows)
        trackRow (*row);

    for (auto& s : sliders)
        bindSlider (*s);

    for (auto& t : toggles)
        bindToggle (*t);

    bindControl (std::vector<Property<bool>*> { &in.keyAdvanced }, advancedToggle->state, bindings);

    keyModeConnection = in.keyMode.changed.connect ([this] (QuenlorTypes::KeyModeType mode) { onKeyModeChanged ((int) mode); });
    bypassConnection = in.keyBypass.changed.connect ([this] (bool) { refreshEnabledState(); });
    advancedConnection = in.keyAdvanced.changed.connect ([this] (bool) {
        refreshEnabledState();
        update();
    });
    onKeyModeChanged ((int) in.keyMode.get());
    updateEnablement();

    for (auto* gain : { &in.lumaYcbcrGainY, &in.lumaYcbcrGainZ })
        connections.emplace_back (gain->changed.connect ([this] (float v) { onLumaSaturationChanged (v); }));

    onLumaSaturationChanged (in.lumaYcbcrGainY.get());

    update();
}

void KeyingPanel::currentMoved()
{
    // The key box being adjusted was the last console's.
    clearAdjustBox();
    update();
}

void KeyingPanel::onKeyModeChanged (int mode)
{
    clearAdjustBox();

    if (mode != 0)
        lastKeyMode = mode;

    refreshEnabledState();
    update();
}

void KeyingPanel::refreshEnabledState()
{
    clearAdjustBox();

    {
        const juce::ScopedValueSetter<bool> guard (refreshing, true);
        const auto& in = state.input;
        const auto on = in.keyAdvanced.get() ? ! in.keyBypass.get() : in.keyMode.get() != QuenlorTypes::keyModeNone;
        keyingToggle->state = on;
    }

    updateEnablement();
}

void KeyingPanel::updateEnablement()
{
    const auto on = keyingToggle->state.get();

    selector->setEnabled (on);
    resetButton.setEnabled (on);

    for (juce::Component* c : { (juce::Component*) advancedToggle.get(), (juce::Component*) backgroundButton.get() })
    {
        c->setEnabled (on);
        c->setAlpha (on ? 1.0f : 0.5f);
    }

    for (auto& group : groups)
        for (auto* c : group)
            c->setEnabled (on);

    // The simple luma controls give way to the advanced ones.
    const auto simple = on && ! advancedToggle->state.get();

    for (const auto& item : lumaTop)
        item.component->setEnabled (simple);
}

void KeyingPanel::update()
{
    const auto shown = selector->isVisible();
    const auto advanced = advancedToggle->state.get();
    const auto mode = (int) state.input.keyMode.get();
    const auto engineering = isEngineeringMode();

    const auto show = [this] (Group g, bool visible) {
        for (auto* c : groups[(size_t) g])
            c->setVisible (visible);
    };

    show (chromaMasking, shown && mode == 1);
    show (chromaMaskingRows, shown && mode == 1 && engineering);
    show (chromaAdjustment, shown && mode == 1 && advanced);
    show (chromaAdjustmentRows, shown && mode == 1 && advanced && engineering);
    show (lumaMain, shown && mode == 2);
    show (lumaMaskingRows, shown && mode == 2 && engineering);
    show (lumaAdjustment, shown && mode == 2 && advanced);
    show (lumaAdjustmentRows, shown && mode == 2 && advanced && engineering);

    auto height = 225;

    if (mode == 1)
        height = advanced ? (engineering ? 1371 : 867) : (engineering ? 630 : 434);
    else if (mode == 2)
        height = advanced ? (engineering ? 1178 : 845) : (engineering ? 719 : 523);

    preferredHeight = height;
    resized();
}

void KeyingPanel::onKeyingToggled (bool on)
{
    updateEnablement();

    if (refreshing)
        return;

    auto& in = state.input;

    if (in.keyAdvanced.get())
    {
        in.keyBypass = ! on;
        return;
    }

    if (on)
    {
        // Keying on again keys the colour it showed and the type it had last.
        in.keyColour.forceSet (ColourSelector::keysOnBlue (in.keyColour.get()) ? ColourSelector::blue : ColourSelector::green);
        in.keyMode.forceSet ((QuenlorTypes::KeyModeType) lastKeyMode);
    }
    else if (in.keyMode.get() != QuenlorTypes::keyModeNone)
    {
        in.keyMode = QuenlorTypes::keyModeNone;
    }
}

void KeyingPanel::reset()
{
    auto& in = state.input;

    if (in.keyMode.get() != QuenlorTypes::keyModeNone)
        in.keyMode = QuenlorTypes::keyModeNone;

    if ((int) in.keyMode.get() != lastKeyMode)
        in.keyMode = (QuenlorTypes::KeyModeType) lastKeyMode;
}

void KeyingPanel::onAdjustBoxChanged (bool adjusting)
{
    for (auto& m : maskings)
        m->adjust.setToggleState (adjusting, juce::dontSendNotification);
}

void KeyingPanel::onGreyscaleToggled (bool on)
{
    // Following the saturation only shows it; the user's flip writes the gains.
    if (settingGreyscale)
        return;

    const juce::ScopedValueSetter<bool> guard (settingGreyscale, true);
    const auto gain = on ? 0.0f : 1.0f;
    state.input.lumaYcbcrGainY = gain;
    state.input.lumaYcbcrGainZ = gain;
}

void KeyingPanel::onLumaSaturationChanged (float value)
{
    if (settingGreyscale)
        return;

    const juce::ScopedValueSetter<bool> guard (settingGreyscale, true);
    greyscale->toggle->state = value < 1.0f;
}

//==============================================================================
int KeyingPanel::countKeyedInputs() const
{
    auto count = 0;

    for (const auto& input : current.videoInputs)
    {
        const auto standard = input.standard.get();

        if (input.keyMode.get() != QuenlorTypes::keyModeNone && ! input.keyBypass.get() && standard.isNotEmpty()
            && standard != "disconnected")
            ++count;
    }

    return count;
}

void KeyingPanel::showLimitDialogue()
{
    dialogues.showDialogue (
        "KEYING LIMIT REACHED.\nMAXIMUM OF 2 KEYED INPUTS", "DISMISS", {}, [] {}, [] {}, juce::Colour (0xff1fd6efu),
        juce::Colour (0x00000000u), VelmaroResources::createDrawable ("keying/keyed-inputs-limit.svg"), 54, 35);
}

void KeyingPanel::mouseDown (const juce::MouseEvent& e)
{
    const auto where = e.getEventRelativeTo (this).getMouseDownScreenPosition();

    if (! keyingToggle->getScreenBounds().contains (where))
        return;

    // Switching off is never refused, nor anything in engineering mode.
    if (keyingToggle->state.get() || isEngineeringMode() || countKeyedInputs() < maxKeyedInputs)
    {
        keyingToggle->mouseDown (e.getEventRelativeTo (keyingToggle.get()));
        return;
    }

    showLimitDialogue();
}

//==============================================================================
void KeyingPanel::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    for (auto& row : rows)
    {
        if (&row->editor != &editor)
            continue;

        // Leaving a field as it was shown applies nothing: its text is the stored value cut to
        // three decimals, and applying it would change the value.
        if (editor.getText() == row->shown)
            return;

        const auto v = keyingValueFromText (editor.getText(), row->minimum, row->maximum);

        for (auto* value : row->values)
            value->set (v);

        // Every field shows its stored value again, this one too when nothing changed.
        connectModel (active.get());
        return;
    }
}

void KeyingPanel::textEditorFocusLost (juce::TextEditor& editor) { textEditorReturnKeyPressed (editor); }

//==============================================================================
int KeyingPanel::layOut (const std::vector<LayoutItem>& items, int y, int w)
{
    for (const auto& item : items)
    {
        if (item.row != nullptr)
        {
            if (item.row->label.isVisible() && item.row->editor.isVisible())
            {
                item.row->label.setBounds (0, y, 125, 21);
                item.row->editor.setBounds (121, y, 86, 21);
                y += 28;
            }
        }
        else if (item.component->isVisible())
        {
            if (dynamic_cast<ParameterSlider*> (item.component) != nullptr)
            {
                item.component->setBounds (0, y, w, 42);
                y += 49;
            }
            else
            {
                item.component->setBounds (0, y, w, 29);
                y += 33;
            }
        }
    }

    return y;
}

void KeyingPanel::resized()
{
    const auto w = getWidth() - std::min (getWidth(), 2);
    auto y = std::min (getHeight(), 4);

    keyingToggle->setBounds (0, y, w, 29);
    keyingDivider->setBounds (0, y + 29, w, 1);
    selector->setBounds (0, y + 34, w, 29);
    resetButton.setBounds (0, y + 67, w, 29);
    y += 108;

    y = layOut (lumaTop, y, w);

    backgroundLabel.setBounds (0, y, w, 20);
    backgroundDivider->setBounds (0, y + 20, w, 1);
    backgroundButton->setBounds (0, y + 33, w, 29);
    y += 72;

    const auto placeMasking = [&y, w] (Masking& m, int labelHeight, int dividerAt, int adjustAt, int advance) {
        if (! m.label.isVisible())
            return;

        m.label.setBounds (0, y + 7, w, labelHeight);
        m.divider->setBounds (0, y + dividerAt, w, 1);
        m.adjust.setBounds (0, y + adjustAt, w, 27);
        y += advance;
    };

    placeMasking (*maskings[0], 29, 36, 44, 78);
    y = layOut (chromaMaskingItems, y, w);
    placeMasking (*maskings[1], 20, 27, 35, 69);
    y = layOut (lumaMaskingItems, y, w);

    advancedToggle->setBounds (0, y, w, 29);
    advancedDivider->setBounds (0, y + 29, w, 1);
    y += 34;

    layOut (adjustmentItems, y, w);
}
