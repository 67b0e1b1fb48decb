#include "console/calling/SIPCallRatingPopup.h"

#include "console/calling/SIPCallButtons.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <utility>

namespace
{
    const juce::Colour unlitStarColour (0xFF7B7B7B);
}

//==============================================================================
SIPCallRatingComp::SIPCallRatingComp (std::function<void()> dismissed)
    : onDismiss (std::move (dismissed)),
      logo (SIPUtils::createRingloLogo()),
      dismissButton (juce::translate ("Dismiss"), 13.0f, false, getColour (64), getColour (112), getColour (112))
{
    for (auto* label : { &title, &subtitle })
    {
        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, getColour (64));
        addAndMakeVisible (*label);
    }

    title.setText (juce::translate ("Call Ended"), juce::dontSendNotification);
    title.setFont (getFontWithPointHeight (21.0f, false));
    subtitle.setText (juce::translate ("Rate your Call Experience"), juce::dontSendNotification);
    subtitle.setFont (getFontWithPointHeight (13.0f, false));

    for (size_t i = 0; i < stars.size(); ++i)
    {
        stars[i] = std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedRectangle);
        stars[i]->setColours (getColour (129), getColour (129), getColour (129), getColour (129));
        stars[i]->setTitle (juce::translate ("Star") + " " + juce::String ((int) i + 1));
        stars[i]->addListener (this);
        addAndMakeVisible (*stars[i]);
    }

    dismissButton.setTitle (juce::translate ("Dismiss"));
    dismissButton.addListener (this);
    addAndMakeVisible (dismissButton);

    ratingConnection = rating.changed.connect ([this] (int r) { showRating (r); });
    resized();
    repaint();
    showRating (0);
}

SIPCallRatingComp::~SIPCallRatingComp()
{
    ratingConnection.disconnect();
    dismissButton.removeListener (this);

    for (auto& star : stars)
        star->removeListener (this);
}

void SIPCallRatingComp::buttonClicked (juce::Button* button)
{
    if (button == &dismissButton)
    {
        if (onDismiss)
            onDismiss();

        return;
    }

    for (size_t i = 0; i < stars.size(); ++i)
        if (button == stars[i].get())
            rating.set ((int) i + 1);
}

void SIPCallRatingComp::showRating (int r)
{
    for (size_t i = 0; i < stars.size(); ++i)
    {
        lit[i] = r >= (int) i + 1;
        auto image = VelmaroResources::createDrawable ("calling/rating-star.svg");

        if (image == nullptr)
            continue;

        if (! lit[i])
            image->replaceColour (juce::Colours::white, unlitStarColour);

        stars[i]->setImages (image.get());
    }
}

void SIPCallRatingComp::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (getColour (129));
    g.fillRoundedRectangle (bounds, 8.0f);

    const auto h = getHeight();
    const auto band = juce::jmin (h, (int) (h * 0.239));
    g.setColour (getColour (112));
    g.fillRoundedRectangle (bounds.withHeight ((float) band), 8.0f);
    const auto square = juce::jmin (band, 8);
    g.fillRect (0, band - square, getWidth(), square);

    if (logo != nullptr)
        logo->drawWithin (g, logoArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void SIPCallRatingComp::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    auto left = h;
    auto take = [&left] (int wanted) {
        const auto got = juce::jlimit (0, juce::jmax (0, left), wanted);
        left -= got;
        return got;
    };

    const auto header = take (100);
    logoArea = { 24, (header - 46) / 2, 119, 46 };

    auto y = header + take (11);
    const auto titleHeight = take (58);
    title.setBounds (0, y, w, titleHeight);
    y += titleHeight + take (16);
    const auto subtitleHeight = take (58);
    subtitle.setBounds (0, y, w, subtitleHeight);
    y += subtitleHeight;

    const auto starRow = take (58);
    const auto bottomMargin = take (31);
    const auto buttonRow = take (58);

    for (int n = 0; n < (int) stars.size(); ++n)
        stars[(size_t) n]->setBounds ((w - 46) / 2 - 128 + 64 * n, y + (starRow - 42) / 2, 46, 42);

    dismissButton.setBounds (w / 2 + 6, h - bottomMargin - buttonRow, juce::jmin (w - w / 2 - 6, 231), buttonRow);
}

//==============================================================================
SIPCallRatingPopup::SIPCallRatingPopup (SyncTree* tree)
    : juce::DialogWindow ("SIPCallRating", getColour (3), false, false, 1.0f)
{
    for (int k = 0; k < 3; ++k)
    {
        slots[(size_t) k] = std::make_unique<SIPSlotProperties> (tree, k);
        lastStatus[(size_t) k] = parseCallStatusJson (slots[(size_t) k]->sipSlotCallState.getValue());
        lastNode[(size_t) k] = slots[(size_t) k]->sipSlotCallState.getNode();
    }

    card = std::make_unique<SIPCallRatingComp> ([this] { advance(); });
    card->setSize (SIPCallRatingComp::cardWidth, SIPCallRatingComp::cardHeight);

    setOpaque (false);
    setDropShadowEnabled (false);
    setDraggable (false);
    setResizable (false, false);
    setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);
    setTitleBarHeight (0);
    setContentNonOwned (card.get(), false);
    setVisible (false);

    visibilityConnection = visibilityRequest.connect ([this] (bool show) { setVisible (show); });
    closeConnection = closeSignal.connect ([this] (bool) { setVisible (false); });

    for (auto& slot : slots)
        slot->sipSlotCallState.addListener (this);
}

SIPCallRatingPopup::~SIPCallRatingPopup()
{
    for (auto& slot : slots)
        slot->sipSlotCallState.removeListener (this);

    visibilityConnection.disconnect();
    closeConnection.disconnect();
    clearContentComponent();
    card.reset();
}

void SIPCallRatingPopup::syncPropertyChanged (SyncPropertyBase<juce::String>* property)
{
    for (int k = 0; k < 3; ++k)
    {
        auto& state = slots[(size_t) k]->sipSlotCallState;

        if (property != &state)
            continue;

        const auto status = parseCallStatusJson (state.getValue());

        // Bound to another node: a whole state re-attached the slot. Its previous status was
        // the previous tree's (another console's call, or one that ended unseen).
        if (std::exchange (lastNode[(size_t) k], state.getNode()) != state.getNode())
        {
            lastStatus[(size_t) k] = status;
            continue;
        }

        if (status != 0)
        {
            if (ratedSlot == k)
                advance();
        }
        else if (lastStatus[(size_t) k] == 2)
        {
            queue.push_back (k);

            if (queue.size() == 1)
            {
                ratedSlot = k;
                visibilityRequest (true);
            }
        }

        lastStatus[(size_t) k] = status;
    }
}

void SIPCallRatingPopup::advance()
{
    if (! queue.empty())
        queue.pop_front();

    if (queue.empty())
    {
        ratedSlot = -1;
        visibilityRequest (false);
        return;
    }

    ratedSlot = queue.front();
    resized();
    repaint();
}

void SIPCallRatingPopup::forgetCalls()
{
    queue.clear();
    ratedSlot = -1;

    if (isVisible())
        visibilityRequest (false);
}

void SIPCallRatingPopup::closeButtonPressed() {}

void SIPCallRatingPopup::paint (juce::Graphics& g)
{
    g.fillAll (getColour (0).withAlpha ((juce::uint8) 0x99));
}

void SIPCallRatingPopup::resized()
{
    if (card != nullptr)
        card->setBounds ((getWidth() - SIPCallRatingComp::cardWidth) / 2, (getHeight() - SIPCallRatingComp::cardHeight) / 2,
                         SIPCallRatingComp::cardWidth, SIPCallRatingComp::cardHeight);
}
