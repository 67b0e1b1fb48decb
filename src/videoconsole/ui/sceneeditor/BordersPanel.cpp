#include "videoconsole/ui/sceneeditor/BordersPanel.h"

#include "core/BoundedNumbers.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/sceneeditor/SceneEdit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    std::unique_ptr<juce::Drawable> bordersIcon (const char* path)
    {
        if (auto icon = VelmaroResources::createDrawable (path))
            return icon;

        return std::make_unique<juce::DrawableComposite>();
    }

    void styleCaption (juce::Label& label, const char* text)
    {
        label.setText (juce::translate (text), juce::dontSendNotification);
        label.setBorderSize ({});
        label.setFont (makeVideoFont (16.0f));
        label.setJustificationType (juce::Justification::centredLeft);
    }

    void closeEnclosingCallOutBox (juce::Component& c)
    {
        if (auto* box = c.findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
    }
}

//==============================================================================
SwatchButton::SwatchButton (juce::Colour c) : juce::Button ({}), colour (c)
{
    connection = selected.changed.connect ([this] (bool) { repaint(); });
}

SwatchButton::~SwatchButton() = default;

void SwatchButton::paintButton (juce::Graphics& g, bool, bool isDown)
{
    auto area = getLocalBounds();

    if (selected.get())
    {
        g.fillAll (juce::Colour (0xff1fd6efu));
        area = area.reduced (2);
    }

    auto c = colour;

    if (isDown)
        c = juce::Colour ((juce::uint8) (c.getRed() * 5 / 7), (juce::uint8) (c.getGreen() * 5 / 7), (juce::uint8) (c.getBlue() * 5 / 7),
                          c.getAlpha());

    g.setColour (c);
    g.fillRect (area);
}

//==============================================================================
ColourButton::ColourButton (Property<juce::Colour>& c)
    : juce::Button ({}), colour (c), icon (bordersIcon ("sceneeditor/colour-wheel.svg"))
{
    connection = colour.changed.connect ([this] (juce::Colour) { repaint(); });
}

ColourButton::~ColourButton() = default;

void ColourButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (0xff6c6c6cu));
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), 3.0f, 1.0f);
    icon->drawWithin (g, { 3.0f, (float) ((getHeight() - 19) / 2), 19.0f, 19.0f }, juce::RectanglePlacement::centred, 1.0f);

    // The chip moves left by half of what it lacks after the icon and a 6-pixel gap.
    const auto room = getWidth() - 28;
    const auto x = 28 - std::max (0, 27 - room) / 2;
    g.setColour (colour.get());
    g.fillRoundedRectangle ((float) x, (float) ((getHeight() - 17) / 2), 27.0f, 17.0f, 2.0f);
}

//==============================================================================
const std::array<juce::uint32, 20> ColourPicker::swatchColours {
    0xff92e8e8,
    0xff80e5b1,
    0xffffe6a2,
    0xffffc67b,
    0xfff1a099,
    0xff25d2d1,
    0xff01cc63,
    0xffffcd45,
    0xffff8d00,
    0xffe44234,
    0xff167e7d,
    0xff007a3b,
    0xffd69a00,
    0xffb54800,
    0xff88271f,
    0xffffffff,
    0xffcdcdcd,
    0xff9c9c9c,
    0xff2c2c2c,
    0xff000000,
};

ColourPicker::ColourPicker (Property<juce::Colour>& c) : colour (c)
{
    setLookAndFeel (&lookAndFeel);

    for (const auto argb : swatchColours)
    {
        auto swatch = std::make_unique<SwatchButton> (juce::Colour (argb));
        swatch->onClick = [this, chosen = juce::Colour (argb)] {
            colour.set (chosen);
            closeEnclosingCallOutBox (*this);
        };
        addAndMakeVisible (*swatch);
        swatches.push_back (std::move (swatch));
    }

    setSize (244, 206);
    connection = colour.changed.connect ([this] (juce::Colour) { updateSwatches(); });
    updateSwatches();
}

ColourPicker::~ColourPicker()
{
    setLookAndFeel (nullptr);
}

void ColourPicker::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff383838u));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

void ColourPicker::resized()
{
    const auto iw = std::max (0, getWidth() - 28), ih = std::max (0, getHeight() - 40);
    const auto gapX = (iw - 140) / 4;
    const auto gapY = (ih - 4 * 28) / 3;

    for (size_t k = 0; k < swatches.size(); ++k)
    {
        const auto row = (int) k / 5, column = (int) k % 5;
        swatches[k]->setBounds (14 + column * (28 + gapX), 20 + row * (28 + gapY), 28, 28);
    }
}

void ColourPicker::updateSwatches()
{
    for (auto& s : swatches)
        s->selected.set (s->colour == colour.get());
}

//==============================================================================
ThicknessSpinner::ThicknessSpinner (Property<int>& size)
    : IntSpinner (size, "   ", 1, 100), icon (bordersIcon ("sceneeditor/thickness.svg"))
{
}

ThicknessSpinner::~ThicknessSpinner() = default;

void ThicknessSpinner::paint (juce::Graphics& g)
{
    const auto alpha = isEnabled() ? 1.0f : 0.5f;
    g.setColour (juce::Colour (0xff6c6c6cu).withMultipliedAlpha (alpha));
    g.drawRoundedRectangle (0.5f, 0.5f, std::max ((float) getWidth() - 1.0f, 0.0f), std::max ((float) getHeight() - 1.0f, 0.0f), 3.0f,
                            1.0f);
    icon->drawWithin (g, { 5.0f, (float) ((getHeight() - 11) / 2), 12.0f, 11.0f }, juce::RectanglePlacement::centred, alpha);
}

//==============================================================================
CornersSpinner::CornersSpinner (Property<float>& radius)
    : FloatSpinner (radius, "    ", 0.0f, 1.0f), icon (bordersIcon ("transform/corner.svg"))
{
    refreshText();
}

CornersSpinner::~CornersSpinner() = default;

void CornersSpinner::paint (juce::Graphics& g)
{
    FloatSpinner::paint (g);
    icon->drawWithin (g, { 5.0f, (float) ((getHeight() - 13) / 2), 13.0f, 13.0f }, juce::RectanglePlacement::centred, 1.0f);
}

void CornersSpinner::refreshText()
{
    const auto v = valueProperty->get();
    // Rounded as before (halves to even), then cut into an int's range.
    showText (juce::String (Bounded::toInt (std::nearbyint ((double) (v * 100.0f)), std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void CornersSpinner::applyTypedNumber (double typed)
{
    setValue ((float) (typed / 100.0));
}

//==============================================================================
BordersPanel::BordersPanel (SceneEdit& e, Property<bool>& active)
    : colourButton (e.scene.borderColour),
      colourPicker (e.scene.borderColour),
      thicknessSpinner (e.scene.borderSize),
      cornersSpinner (e.scene.cornerRadius),
      edit (e)
{
    styleCaption (title, "BORDERS");
    title.setColour (juce::Label::textColourId, juce::Colour (0xff6c6c6cu));
    addAndMakeVisible (title);
    addAndMakeVisible (separator);

    applyToggle.text = juce::translate ("APPLY BORDERS");
    styleCaption (colourLabel, "COLOUR");
    styleCaption (thicknessLabel, "THICKNESS");
    styleCaption (cornersLabel, "CORNERS");
    colourButton.onClick = [this] { showColourPicker(); };

    for (auto* c : std::initializer_list<juce::Component*> { &applyToggle, &colourLabel, &colourButton, &thicknessLabel,
                                                             &thicknessSpinner, &cornersLabel, &cornersSpinner })
        addAndMakeVisible (*c);

    thicknessSpinner.dragging.bindTo (edit.scene.borderAdjusting);

    connections.emplace_back (active.changed.connect ([this] (bool a) { setActive (a); }));
    connections.emplace_back (cornersVisible.changed.connect ([this] (bool v) { setCornersVisible (v); }));
    setCornersVisible (cornersVisible.get());
    setActive (active.get());
}

BordersPanel::~BordersPanel()
{
    if (openBox != nullptr)
        openBox->dismiss();

    connections.clear();
    enableConnection.disconnect();
    unbindProperties (edit.scene.borderEnable, applyToggle.state);
    edit.scene.borderAdjusting.set (false);
}

void BordersPanel::setActive (bool isActive)
{
    enableConnection.disconnect();
    unbindProperties (edit.scene.borderEnable, applyToggle.state);

    if (! isActive)
        return;

    bindProperties (edit.scene.borderEnable, applyToggle.state);
    enableConnection = edit.scene.borderEnable.changed.connect ([this] (bool e) { setControlsEnabled (e); });
    setControlsEnabled (edit.scene.borderEnable.get());
}

void BordersPanel::setControlsEnabled (bool enabled)
{
    for (auto* c : std::initializer_list<juce::Component*> { &colourLabel, &colourButton, &thicknessLabel, &thicknessSpinner })
        c->setEnabled (enabled);

    colourButton.setAlpha (enabled ? 1.0f : 0.5f);
}

void BordersPanel::setCornersVisible (bool visible)
{
    cornersLabel.setVisible (visible);
    cornersSpinner.setVisible (visible);
}

void BordersPanel::showColourPicker()
{
    const auto area = colourButton.getScreenBounds();

    if (openBox != nullptr)
        openBox->dismiss();

    auto content = std::make_unique<juce::Component>();
    content->setSize (colourPicker.getWidth(), colourPicker.getHeight());
    colourPicker.setVisible (true);
    content->addAndMakeVisible (colourPicker);

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (content), area, nullptr);
    box.setLookAndFeel (&colourPicker.getLookAndFeel());
    box.setComponentID (CorvaneStyles::noBgStyle);
    box.setArrowSize (0.0f);
    openBox = &box;
}

void BordersPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto clampHeight = [h] (int y, int height) { return std::max (0, std::min (height, h - y)); };

    title.setBounds (0, 0, w, clampHeight (0, 19));
    separator.setBounds (0, 19, w, clampHeight (19, 1));
    applyToggle.setBounds (0, 27, w, clampHeight (27, 20));

    const auto labelWidth = std::min (w, 90), controlWidth = std::max (0, std::min (w - 90, 60));
    const std::pair<juce::Component*, juce::Component*> rows[] = { { &colourLabel, &colourButton },
                                                                   { &thicknessLabel, &thicknessSpinner },
                                                                   { &cornersLabel, &cornersSpinner } };
    int y = 54;

    for (const auto& [label, control] : rows)
    {
        label->setBounds (0, y, labelWidth, clampHeight (y, 27));
        control->setBounds (w - controlWidth, y, controlWidth, clampHeight (y, 27));
        y += 34;
    }
}
