#include "videoconsole/ui/sceneeditor/OverlayPanel.h"

#include "core/BoundedNumbers.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/SourceNames.h"
#include "devices/videoconsole/model/TextForms.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/kit/MediaDragText.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/pickers/VideoSourceSelector.h"
#include "videoconsole/ui/sceneeditor/SafeAreaGuides.h"
#include "videoconsole/ui/transform/TransformEditor.h"
#include "videoconsole/ui/transform/TransformHandles.h"

#include <cmath>

namespace
{
    constexpr juce::uint32 overlayGrey = 0xff6c6c6c;

    /** The nearest pixel, halves to the even neighbour (the console places boxes so); a box
        value far off the frame, infinite or NaN, gives a pixel within bounds. */
    int nearestEven (double v)
    {
        if (! std::isfinite (v))
            return Bounded::pixel (v);

        const auto down = std::floor (v);
        const auto fraction = v - down;

        if (fraction > 0.5 || (fraction == 0.5 && std::fmod (down, 2.0) != 0.0))
            return Bounded::pixel (down + 1.0);

        return Bounded::pixel (down);
    }

    void styleOverlayLabel (juce::Label& label, juce::Justification justification, bool grey)
    {
        label.setFont (makeVideoFont (16.0f));
        label.setJustificationType (justification);
        label.setBorderSize ({});

        if (grey)
            label.setColour (juce::Label::textColourId, juce::Colour (overlayGrey));
    }

    void styleOutlinedButton (juce::TextButton& b)
    {
        b.setComponentID (CorvaneStyles::outlinedStyle);
        b.getProperties().set (CorvaneStyles::fontSizeKey, 16.0);
        b.getProperties().set (CorvaneStyles::cornerSizeKey, 3.0);
        b.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (overlayGrey));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff1fd6ef));
    }
}

//==============================================================================
OverlayPanel::SelectSourceButton::SelectSourceButton() : juce::Button ({}) {}
OverlayPanel::SelectSourceButton::~SelectSourceButton() = default;

void OverlayPanel::SelectSourceButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (findColour (juce::TextButton::textColourOnId));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) std::max (w - 1, 0), (float) std::max (h - 1, 0), 3.0f, 1.0f);

    const auto l = std::min (w, 11);
    g.setFont (makeVideoFont (16.0f));
    g.drawText (juce::translate ("SELECT INPUT"), l, 0, w - l, h, juce::Justification::centred, true);

    const auto x0 = (float) (w - 30), ym = (float) (h / 2);
    juce::Path chevron;
    chevron.startNewSubPath (x0 + 3.0f, ym - 2.0f);
    chevron.lineTo (x0 + 10.0f, ym + 3.0f);
    chevron.lineTo (x0 + 17.0f, ym - 2.0f);
    g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

//==============================================================================
OverlayPanel::DropTarget::DropTarget (sigslot::signal_st<std::pair<int, juce::String>>& dropped, Property<int>& selected)
    : mediaDropped (dropped),
      selectedOverlay (selected)
{
}

OverlayPanel::DropTarget::~DropTarget() = default;

bool OverlayPanel::DropTarget::isInterestedInDragSource (const SourceDetails& details)
{
    return readMediaDragText (details.description, getImageFileExtensions()).isNotEmpty();
}

void OverlayPanel::DropTarget::itemDragEnter (const SourceDetails& details)
{
    hoveredName = readMediaDragText (details.description, getImageFileExtensions());
    repaint();
}

void OverlayPanel::DropTarget::itemDragExit (const SourceDetails&)
{
    hoveredName.clear();
    repaint();
}

void OverlayPanel::DropTarget::itemDropped (const SourceDetails&)
{
    const auto name = hoveredName;
    hoveredName.clear();
    repaint();
    mediaDropped (std::pair<int, juce::String> { selectedOverlay.get(), name });
}

void OverlayPanel::DropTarget::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    auto text = juce::translate ("DRAG AND DROP FROM\n MEDIA LIBRARY");

    if (hoveredName.isNotEmpty())
    {
        g.setColour (juce::Colour (overlayGrey));
        g.fillRoundedRectangle (area, 3.0f);
        text = hoveredName;
    }

    g.setColour (juce::Colour (0xffb7b7b7));
    g.setFont (makeVideoFont (16.0f));
    g.drawFittedText (text, getLocalBounds(), juce::Justification::centred, 2);

    juce::Path outline, dashed;
    outline.addRoundedRectangle (area.reduced (0.5f), 3.0f);
    const float dashes[] { 2.0f, 2.0f };
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
    g.fillPath (dashed);
}

//==============================================================================
OverlayPanel::TransitionSpinner::TransitionSpinner (Property<int>& durationMs)
    : IntSpinner (durationMs, "TT", 0, 10000, 8),
      clock (VelmaroResources::createDrawable ("sceneeditor/overlay/clock.svg"))
{
    if (clock != nullptr)
        clock->replaceColour (juce::Colour (0xff1fd6ef), juce::Colour (0xff363636));

    captionLabel.setColour (juce::Label::textColourId, juce::Colours::transparentBlack);
    valueLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    maxTextLength = 3;
    allowedCharacters = "0123456789.";
    editorTopIndent = 0;
    refreshText();
}

OverlayPanel::TransitionSpinner::~TransitionSpinner() = default;

void OverlayPanel::TransitionSpinner::nudge (int steps)
{
    setValue (valueProperty->get() + steps * 100);
}

void OverlayPanel::TransitionSpinner::refreshText()
{
    showText (juce::String::formatted ("%.1f", (float) valueProperty->get() / 1000.0f));
}

void OverlayPanel::TransitionSpinner::applyTypedNumber (double seconds)
{
    // Rounded, not truncated: "2.3" is 2300 ms although 2.3 x 1000 falls just short of it.
    setValue (juce::roundToInt (seconds * 1000.0));
}

void OverlayPanel::TransitionSpinner::enablementChanged()
{
    captionLabel.setVisible (isEnabled());
    valueLabel.setVisible (isEnabled());
    repaint();
}

void OverlayPanel::TransitionSpinner::paintOverChildren (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();

    if (clock != nullptr)
        clock->drawWithin (g, juce::Rectangle<int> ((std::min (w, 15) - 15) / 2, (h - 18) / 2, 15, 18).toFloat(),
                           juce::RectanglePlacement::centred, 1.0f);

    const auto b = valueLabel.getBounds();
    g.setColour (juce::Colour (0xff363636));
    g.drawRoundedRectangle ((float) b.getX() + 0.5f, (float) b.getY() + 0.5f, (float) std::max (b.getWidth() - 1, 0),
                            (float) std::max (b.getHeight() - 1, 0), 3.0f, 1.0f);
}

//==============================================================================
OverlayPanel::OverlayPanel (const VideoConsoleHandle& s, OverlayEditState& e, Property<ToggleGroup>& section,
                            sigslot::signal_st<std::pair<int, juce::String>>& mediaDropped)
    : console (s),
      current (console.info()),
      edit (e),
      selectSource (std::make_unique<SelectSourceButton>()),
      sourceSelector (std::make_unique<OverlaySourceSelector> (s)),
      dropTarget (std::make_unique<DropTarget> (mediaDropped, e.selectedOverlay)),
      overlayIcon (VelmaroResources::createDrawable ("sceneeditor/overlay/layers.svg")),
      sizeDivider (std::make_unique<FillComponent> (juce::Colour (overlayGrey), FillComponent::rectangle, 0.0f)),
      adjust (juce::translate ("ADJUST")),
      reset (juce::translate ("RESET")),
      transitionDivider (std::make_unique<FillComponent> (juce::Colour (overlayGrey), FillComponent::rectangle, 0.0f)),
      duration (std::make_unique<TransitionSpinner> (e.overlay.fadeMs))
{
    if (overlayIcon != nullptr)
        overlayIcon->replaceColour (juce::Colours::black, juce::Colours::white);

    orLabel.setText (juce::translate ("OR"), juce::dontSendNotification);
    styleOverlayLabel (orLabel, juce::Justification::centred, true);
    styleOverlayLabel (sourceName, juce::Justification::centred, false);
    sizeLabel.setText (juce::translate ("SIZE AND POSITION"), juce::dontSendNotification);
    styleOverlayLabel (sizeLabel, juce::Justification::centredLeft, true);
    transitionLabel.setText (juce::translate ("TRANSITION"), juce::dontSendNotification);
    styleOverlayLabel (transitionLabel, juce::Justification::centredLeft, true);
    styleOutlinedButton (adjust);
    styleOutlinedButton (reset);

    transitionBox.addItem (juce::translate ("FADE"), 1);
    transitionBox.addItem (juce::translate ("CUT"), 2);
    transitionBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff2c2c2c));
    transitionBox.getProperties().set (CorvaneStyles::fontSizeKey, 16.0);
    transitionBox.addListener (this);

    for (auto* c : std::initializer_list<juce::Component*> { selectSource.get(), &orLabel, dropTarget.get(), &sourceName, &sizeLabel,
                                                             sizeDivider.get(), &adjust, &reset })
        content.addChildComponent (c);

    for (auto* c : std::initializer_list<juce::Component*> { &transitionLabel, transitionDivider.get(), &transitionBox, duration.get() })
        content.addAndMakeVisible (c);

    addChildComponent (content);

    selectSource->onClick = [this] { sourceSelector->show (*selectSource, edit.selectedOverlay.get()); };
    adjust.onClick = [this] { edit.adjusting.set (! edit.adjusting.get()); };
    reset.onClick = [this] { resetTransform(); };

    // The edit state and the section outlive the panel, but their signals must not reach it
    // once it has gone: every connection is scoped.
    selectedWatch = edit.selectedOverlay.changed.connect ([this] (int) { refresh(); });
    lasting.emplace_back (edit.adjusting.changed.connect ([this] (bool a) { adjust.setToggleState (a, juce::dontSendNotification); }));
    lasting.emplace_back (section.changed.connect ([this] (ToggleGroup g) { sectionChanged (g); }));
    lasting.emplace_back (active.changed.connect ([this] (bool a) { activeChanged (a); }));
    adjust.setToggleState (edit.adjusting.get(), juce::dontSendNotification);
    sectionChanged (section.get());
    setVisible (false);
}

OverlayPanel::~OverlayPanel()
{
    movedWatch.disconnect();
    sourceWatch.disconnect();
    fadeWatch.disconnect();
    selectedWatch.disconnect();
    lasting.clear();
    transitionBox.removeListener (this);
}

void OverlayPanel::activeChanged (bool a)
{
    movedWatch.disconnect();
    sourceWatch.disconnect();
    fadeWatch.disconnect();

    if (a)
    {
        // With no console there is only a source to pick; it may come or go with the edited
        // overlay the same.
        movedWatch = console.moved().connect ([this] { refresh(); });
        sourceWatch = edit.overlay.source.changed.connect ([this] (const MultiLayerSource&) { refresh(); });
        fadeWatch = edit.overlay.fadeEnable.changed.connect ([this] (bool f) { fadeChanged (f); });
        fadeChanged (edit.overlay.fadeEnable.get());
        refresh();
    }

    setVisible (a);
}

void OverlayPanel::fadeChanged (bool fade)
{
    transitionBox.setSelectedId (fade ? 1 : 2, juce::dontSendNotification);
    duration->setEnabled (fade);
}

void OverlayPanel::sectionChanged (ToggleGroup s)
{
    content.setVisible (s == ToggleGroup::Overlay);
    repaint();
}

void OverlayPanel::comboBoxChanged (juce::ComboBox*)
{
    edit.overlay.fadeEnable.set (transitionBox.getSelectedId() == 1);
}

void OverlayPanel::refresh()
{
    auto pick = ! active.get() || ! console.isHeld() || edit.selectedOverlay.get() == -1;

    if (! pick)
    {
        const auto source = edit.overlay.source.get();
        juce::String name;

        if (source.kind == 3)
        {
            name = source.getFileName();
        }
        else if (source.kind == 1)
        {
            const auto number = parseLeadingInt (source.name.toRawUTF8());

            if (number >= 1 && number <= 6)
                name = current.videoInputs[(size_t) number - 1].name.get();
        }

        sourceName.setText (name, juce::dontSendNotification);
        pick = hasNoSource (edit.overlay);
    }

    for (auto* c : std::initializer_list<juce::Component*> { selectSource.get(), &orLabel, dropTarget.get() })
        c->setVisible (pick);

    for (auto* c : std::initializer_list<juce::Component*> { &sourceName, &sizeLabel, sizeDivider.get(), &adjust, &reset })
        c->setVisible (! pick);

    preferredHeight.set (shownHeight);
    repaint();
    resized();
}

void OverlayPanel::resetTransform()
{
    constexpr int frameW = 1920, frameH = 1080;
    auto t = edit.overlay.transform.get();
    const auto source = edit.overlay.source.get();
    float factor = 0.0f;

    if (source.kind == 1 && juce::isPositiveAndBelow (source.index, 6))
    {
        const auto& input = current.videoInputs[(size_t) source.index];
        const auto mode = input.keyMode.get();

        if (mode == QuenlorTypes::keyModeChroma || mode == QuenlorTypes::keyModeLuma)
        {
            const auto chroma = mode == QuenlorTypes::keyModeChroma;
            const auto x = chroma ? input.chromaBoxEdgeX.get() : input.lumaBoxEdgeX.get();
            const auto y = chroma ? input.chromaBoxEdgeY.get() : input.lumaBoxEdgeY.get();
            const auto w = chroma ? input.chromaBoxEdgeWidth.get() : input.lumaBoxEdgeWidth.get();
            const auto h = chroma ? input.chromaBoxEdgeHeight.get() : input.lumaBoxEdgeHeight.get();
            factor = chroma ? input.chromaBoxEdgeCornerRadius.get() : input.lumaBoxEdgeCornerRadius.get();

            t.rectF = { Bounded::pixelF ((double) frameW * x), Bounded::pixelF ((double) frameH * y), Bounded::pixelF ((double) frameW * w),
                        Bounded::pixelF ((double) frameH * h) };
            const auto x0 = nearestEven (t.rectF.getX()), y0 = nearestEven (t.rectF.getY());
            t.target = { x0, y0, nearestEven (t.rectF.getRight()) - x0, nearestEven (t.rectF.getBottom()) - y0 };
        }
    }
    else if (source.kind == 3)
    {
        const auto picture = TransformHandles::onScreen (t.rect);
        const auto w = picture.getWidth(), h = picture.getHeight();
        t.rectF = picture.toFloat();
        t.target = { (frameW - w) / 2, (frameH - h) / 2, w, h };
    }

    // The radius goes to the console, which reads 0 to 540.
    const auto radius = (float) std::min (t.target.getWidth(), t.target.getHeight()) * 0.5f * TransformHandles::drawableRadius (factor);
    t.value = std::min (TransformHandles::drawableRadius (radius), 540.0f);
    edit.overlay.transform.set (t);
    edit.transformReset();
}

void OverlayPanel::paint (juce::Graphics& g)
{
    if (! content.isVisible() || ! sourceName.isVisible() || overlayIcon == nullptr)
        return;

    const juce::Rectangle<int> box (5, (sourceName.getHeight() - 10) / 2 + sourceName.getY() - 2, 21, 14);
    overlayIcon->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void OverlayPanel::resized()
{
    const auto w = getWidth();
    content.setBounds (getLocalBounds());

    auto y = 9;
    auto left = std::max (getHeight() - 18, 0);

    const auto take = [&] (int nominal) {
        const auto h = std::min (nominal, left);
        const juce::Rectangle<int> r (0, y, w, h);
        y += h;
        left -= h;
        return r;
    };

    if (selectSource->isVisible())
        selectSource->setBounds (take (29));
    if (orLabel.isVisible())
        orLabel.setBounds (take (40));
    if (dropTarget->isVisible())
        dropTarget->setBounds (take (125));
    if (sourceName.isVisible())
        sourceName.setBounds (take (27).withTrimmedLeft (std::min (26, w)));

    if (sizeLabel.isVisible())
    {
        take (7);
        sizeLabel.setBounds (take (20));
        sizeDivider->setBounds (take (1));
        take (7);
        auto row = take (27);
        adjust.setBounds (row.removeFromLeft ((w - 5) / 2));
        row.removeFromLeft (5);
        reset.setBounds (row);
    }

    take (11);
    transitionLabel.setBounds (take (20));
    transitionDivider->setBounds (take (1));
    take (11);
    auto row = take (29);
    transitionBox.setBounds (row.removeFromLeft (std::min (127, w)));
    row.removeFromLeft (20);
    duration->setBounds (row);
}

//==============================================================================
OverlayDisplay::OverlayDisplay (OverlayEditState& e) : edit (e), editor (std::make_unique<TransformEditor> (1))
{
    addChildComponent (*editor);
    setBounds (getX(), getY(), 1920, 1080);
    editor->setBounds (getLocalBounds());

    lasting.emplace_back (active.changed.connect ([this] (bool) { refresh(); }));
    lasting.emplace_back (edit.selectedOverlay.changed.connect ([this] (int) { refresh(); }));
    lasting.emplace_back (edit.adjusting.changed.connect ([this] (bool) {
        refresh();
        repaint();
        editor->cropType.set (crop);
    }));
    lasting.emplace_back (edit.transformReset.connect ([this] { editor->cropType.set (crop); }));
    lasting.emplace_back (editor->guidePath.changed.connect ([this] (const juce::Path&) { repaint(); }));
}

OverlayDisplay::~OverlayDisplay()
{
    connections.clear();
    lasting.clear();
}

void OverlayDisplay::refresh()
{
    connections.clear();
    const auto live = active.get() && edit.selectedOverlay.get() != -1 && edit.adjusting.get();

    if (live)
    {
        editor->cancelDrag();
        bindProperties (edit.overlay.transform, editor->transform, &connections);
        connections.emplace_back (editor->dragging.changed.connect ([this] (bool d) { edit.overlay.transformSendHold.set (d); }));
    }

    editor->shown.set (live);
}

void OverlayDisplay::paintOverChildren (juce::Graphics& g)
{
    if (edit.adjusting.get())
        drawSafeAreaGuides (g, getLocalBounds());

    const auto path = editor->guidePath.get();

    if (! path.isEmpty())
    {
        g.setColour (juce::Colour (0xffff0000));
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
}
