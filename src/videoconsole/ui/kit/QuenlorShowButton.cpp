#include "videoconsole/ui/kit/QuenlorShowButton.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/kit/NameEditor.h"
#include "videoconsole/ui/kit/QuenlorLogo.h"
#include "videoconsole/ui/kit/QuenlorShowWindow.h"
#include "videoconsole/ui/kit/ShowParts.h"

#include <cmath>

QuenlorShowButton::QuenlorShowButton (const VideoConsoleHandle& s, DeviceSelection& selection, Property<bool>& open, Property<juce::String>& busyText,
                                      juce::Font font)
    : juce::Button ({}),
      console (s), current (console.info()),
      windowOpen (open),
      nameFont (font.withPointHeight (20.0f)),
      logo (std::make_unique<QuenlorLogo> (s)),
      nameEditor (std::make_unique<NameEditor> (20.0f, juce::Justification::centredLeft, NameEditor::ownerStarted, font)),
      renameButton ({}, juce::DrawableButton::ImageFitted),
      window (std::make_unique<QuenlorShowWindow> (s, selection, enabledState, busyText)),
      nameFilter (ShowParts::makeShowNameFilter())
{
    logo->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*logo);

    nameEditor->setTextColour (juce::Colour (0xff949494));
    nameEditor->setInputFilter (nameFilter.get());
    nameEditor->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*nameEditor);

    if (auto icon = ShowParts::rename())
        renameButton.setImages (icon.get());

    renameButton.onClick = [this] { nameEditor->editing.set (true); };
    addAndMakeVisible (renameButton);

    // Clicks on the name reach the tile unless the name is being edited.
    ownConnections.emplace_back (nameEditor->editing.changed.connect ([this] (bool e) { nameEditor->setInterceptsMouseClicks (e, e); }));
    ownConnections.emplace_back (enabledState.changed.connect ([this] (bool b) { enabledStateChanged (b); }));
    ownConnections.emplace_back (windowOpen.changed.connect ([this] (bool isOpen) {
        setEnabled (! isOpen);
        setAlpha (isOpen ? 0.7f : 1.0f);
    }));

    windowOpen.set (window->shown.get());
    windowConnection = window->shown.changed.connect ([this] (bool shown) { windowOpen.set (shown); });
    // A name being typed belongs to the console shown before: it goes unsaved.
    deviceConnection = console.moved().connect ([this] { nameEditor->editing.set (false); });

    enabledStateChanged (enabledState.get());
    setSize (165, 55);
    bindToModel();
}

QuenlorShowButton::~QuenlorShowButton()
{
    deviceConnection.disconnect();
    windowConnection.disconnect();
    consoleConnections.clear();
    ownConnections.clear();
    window.reset();
}

void QuenlorShowButton::bindToModel()
{
    // The page's current console, bound once: it announces what differs when it moves.
    auto& model = current;
    ShowParts::linkShowName (model.showName, nameEditor->name, consoleConnections);
    consoleConnections.emplace_back (model.showName.changed.connect ([this] (const juce::String&) { updateWidth(); }));

    for (auto* flag : { &model.record, &model.live, &model.mediaPathState })
        consoleConnections.emplace_back (flag->changed.connect ([this] (bool) { updateEnabledState(); }));

    updateWidth();
    updateEnabledState();
}

void QuenlorShowButton::updateWidth()
{
    const auto& name = current.showName.get();
    const auto textWidth = (int) std::ceil (nameFont.getStringWidthFloat (name));
    setSize (juce::jmax (165, textWidth + 116), 55);
}

void QuenlorShowButton::updateEnabledState()
{
    const auto& model = current;
    enabledState.set (! model.record.get() && ! model.live.get() && model.mediaPathState.get());
}

void QuenlorShowButton::enabledStateChanged (bool enabled)
{
    if (nameEditor->editing.get())
        nameEditor->editing.set (false);

    nameEditor->setAlpha (enabled ? 1.0f : 0.5f);
    renameButton.setEnabled (enabled);
}

void QuenlorShowButton::clicked()
{
    auto& w = *window;

    if (! (w.isOnDesktop() && w.isVisible()))
    {
        w.addToDesktop();
        w.setAlwaysOnTop (true);

        if (auto* top = getTopLevelComponent())
            w.setCentrePosition (top->getScreenBounds().getCentre());

        w.setVisible (true);
    }

    w.toFront (true);
    w.shown.set (true);
}

void QuenlorShowButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (juce::Colour (0xff292929));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void QuenlorShowButton::resized()
{
    const auto side = juce::jmin (getWidth(), getHeight()) - 10;
    logo->setBounds (5, 5, juce::jmax (0, side), juce::jmax (0, getHeight() - 10));
    nameEditor->setBounds (60, (getHeight() - 30) / 2, juce::jmax (0, getWidth() - 98), 30);
    renameButton.setBounds (getWidth() - 12 - 21, (getHeight() - 21) / 2, 21, 21);
}
