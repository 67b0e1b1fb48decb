#include "videoconsole/ui/sceneeditor/TransitionsPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr juce::uint32 transitionCyan = 0xff1fd6ef;

    // The wipe groups of the menu, in menu order; fixed for the program's life.
    const std::vector<int>& dipIds()
    {
        static const std::vector<int> ids { 2 };
        return ids;
    }

    const std::vector<int>& directionalIds()
    {
        static const std::vector<int> ids { 3, 4, 5, 6, 23, 24, 21, 22 };
        return ids;
    }

    const std::vector<int>& boxIds()
    {
        static const std::vector<int> ids { 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
        return ids;
    }

    const std::vector<int>& barndoorIds()
    {
        static const std::vector<int> ids { 19, 20, 17, 18 };
        return ids;
    }

    std::unique_ptr<juce::Drawable> transitionsDrawable (const char* file, juce::Colour colour)
    {
        auto d = VelmaroResources::createDrawable (juce::String ("sceneeditor/transitions/") + file);

        if (d != nullptr)
            d->replaceColour (juce::Colours::black, colour);

        return d;
    }
}

int transitionMenuItemId (const TransitionChoice& c)
{
    const auto sub = (int) c.subType;

    if ((int) c.type == 2)
        return sub == 1 ? 2 : 1;

    if ((int) c.type == 3 && sub >= 2 && sub <= 12)
        return 2 * sub - 1 + (c.inverted ? 1 : 0);

    return 1;
}

TransitionChoice transitionFromMenuItemId (int id)
{
    if (id == 2)
        return { QuenlorTypes::TransitionType (2), QuenlorTypes::TransitionSubType (1), false };

    if (id >= 3 && id <= 24)
        return { QuenlorTypes::TransitionType (3), QuenlorTypes::TransitionSubType ((id + 1) / 2), id % 2 == 0 };

    return {};
}

std::unique_ptr<juce::Drawable> createTransitionIcon (int id)
{
    if (id < 1 || id > 24)
        return nullptr;

    return VelmaroResources::createDrawable ("sceneeditor/transitions/" + juce::String (id) + ".svg");
}

//==============================================================================
TransitionsPanel::TypeSelector::TypeSelector() : chevron (VelmaroResources::createDrawable ("video/chevron-down.svg"))
{
    if (chevron != nullptr)
        chevron->replaceColour (juce::Colours::black, juce::Colours::white);
}

TransitionsPanel::TypeSelector::~TypeSelector() = default;

void TransitionsPanel::TypeSelector::addTransitionCategory (juce::PopupMenu& parent, const juce::String& title,
                                                            const std::vector<int>& ids, bool withIcons, int current)
{
    juce::PopupMenu sub;
    sub.setLookAndFeel (&getLookAndFeel());

    for (const auto id : ids)
    {
        const auto ticked = id == current;
        std::unique_ptr<juce::Drawable> itemIcon;

        if (withIcons)
        {
            itemIcon = createTransitionIcon (id);

            if (itemIcon != nullptr && ticked)
                itemIcon->replaceColour (juce::Colours::white, juce::Colour (transitionCyan));
        }

        sub.addItem (id, id == 1 ? "FADE" : id == 2 ? "DIP BLACK"
                                                    : "",
                     true, ticked, std::move (itemIcon));
        sub.addSeparator();
    }

    const auto holdsCurrent = std::find (ids.begin(), ids.end(), current) != ids.end();
    parent.addSubMenu (title, sub, sub.getNumItems() > 0, nullptr, holdsCurrent);
}

juce::PopupMenu TransitionsPanel::TypeSelector::buildMenu()
{
    const auto current = transitionMenuItemId ({ type.get(), subType.get(), inverted.get() });

    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    menu.addItem (1, "FADE", true, current == 1);
    menu.addSeparator();
    addTransitionCategory (menu, "DIP", dipIds(), false, current);
    menu.addSeparator();

    juce::PopupMenu wipe;
    wipe.setLookAndFeel (&getLookAndFeel());
    addTransitionCategory (wipe, "DIRECTIONAL", directionalIds(), true, current);
    wipe.addSeparator();
    addTransitionCategory (wipe, "BOX", boxIds(), true, current);
    wipe.addSeparator();
    addTransitionCategory (wipe, "BARNDOOR", barndoorIds(), true, current);
    wipe.addSeparator();
    menu.addSubMenu ("WIPE", wipe, true, nullptr, (int) type.get() == 3);
    menu.addSeparator();
    return menu;
}

void TransitionsPanel::TypeSelector::mouseDown (const juce::MouseEvent&)
{
    auto options = juce::PopupMenu::Options().withTargetComponent (getParentComponent()).withMinimumWidth (getWidth());
    menuOpen = true;

    // The menu can outlive the selector (the window closes with it open): the result reaches
    // the selector only while it exists.
    buildMenu().showMenuAsync (options, [safe = juce::Component::SafePointer<TypeSelector> (this)] (int id) {
        if (auto* s = safe.getComponent())
        {
            s->menuOpen = false;
            s->chooseMenuItem (id);
        }
    });
}

void TransitionsPanel::TypeSelector::chooseMenuItem (int id)
{
    if (id == 0)
        return;

    const auto choice = transitionFromMenuItemId (id);
    type.set (choice.type);
    subType.set (choice.subType);
    inverted.set (choice.inverted);
}

void TransitionsPanel::TypeSelector::paint (juce::Graphics& g)
{
    if (chevron != nullptr)
        chevron->drawWithin (g, juce::Rectangle<int> ((getWidth() - 9) / 2, (getHeight() - 5) / 2, 9, 5).toFloat(),
                             juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
TransitionsPanel::LookAndFeel::LookAndFeel() : arrow (VelmaroResources::createDrawable ("pickers/submenu-arrow.svg"))
{
    if (arrow != nullptr)
        arrow->replaceColour (juce::Colours::black, juce::Colours::white);
}

TransitionsPanel::LookAndFeel::~LookAndFeel() = default;

void TransitionsPanel::LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                       bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                       const juce::String& text, const juce::String&, const juce::Drawable* itemIcon,
                                                       const juce::Colour*)
{
    const auto highlight = findColour (juce::PopupMenu::highlightedBackgroundColourId);

    if (isSeparator)
    {
        g.setColour (highlight);
        g.fillRect (area);
        return;
    }

    if (isHighlighted && isActive)
    {
        g.setColour (highlight);
        g.fillRect (area);
    }

    const auto base = isTicked ? juce::Colour (transitionCyan) : findColour (juce::PopupMenu::textColourId);
    const auto alpha = std::min (255, juce::roundToInt (base.getAlpha() * (isActive ? 1.0f : 0.5f)));
    auto r = area;

    if (itemIcon != nullptr)
    {
        r.removeFromLeft (10);
        itemIcon->drawWithin (g, r.removeFromLeft (20).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }

    r.removeFromLeft (7);
    g.setColour (base.withAlpha ((juce::uint8) alpha));
    g.setFont (getPopupMenuFont());
    g.drawText (text, r, juce::Justification::centredLeft, true);

    if (hasSubMenu && arrow != nullptr)
    {
        auto a = r.withTrimmedRight (8);
        a = a.removeFromRight (7);
        arrow->drawWithin (g, a.withSizeKeepingCentre (7, 10).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}

void TransitionsPanel::LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth,
                                                               int& idealHeight)
{
    idealHeight = isSeparator ? 2 : 28;
    idealWidth = std::max ((int) std::ceil (getPopupMenuFont().getStringWidthFloat (text)) + 30, 35);
}

//==============================================================================
TransitionsPanel::TransitionsPanel (const VideoConsoleHandle& s)
    : console (s),
      current (console.info()),
      stopwatch (transitionsDrawable ("stopwatch.svg", juce::Colour (transitionCyan))),
      minusButton (std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedRectangle)),
      plusButton (std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedRectangle)),
      selector (std::make_unique<TypeSelector>()),
      separator (std::make_unique<FillComponent> (juce::Colour (0xff575757), FillComponent::rectangle, 3.0f))
{
    durationLabel.setFont (makeVideoFont (18.0f));
    durationLabel.setColour (juce::Label::textColourId, juce::Colour (transitionCyan));
    durationLabel.setJustificationType (juce::Justification::centred);

    const std::pair<ColouredDrawableButton*, const char*> buttons[] { { minusButton.get(), "minus.svg" },
                                                                      { plusButton.get(), "plus.svg" } };

    for (auto [b, file] : buttons)
    {
        b->setButtonStyle (juce::DrawableButton::ImageOnButtonBackgroundOriginalSize);
        const auto image = transitionsDrawable (file, juce::Colour (transitionCyan));
        b->setImages (image.get());
        b->setColours (juce::Colour (0xff375266), juce::Colour (0xff375266), juce::Colour(), juce::Colours::black);
        b->autoRepeat = true;
        b->addListener (this);
    }

    setOpaque (true);
    setLookAndFeel (&lookAndFeel);

    if (stopwatch != nullptr)
        addAndMakeVisible (*stopwatch);

    for (auto* c : std::initializer_list<juce::Component*> { &durationLabel, minusButton.get(), plusButton.get(), selector.get(),
                                                             separator.get() })
        addAndMakeVisible (c);

    bindToModel();
}

TransitionsPanel::~TransitionsPanel()
{
    setLookAndFeel (nullptr);

    // A menu left open would draw with this panel's look after it has gone.
    if (selector->isMenuOpen())
        juce::PopupMenu::dismissAllActiveMenus();

    connections.clear();
}

void TransitionsPanel::bindToModel()
{
    // The window's current console, bound once: it announces what differs when it moves.
    auto& model = current;
    connections.emplace_back (model.transitionTime.changed.connect ([this] (int ms) { durationChanged (ms); }));
    connections.emplace_back (model.transition.changed.connect ([this] (auto) { updateIcon(); }));
    connections.emplace_back (model.transitionData.changed.connect ([this] (auto) { updateIcon(); }));
    connections.emplace_back (model.invertWipe.changed.connect ([this] (bool) { updateIcon(); }));

    bindProperties (model.transition, selector->type, &connections);
    bindProperties (model.transitionData, selector->subType, &connections);
    bindProperties (model.invertWipe, selector->inverted, &connections);

    durationChanged (model.transitionTime.get());
    updateIcon();
}

void TransitionsPanel::buttonClicked (juce::Button* b)
{
    auto& time = current.transitionTime;

    if (b == minusButton.get())
        time.set (std::max (0, time.get() - timeStepMs));
    else if (b == plusButton.get())
        time.set (std::min (maximumTimeMs, time.get() + timeStepMs));
}

void TransitionsPanel::durationChanged (int ms)
{
    durationLabel.setText (juce::String::formatted ("%.1f", (float) ms / 1000.0f), juce::dontSendNotification);
    minusButton->setEnabled (ms > 0);
    plusButton->setEnabled (ms < maximumTimeMs);
}

void TransitionsPanel::updateIcon()
{
    const auto& model = current;
    shownIconId = transitionMenuItemId ({ model.transition.get(), model.transitionData.get(), model.invertWipe.get() });
    icon = createTransitionIcon (shownIconId);

    if (icon != nullptr)
        icon->replaceColour (juce::Colours::white, juce::Colour (transitionCyan));

    repaint();
}

void TransitionsPanel::mouseDown (const juce::MouseEvent& e)
{
    if (juce::roundToInt (e.position.x) < selectorReach)
        selector->mouseDown (e.getEventRelativeTo (selector.get()));
}

void TransitionsPanel::mouseUp (const juce::MouseEvent& e)
{
    if (juce::roundToInt (e.position.x) < selectorReach)
        selector->mouseUp (e.getEventRelativeTo (selector.get()));
}

void TransitionsPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);

    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<int> (9, (getHeight() - 35) / 2, 45, 35).toFloat(), juce::RectanglePlacement::centred,
                          1.0f);
}

void TransitionsPanel::resized()
{
    auto area = getLocalBounds();
    const auto centred = [&] (int w, int h) { return area.removeFromLeft (w).withSizeKeepingCentre (w, h); };

    area.removeFromLeft (65);
    selector->setBounds (area.removeFromLeft (9));
    area.removeFromLeft (11);
    separator->setBounds (centred (1, 37));
    area.removeFromLeft (11);
    minusButton->setBounds (centred (27, 23));
    area.removeFromLeft (11);
    plusButton->setBounds (centred (27, 23));
    area.removeFromLeft (11);

    if (stopwatch != nullptr)
        stopwatch->setTransformToFit (centred (12, 14).toFloat(), juce::RectanglePlacement::centred);
    else
        area.removeFromLeft (12);

    durationLabel.setBounds (area);
}
