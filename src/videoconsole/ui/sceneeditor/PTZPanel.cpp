#include "videoconsole/ui/sceneeditor/PTZPanel.h"

#include "devices/videoconsole/model/ShowRecords.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/sceneeditor/ControlSectionLook.h"

#include <algorithm>
#include <cmath>

namespace ptzcontrols
{
    constexpr int padSize = 153;
    constexpr float outerRadius = 76.5f;
    constexpr float innerRatio = 0.625f;
    constexpr int presetWidth = 37;
    constexpr int presetHeight = 23;
    constexpr int presetGap = 2;
    constexpr int saveWidth = 58;
    constexpr int presetRowHeight = 48;
    constexpr float presetCorner = 2.78f;
    constexpr juce::uint32 buttonColour = 0xff375266u;

    void stylePresetButton (juce::TextButton& b, const juce::String& text, juce::Colour onText, double fontSize)
    {
        b.setButtonText (text);
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (buttonColour));
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (buttonColour));
        b.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        b.setColour (juce::TextButton::textColourOnId, onText);
        b.getProperties().set (CorvaneStyles::fontSizeKey, fontSize);
        b.getProperties().set (CorvaneStyles::cornerSizeKey, (double) presetCorner);
    }

    void setZoomIcon (ColouredDrawableButton& b, const char* resource)
    {
        b.setColours (juce::Colour (buttonColour), juce::Colour (0xff273a48u), juce::Colours::transparentBlack,
                      juce::Colours::transparentBlack);
        // Its corners show what lies behind it.
        b.setOpaque (false);

        if (auto icon = VelmaroResources::createDrawable (resource))
        {
            auto on = icon->createCopy();
            setButtonImagesWithColours (b, std::move (icon), std::move (on), juce::Colours::white, juce::Colours::white,
                                        juce::Colours::white);
        }
    }

    /** The point at radius r from the centre in direction a (0 up, clockwise). */
    juce::Point<float> pointAt (juce::Point<float> centre, float r, float a)
    {
        return { centre.x + r * std::sin (a), centre.y - r * std::cos (a) };
    }
}

PTZPanel::PTZPanel (QuenlorTypes::NDISourceInfo& cameraRecord) : camera (cameraRecord)
{
    namespace P = ptzcontrols;

    enablePtz.text = juce::translate ("ENABLE PTZ");
    addAndMakeVisible (enablePtz);

    for (size_t k = 0; k < presets.size(); ++k)
    {
        auto& b = presets[k];
        P::stylePresetButton (b, juce::String ((int) k + 1), juce::Colour (0xff1fd6efu), 14.0);
        // A click on a preset must leave the focus on "SAVE", or the focus change would end
        // the saving state before the click stores.
        b.setWantsKeyboardFocus (false);
        b.setMouseClickGrabsKeyboardFocus (false);
        b.addListener (this);
        addAndMakeVisible (b);
    }

    P::stylePresetButton (save, juce::translate ("SAVE"), juce::Colour (0xffff393cu), 11.14);
    save.setClickingTogglesState (true);
    save.setWantsKeyboardFocus (true);
    save.addListener (this);
    addAndMakeVisible (save);

    const auto grey = juce::Colour (0xff6c6c6cu);
    styleControlSectionLabel (controlsLabel, juce::translate ("CONTROLS"), grey);
    addAndMakeVisible (controlsLabel);
    addAndMakeVisible (controlsDivider);
    addAndMakeVisible (panTiltSpeed);
    addAndMakeVisible (speedDivider);
    styleControlSectionLabel (zoomLabel, juce::translate ("ZOOM"), juce::Colours::white);
    addAndMakeVisible (zoomLabel);
    P::setZoomIcon (zoomOut, "video/zoom-minus.svg");
    P::setZoomIcon (zoomIn, "video/zoom-plus.svg");
    zoomOut.addMouseListener (this, false);
    zoomIn.addMouseListener (this, false);
    addAndMakeVisible (zoomOut);
    addAndMakeVisible (zoomIn);
    addAndMakeVisible (zoomSpeed);
    addAndMakeVisible (focusDivider);
    autoFocus.text = juce::translate ("AUTO FOCUS");
    addAndMakeVisible (autoFocus);
    addAndMakeVisible (focus);
    addChildComponent (cover);

    activeConnection = active.changed.connect ([this] (bool a) { activeChanged (a); });
    setVisible (false);
}

PTZPanel::~PTZPanel()
{
    // While every child still exists: a focused child deleted later would report its focus
    // loss to this panel when "SAVE" may be gone.
    if (hasKeyboardFocus (true))
        giveAwayKeyboardFocus();

    releaseMotion();
    bindings.clear();
    activeConnection.disconnect();
    zoomIn.removeMouseListener (this);
    zoomOut.removeMouseListener (this);
    save.removeListener (this);

    for (auto& b : presets)
        b.removeListener (this);
}

void PTZPanel::releaseMotion()
{
    auto& ptz = camera.ptz;

    for (auto& flag : ptz.move)
        flag.set (false);

    ptz.ptzZoomIn.set (false);
    ptz.ptzZoomOut.set (false);
}

void PTZPanel::activeChanged (bool isActive)
{
    // A segment or zoom button still held would otherwise leave the camera moving.
    releaseMotion();
    bindings.clear();
    cover.setVisible (false);

    if (isActive)
    {
        auto& ptz = camera.ptz;

        for (auto& flag : ptz.move)
            bindings.emplace_back (flag.changed.connect ([this] (bool) { repaint(); }));

        bindProperties (camera.ptzEnabled, enablePtz.state, &bindings);
        bindProperties (ptz.ptzAutoFocus, autoFocus.state, &bindings);
        bindProperties (ptz.ptzFocus, focus.value, &bindings);
        bindProperties (ptz.ptzZoomSpeed, zoomSpeed.value, &bindings);
        bindProperties (ptz.ptzPanTiltSpeed, panTiltSpeed.value, &bindings);
        bindings.emplace_back (ptz.ptzLastKnownPreset.changed.connect ([this] (int p) {
            shownPreset = p;
            repaint();
        }));
        bindings.emplace_back (ptz.ptzAutoFocus.changed.connect ([this] (bool a) { focus.setEnabled (! a); }));
        bindings.emplace_back (camera.ptzEnabled.changed.connect ([this] (bool e) { cover.setVisible (! e); }));

        cover.setVisible (! camera.ptzEnabled.get());
        focus.setEnabled (! ptz.ptzAutoFocus.get());
        shownPreset = ptz.ptzLastKnownPreset.get();
        repaint();
    }
    else
    {
        endSaving();
    }

    setVisible (isActive);
}

void PTZPanel::endSaving()
{
    if (save.getToggleState())
        save.setToggleState (false, juce::sendNotificationSync);
}

void PTZPanel::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent != &save)
    {
        save.giveAwayKeyboardFocus();
        // Also without a focus to lose (the window not focused): a press elsewhere ends it.
        endSaving();
    }

    auto& ptz = camera.ptz;

    if (e.eventComponent == &zoomOut)
    {
        ptz.ptzZoomOut.set (true);
        return;
    }

    if (e.eventComponent == &zoomIn)
    {
        ptz.ptzZoomIn.set (true);
        return;
    }

    if (e.eventComponent != this)
        return;

    const auto at = e.position;

    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i].contains (at))
        {
            ptz.move[i].set (true);
            return;
        }
}

void PTZPanel::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent == this || e.eventComponent == &zoomIn || e.eventComponent == &zoomOut)
        releaseMotion();
}

void PTZPanel::buttonClicked (juce::Button* b)
{
    if (b == &save)
    {
        const auto saving = save.getToggleState();
        save.setButtonText (saving ? juce::translate ("CANCEL") : juce::translate ("SAVE"));

        for (auto& p : presets)
            p.setToggleState (saving, juce::dontSendNotification);

        if (saving)
            save.grabKeyboardFocus();

        return;
    }

    for (size_t k = 0; k < presets.size(); ++k)
        if (b == &presets[k])
        {
            const auto saving = save.getToggleState();
            endSaving();

            if (saving)
                camera.ptz.ptzSavePreset ((int) k);
            else
                camera.ptz.ptzLoadPreset ((int) k);

            return;
        }
}

void PTZPanel::focusOfChildComponentChanged (FocusChangeType)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused != &save && ! save.isParentOf (focused))
        endSaving();
}

void PTZPanel::paint (juce::Graphics& g)
{
    const auto centre = padBounds.toFloat().getCentre();

    for (size_t i = 0; i < segments.size(); ++i)
    {
        g.setColour (juce::Colour (camera.ptz.move[i].get() ? pressedSegmentColour : segmentColour));
        g.fillPath (segments[i]);
        g.setColour (juce::Colour (0xffd9d9d9u));
        g.fillPath (arrow, juce::AffineTransform::rotation ((float) i * juce::MathConstants<float>::pi / 4.0f, centre.x, centre.y));
    }
}

void PTZPanel::paintOverChildren (juce::Graphics& g)
{
    if (shownPreset < 0 || shownPreset >= (int) presets.size())
        return;

    g.setColour (juce::Colours::white);
    g.drawRoundedRectangle (presets[(size_t) shownPreset].getBounds().toFloat(), ptzcontrols::presetCorner, 2.0f);
}

void PTZPanel::resized()
{
    namespace P = ptzcontrols;
    using juce::MathConstants;
    auto area = getLocalBounds();
    const auto w = area.getWidth();

    area.removeFromTop (12);
    enablePtz.setBounds (area.removeFromTop (18));
    area.removeFromTop (18);
    cover.setBounds (area);

    // The pad at the top of the covered area, centred in what is left when that is short.
    const auto padY = area.getY() + std::min (0, (area.getHeight() - P::padSize) / 2);
    padBounds = { (w - P::padSize) / 2, padY, P::padSize, P::padSize };
    area.removeFromTop (P::padSize);

    const auto centre = padBounds.toFloat().getCentre();
    const auto pi = MathConstants<float>::pi;
    const auto inner = P::outerRadius * P::innerRatio;

    for (size_t i = 0; i < segments.size(); ++i)
    {
        const auto a = -pi / 10.0f + (float) i * pi / 4.0f;
        auto& s = segments[i];
        s.clear();
        s.startNewSubPath (P::pointAt (centre, P::outerRadius, a));
        s.addCentredArc (centre.x, centre.y, P::outerRadius, P::outerRadius, 0.0f, a - pi / 80.0f, a + pi / 5.0f + pi / 80.0f);
        s.addCentredArc (centre.x, centre.y, inner, inner, 0.0f, a + pi / 5.0f, a);
        s.closeSubPath();
    }

    const auto tipY = (float) padBounds.getY() + 12.34f;
    arrow.clear();
    arrow.addTriangle (centre.x, tipY, centre.x - 4.0f, tipY + 7.0f, centre.x + 4.0f, tipY + 7.0f);

    area.removeFromTop (25);
    auto presetRow = area.removeFromTop (P::presetRowHeight);
    save.setBounds (presetRow.removeFromRight (P::saveWidth));

    for (size_t k = 0; k < presets.size(); ++k)
    {
        const auto column = (int) k % 4;
        const auto x = presetRow.getX() + column * (P::presetWidth + P::presetGap);
        const auto y = k < 4 ? presetRow.getY() : presetRow.getBottom() - P::presetHeight;
        presets[k].setBounds (juce::Rectangle<int> (x, y, P::presetWidth, P::presetHeight).getIntersection (presetRow));
    }

    placeNextRow (area, controlsLabel, 12, 19);
    placeNextRow (area, controlsDivider, 0, 1);
    placeNextRow (area, panTiltSpeed, 12, 41);
    placeNextRow (area, speedDivider, 12, 1);
    area.removeFromTop (12);
    const auto zoomRow = area.removeFromTop (27);
    zoomLabel.setBounds (zoomRow);
    zoomIn.setBounds (zoomRow.withLeft (zoomRow.getRight() - 27));
    zoomOut.setBounds (zoomIn.getBounds().translated (-27 - 4, 0).getIntersection (zoomRow));
    placeNextRow (area, zoomSpeed, 7, 41);
    placeNextRow (area, focusDivider, 12, 1);
    placeNextRow (area, autoFocus, 12, 18);
    placeNextRow (area, focus, 7, 41);
}
