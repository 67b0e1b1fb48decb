#include "videoconsole/ui/transform/TransformFloatingEditor.h"

#include "videoconsole/ui/transform/TransformHandles.h"

#include <algorithm>
#include <cmath>

namespace
{
    void paintBarButtonFrame (juce::Graphics& g, juce::Rectangle<int> area)
    {
        const auto a = area.toFloat();
        g.setColour (juce::Colour (0xffb7b7b7u));
        g.fillRoundedRectangle (a, 3.0f);
        g.setColour (juce::Colour (0xff383838u));
        g.fillRoundedRectangle (a.getX() + 1.0f, a.getY() + 1.0f, std::max (a.getWidth() - 2.0f, 0.0f),
                                std::max (a.getHeight() - 2.0f, 0.0f), 3.0f);
    }

    void setIconImages (juce::DrawableButton& button, const char* icon)
    {
        auto off = TransformHandles::createIcon (icon);
        auto on = TransformHandles::createIcon (icon);
        on->replaceColour (juce::Colour (0xff6c6c6cu), juce::Colour (0xff1fd6efu));
        button.setImages (off.get(), off.get(), off.get(), off.get(), on.get());
    }
}

//==============================================================================
TransformFloatingEditor::Button::Button() : juce::Button ({})
{
    idleIcon = TransformHandles::createIcon ("move-idle");
    activeIcon = TransformHandles::createIcon ("move-active");
}

TransformFloatingEditor::Button::~Button() = default;

void TransformFloatingEditor::Button::paintButton (juce::Graphics& g, bool, bool)
{
    paintBarButtonFrame (g, getLocalBounds());
    auto& icon = getToggleState() ? activeIcon : idleIcon;
    icon->drawWithin (g,
                      { 5.0f, 5.0f, (float) std::max (getWidth() - 10, 0), (float) std::max (getHeight() - 10, 0) },
                      juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
TransformFloatingEditor::CropModeSelector::CropModeSelector (Property<TransformEditCropType>& cropType)
{
    setIconImages (cropButton, "crop");
    setIconImages (stretchButton, "stretch");
    cropButton.onClick = [&cropType] { cropType.set (crop); };
    stretchButton.onClick = [&cropType] { cropType.set (stretch); };
    addAndMakeVisible (cropButton);
    addAndMakeVisible (stretchButton);

    const auto mirror = [this] (TransformEditCropType type) {
        cropButton.setToggleState (type == crop, juce::dontSendNotification);
        stretchButton.setToggleState (type == stretch, juce::dontSendNotification);
    };

    connection = cropType.changed.connect (mirror);
    mirror (cropType.get());
}

TransformFloatingEditor::CropModeSelector::~CropModeSelector() = default;

void TransformFloatingEditor::CropModeSelector::paint (juce::Graphics& g) { paintBarButtonFrame (g, getLocalBounds()); }

void TransformFloatingEditor::CropModeSelector::resized()
{
    const auto w = getWidth(), h = getHeight();
    cropButton.setBounds (0, 0, w / 2, h);
    stretchButton.setBounds (w / 2, 0, w - w / 2, h);
}

//==============================================================================
TransformFloatingEditor::CornersSpinner::CornersSpinner (Property<QuenlorTypes::TransformInfo>& t, Property<float>& r)
    : FloatSpinner (r, "    ", 0.0f, 540.0f), transform (&t), radius (&r)
{
    cornerIcon = TransformHandles::createIcon ("corner");
    connection = transform->changed.connect ([this] (const QuenlorTypes::TransformInfo& info) { radius->set (info.value); });
    radius->set (transform->value.value);
    refreshText();
}

TransformFloatingEditor::CornersSpinner::~CornersSpinner() = default;

void TransformFloatingEditor::CornersSpinner::paint (juce::Graphics& g)
{
    FloatSpinner::paint (g);
    const auto w = getWidth(), h = getHeight();
    const auto m = std::min (w, 9);
    const auto x = m + (std::min (w - m, 10) - 10) / 2;
    cornerIcon->drawWithin (g, { (float) x, (float) ((h - 10) / 2), 10.0f, 10.0f }, juce::RectanglePlacement::centred, 1.0f);
}

void TransformFloatingEditor::CornersSpinner::setValue (float value)
{
    const auto clamped = value > maximum ? maximum : (value < minimum ? minimum : value);
    auto t = transform->get();

    if (t.value == clamped)
        return;

    t.value = clamped;
    transform->set (t);
}

void TransformFloatingEditor::CornersSpinner::nudge (int steps)
{
    setValue (TransformHandles::drawableRadius (radius->get()) + (float) steps * 0.5f);
}

void TransformFloatingEditor::CornersSpinner::refreshText()
{
    // A radius the console sent as NaN or infinity reads as none.
    showText (juce::String ((int) TransformHandles::drawableRadius (std::min (radius->get(), 1.0e6f))));
}

//==============================================================================
TransformFloatingEditor::TransformFloatingEditor (TransformEditState& state, int hostKind)
    : cropModeSelector (state.cropType)
{
    xySpinner = std::make_unique<XYSpinner> (state.transform);
    whSpinner = std::make_unique<WHSpinner> (state.transform);
    cornersSpinner = std::make_unique<CornersSpinner> (state.transform, radiusValue);

    const bool keyed = hostKind == 2;

    if (! keyed)
    {
        auto* mode = &state.editMode;
        modeButton.onClick = [mode] { mode->set (mode->get() == moveLayer ? moveContent : moveLayer); };
        addAndMakeVisible (modeButton);
        addAndMakeVisible (cropModeSelector);
    }
    else
    {
        addChildComponent (modeButton);
        addChildComponent (cropModeSelector);
    }

    bindProperties (state.dragging, xySpinner->dragging, &connections);
    bindProperties (state.dragging, whSpinner->dragging, &connections);

    // An overlay's radius is sent with its transform, so its drag holds the transform too; a
    // composition layer's radius is the scene's, and its drag holds nothing.
    if (hostKind == 1)
        bindProperties (state.dragging, cornersSpinner->dragging, &connections);

    addAndMakeVisible (*xySpinner);
    addAndMakeVisible (*whSpinner);
    addAndMakeVisible (*cornersSpinner);

    const auto mirror = [this] (TransformEditModeType mode) {
        modeButton.setToggleState (mode == moveContent, juce::dontSendNotification);
    };
    connections.emplace_back (state.editMode.changed.connect (mirror));
    mirror (state.editMode.get());

    setSize (keyed ? 358 : 448, 26);
}

TransformFloatingEditor::~TransformFloatingEditor() = default;

void TransformFloatingEditor::resized()
{
    const auto w = getWidth(), h = getHeight();
    int x = 0;

    const auto place = [&] (juce::Component& c, int width) {
        const auto used = std::min (std::max (w - x, 0), width);
        c.setBounds (x, 0, used, h);
        x += used;
        x += std::min (std::max (w - x, 0), 4);
    };

    if (modeButton.isVisible())
        place (modeButton, 28);

    if (cropModeSelector.isVisible())
        place (cropModeSelector, 54);

    place (*xySpinner, 120);
    place (*whSpinner, 155);
    cornersSpinner->setBounds (x, 0, std::max (w - x, 0), h);
}
