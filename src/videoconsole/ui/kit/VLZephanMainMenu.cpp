#include "videoconsole/ui/kit/VLZephanMainMenu.h"

#include "VelmaroVersion.h"
#include "engine/session/SlotIdentity.h"
#include "engine/session/VideoConsoleMirror.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/DisplayText.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>

namespace VideoMainMenuParts
{
    std::unique_ptr<juce::Drawable> whiteDrawable (const char* name)
    {
        auto drawable = VelmaroResources::createDrawable (name);

        if (drawable != nullptr)
            drawable->replaceColour (juce::Colours::black, juce::Colours::white);

        return drawable;
    }
}

VLZephanMainMenu::AboutPopOver::AboutPopOver (const VideoConsoleHandle* c)
    : console (c != nullptr ? std::optional<VideoConsoleHandle> (*c) : std::nullopt),
      lookAndFeel (std::make_unique<VLZephanLookAndFeel>()),
      infoIcon (VelmaroResources::createDrawable ("video/info.svg"))
{
    setLookAndFeel (lookAndFeel.get());

    closeButton.setComponentID (CorvaneStyles::outlinedStyle);
    closeButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff0055u));
    closeButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffff0055u));
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff383838u));
    closeButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff383838u));
    closeButton.onClick = [this] {
        if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
            box->exitModalState (0);
    };
    addAndMakeVisible (closeButton);
    setSize (402, 345);
}

VLZephanMainMenu::AboutPopOver::~AboutPopOver()
{
    // The box that shows it owns only its container: it goes, and the pop-over leaves it.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    setLookAndFeel (nullptr);
}

void VLZephanMainMenu::AboutPopOver::refresh()
{
    // A menu built without a console (a look-and-feel on its own) has no lines to show.
    if (! console.has_value())
        return;

    auto& record = console->identity();
    const auto font = makeVideoFont (16.0f);
    // A little narrower than the pop-over: the text layout measures glyphs a shade wider
    // than the font's string width, and a line that only just fits would wrap.
    const auto width = (float) getWidth() - 8.0f;
    const juce::Colour white (0xffffffffu), grey (0xff6c6c6cu);

    text.clear();
    text.setJustification (juce::Justification::centredTop);

    const auto line = [&] (const juce::String& words, juce::Colour colour, bool last) {
        text.append (words, font, colour);

        if (! last)
            text.append ("\n");
    };

    line ("ABOUT", white, false);
    line ("SERIAL", grey, false);
    line (DisplayText::fitToWidth (record.serialNumber, font, width), white, false);
    line ("DEVICE FIRMWARE", grey, false);
    line (DisplayText::fitToWidth (console->mirror().firmwareVersionText.get(), font, width), white, false);
    line ("SOFTWARE VERSION", grey, false);
    line (velmaroVersion, white, true);
    repaint();
}

void VLZephanMainMenu::AboutPopOver::paint (juce::Graphics& g)
{
    auto area = getLocalBounds();
    auto iconRow = area.removeFromTop (20);
    iconRow = area.removeFromTop (36);
    const juce::Rectangle<int> iconBox ((getWidth() - 36) / 2, iconRow.getY() + (iconRow.getHeight() - 36) / 2, 36, 36);

    if (infoIcon != nullptr)
        infoIcon->drawWithin (g, iconBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    area.removeFromTop (11);
    text.draw (g, area.toFloat());
}

void VLZephanMainMenu::AboutPopOver::resized()
{
    const auto width = std::min (203, getWidth()), height = std::min (34, getHeight());
    closeButton.setBounds ((getWidth() - width) / 2, std::max (0, getHeight() - 20 - height), width, height);
}

//==============================================================================
VLZephanMainMenu::VLZephanMainMenu (const VideoConsoleHandle* console)
    : logo (VideoMainMenuParts::whiteDrawable ("video/logo.svg")),
      chevron (VideoMainMenuParts::whiteDrawable ("video/chevron-down.svg")),
      aboutPopOver (std::make_unique<AboutPopOver> (console))
{
}

VLZephanMainMenu::~VLZephanMainMenu()
{
    aboutPopOver.reset();
    chevron.reset();
    logo.reset();
}

void VLZephanMainMenu::paint (juce::Graphics& g)
{
    const auto width = getWidth(), height = getHeight();
    const juce::Rectangle<int> logoBox (13, 7, std::clamp (width - 13, 0, 27), std::clamp (height - 7, 0, 27));

    if (logo != nullptr)
        logo->drawWithin (g, logoBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    const auto left = std::max (0, width - 13 - 27);
    const auto gap = std::min (4, left);
    const auto remaining = std::max (0, left - gap);
    const juce::Rectangle<int> chevronBox (13 + 27 + gap + (std::min (11, remaining) - 11) / 2, 7 + (height - 7 - 7) / 2, 11, 7);

    if (chevron != nullptr)
        chevron->drawWithin (g, chevronBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

juce::PopupMenu VLZephanMainMenu::createMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    menu.addItem (1, "ABOUT", true, false, VelmaroResources::createDrawable ("video/info.svg"));
    return menu;
}

void VLZephanMainMenu::mouseDown (const juce::MouseEvent&)
{
    createMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (233),
                                [safe = juce::Component::SafePointer<VLZephanMainMenu> (this)] (int result) {
                                    if (result == 1 && safe != nullptr)
                                        safe->showAbout();
                                });
}

juce::Point<int> VLZephanMainMenu::aboutTarget (juce::Rectangle<int> window, int popOverHeight) noexcept
{
    return { window.getX() + (window.getWidth() - 1) / 2, window.getY() + (window.getHeight() - 1) / 2 - popOverHeight / 2 };
}

void VLZephanMainMenu::showAbout()
{
    auto* window = findParentComponentOfClass<juce::DocumentWindow>();

    if (window == nullptr)
        return;

    const auto target = aboutTarget (window->getScreenBounds(), aboutPopOver->getHeight());
    aboutPopOver->refresh();

    // The box owns and deletes the container; the pop-over stays the menu's.
    auto container = std::make_unique<juce::Component>();
    container->setLookAndFeel (&aboutPopOver->getVideoLookAndFeel());
    container->setSize (aboutPopOver->getWidth(), aboutPopOver->getHeight());
    aboutPopOver->setTopLeftPosition (0, 0);
    aboutPopOver->setVisible (true);
    container->addAndMakeVisible (*aboutPopOver);

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (container), { target.x, target.y, 1, 1 }, nullptr);
    box.setLookAndFeel (&aboutPopOver->getVideoLookAndFeel());
    box.setArrowSize (0.0f);
}
