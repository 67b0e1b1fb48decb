#include "videoconsole/ui/audio/NewStripButton.h"

#include "core/BoundedNumbers.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleMirror.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/widgets/CallOutBoxes.h"
#include "videoconsole/ui/audio/AudioSourceButton.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>
#include <cmath>

namespace NewStripParts
{
    /** A stereo entry and its two mono halves. */
    struct Group
    {
        int stereo, left, right;
    };

    constexpr std::array<Group, 7> groups { { { 2, 0, 1 }, { 9, 7, 8 }, { 12, 10, 11 }, { 15, 13, 14 }, { 18, 16, 17 }, { 23, 25, 26 }, { 24, 27, 28 } } };

    bool isGrouped (int s)
    {
        return std::any_of (groups.begin(), groups.end(), [s] (const Group& g) { return g.stereo == s || g.left == s || g.right == s; });
    }
}

//==============================================================================
NewStripPopover::Item::Item (int sourceIndex) : juce::Button ({}), source (sourceIndex), icon (createAudioSourceIcon (sourceIndex))
{
    if (icon != nullptr)
        icon->replaceColour (juce::Colours::black, juce::Colours::white);

    textConnection = text.changed.connect ([this] (const juce::String&) { repaint(); });
}

NewStripPopover::Item::~Item() = default;

void NewStripPopover::Item::enablementChanged()
{
    const auto disabled = ! isEnabled() || (getParentComponent() != nullptr && ! getParentComponent()->isEnabled());
    setAlpha (disabled ? 0.3f : 1.0f);
}

void NewStripPopover::Item::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = getWidth(), h = getHeight();
    const auto enabled = isEnabled() && (getParentComponent() == nullptr || getParentComponent()->isEnabled());

    if (enabled)
        g.fillAll (juce::Colour (shouldDrawButtonAsHighlighted ? 0xff383838u : 0xff2c2c2cu));

    const auto left = juce::jmin (w, 9), column = juce::jmin (w - 9, 21);

    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<int> (9 + (column - 21) / 2, (h - 21) / 2, 21, 21).toFloat(),
                          source <= 4 ? juce::RectanglePlacement::fillDestination : juce::RectanglePlacement::centred, 1.0f);

    const auto textX = left + column + juce::jmin (juce::jmax (0, w - left - column), 19);
    g.setColour (juce::Colours::white);
    g.setFont (makeVideoFont (14.0f));
    g.drawText (text.get().substring (0, maxShownCharacters), juce::Rectangle<int> (textX, 0, juce::jmax (0, w - textX), h),
                juce::Justification::centredLeft, true);
}

//==============================================================================
NewStripPopover::NewStripPopover (const VideoConsoleHandle& s)
    : console (s),
      current (console.info()),
      lookAndFeel (std::make_unique<VLZephanLookAndFeel>())
{
    setLookAndFeel (lookAndFeel.get());

    for (int i = 0; i < (int) items.size(); ++i)
    {
        items[(size_t) i] = std::make_unique<Item> (i);
        items[(size_t) i]->onClick = [this, i] { itemClicked (i); };
        addAndMakeVisible (*items[(size_t) i]);
    }

    refresh();
}

NewStripPopover::~NewStripPopover()
{
    setLookAndFeel (nullptr);
}

void NewStripPopover::refresh()
{
    auto& q = current;
    const auto on = [&q] (int s) { return q.audioSources[(size_t) s].enabled.get(); };

    for (size_t gi = 0; gi < NewStripParts::groups.size(); ++gi)
    {
        const auto [a, b, c] = NewStripParts::groups[gi];
        const auto A = on (a), B = on (b), C = on (c);

        getItem (a).setEnabled (! A && ! B && ! C);
        getItem (b).setEnabled (! B && ! A);
        getItem (c).setEnabled (! C && ! A);

        // The combo inputs are offered apart unless they are linked; the other pairs as one
        // stereo entry unless a half is in the mixer.
        const auto stereoShown = gi == 0 ? A : (! B && ! C);
        getItem (a).setVisible (stereoShown);
        getItem (b).setVisible (! stereoShown);
        getItem (c).setVisible (! stereoShown);
    }

    const auto font = makeVideoFont (14.0f);
    auto width = 180;

    for (auto& item : items)
    {
        const auto& name = q.audioSources[(size_t) item->source].name.get();
        item->text.set (juce::String::fromUTF8 (name.c_str()));

        if (! NewStripParts::isGrouped (item->source))
        {
            item->setEnabled (! on (item->source));
            item->setVisible (true);
        }

        const auto shown = item->text.get().substring (0, maxShownCharacters);
        width = juce::jmax (width, Bounded::toInt (std::ceil (font.getStringWidthFloat (shown)) + 75.0f, 0, maxWidth));
    }

    const auto board = getVideoSourceIdTable (console.mirror().boardModel.get());
    const auto& ids = board.videoInputIds;
    const auto has = [&ids] (int id) { return std::find (ids.begin(), ids.end(), id) != ids.end(); };

    if (! has (3))
        for (int s : { 16, 17, 18 })
            getItem (s).setVisible (false);

    if (! has (7))
        for (int s : { 24, 27, 28 })
            getItem (s).setVisible (false);

    const auto shown = (int) std::count_if (items.begin(), items.end(), [] (const auto& item) { return item->isVisible(); });
    setSize (width, juce::jmax (0, 42 * shown - 1));
    resized();
}

void NewStripPopover::itemClicked (int source)
{
    // The entry puts the source into the mixer; an entry left over from an older state of the
    // list never takes one out.
    current.audioSources[(size_t) source].enabled.set (true);
    dismissEnclosingCallOutBox (this);
}

void NewStripPopover::resized()
{
    auto y = 0;

    for (auto& item : items)
    {
        if (! item->isVisible())
            continue;

        const auto h = juce::jmax (0, juce::jmin (40, getHeight() - y));
        item->setBounds (0, y, getWidth(), h);
        y += h + juce::jmax (0, juce::jmin (2, getHeight() - y - h));
    }
}

void NewStripPopover::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff383838u));
}

//==============================================================================
NewStripButton::NewStripButton (const VideoConsoleHandle& s)
    : juce::Button ({}),
      plusIcon (VelmaroResources::createDrawable ("videoaudio/plus.svg")),
      popover (s)
{
    if (plusIcon != nullptr)
        plusIcon->replaceColour (juce::Colours::black, juce::Colour (0xff6c6c6cu));

    onClick = [this] { showPopover(); };
}

NewStripButton::~NewStripButton()
{
    dismissEnclosingCallOutBox (&popover);
}

int NewStripButton::maxPopoverHeight (juce::Rectangle<int> target)
{
    // The call-out box keeps a border around its content; a little of the screen stays free.
    constexpr int boxBorders = 2 * 20, freeMargin = 40;
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (target);
    const auto screenHeight = display != nullptr ? display->userArea.getHeight() : 768;
    return juce::jmax (42, screenHeight - boxBorders - freeMargin);
}

void NewStripButton::showPopover()
{
    const auto target = getScreenBounds();
    dismissEnclosingCallOutBox (&popover);
    popover.refresh();

    // The list of 33 sources is taller than many screens: the box keeps to the screen it opens
    // on and the list scrolls inside it.
    std::unique_ptr<juce::Component> container;
    popover.setTopLeftPosition (0, 0);

    if (const auto tallest = maxPopoverHeight (target); popover.getHeight() > tallest)
    {
        auto list = std::make_unique<juce::Viewport>();
        list->setScrollBarsShown (true, false);
        list->setViewedComponent (&popover, false);
        list->setSize (popover.getWidth() + list->getScrollBarThickness(), tallest);
        container = std::move (list);
    }
    else
    {
        container = std::make_unique<juce::Component>();
        container->setSize (popover.getWidth(), popover.getHeight());
        container->addAndMakeVisible (popover);
    }

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (container), target, nullptr);
    box.setLookAndFeel (&popover.getLookAndFeel());
    box.setComponentID (CorvaneStyles::noBgStyle);
    box.setAlwaysOnTop (true);
    box.setArrowSize (0.0f);
    box.setDismissalMouseClicksAreAlwaysConsumed (false);
}

void NewStripButton::enablementChanged()
{
    const auto disabled = ! isEnabled() || (getParentComponent() != nullptr && ! getParentComponent()->isEnabled());
    setAlpha (disabled ? 0.5f : 1.0f);
}

void NewStripButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    g.setColour (juce::Colour (shouldDrawButtonAsHighlighted ? 0xff131313u : 0xff171717u));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);

    if (plusIcon != nullptr)
        plusIcon->drawWithin (g, juce::Rectangle<int> ((getWidth() - 25) / 2, (getHeight() - 25) / 2, 25, 25).toFloat(),
                              juce::RectanglePlacement::centred, 1.0f);
}
