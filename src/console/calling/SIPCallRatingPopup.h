#pragma once

#include "core/Property_Base.h"
#include "engine/groups/CallingGroups.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <deque>
#include <functional>
#include <memory>

class SyncTree;

/** The card that asks for a rating of a call that has just ended: the calling logo, "Call
    Ended", five stars and "Dismiss". The rating is held and shown by the stars only; it is
    neither sent nor stored. Message thread. */
class SIPCallRatingComp : public juce::Component,
                          private juce::Button::Listener
{
public:
    static constexpr int cardWidth = 780;
    static constexpr int cardHeight = 421;

    /** `dismissed` runs when the user presses "Dismiss". */
    explicit SIPCallRatingComp (std::function<void()> dismissed);
    ~SIPCallRatingComp() override;

    /** 0 none, 1 to 5 stars. */
    Property<int> rating { 0 };

    ColouredDrawableButton& getStar (int index) { return *stars[(size_t) index]; }
    BasicVLButton& getDismissButton() noexcept { return dismissButton; }
    juce::Label& getTitleLabel() noexcept { return title; }
    juce::Label& getSubtitleLabel() noexcept { return subtitle; }
    juce::Rectangle<int> getLogoArea() const noexcept { return logoArea; }

    /** Whether star `index` (0 to 4) is drawn lit. */
    bool isStarLit (int index) const noexcept { return lit[(size_t) index]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void showRating (int stars);

    std::function<void()> onDismiss;
    std::unique_ptr<juce::Drawable> logo;
    juce::Rectangle<int> logoArea;
    juce::Label title, subtitle;
    std::array<std::unique_ptr<ColouredDrawableButton>, 5> stars;
    std::array<bool, 5> lit {};
    BasicVLButton dismissButton;
    sigslot::scoped_connection ratingConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPCallRatingComp)
};

/** The overlay over the main window's page area that shows the rating card after a connected
    call ends. It watches the console's three call slots and queues, oldest first, each slot
    whose active call ended; the oldest is the one being rated. A call that ends while still
    connecting or already expiring is not queued. "Dismiss", or the rated slot starting a new
    call, moves on to the next queued slot, and the window hides once none is left. A slot
    bound afresh (a whole state arrived: the next console, or the same one again) is only
    read, never queued: its state says nothing about a call ending.

    `visibilityRequest` is the window's own request: true shows it, false hides it; the owner
    listens too. `closeSignal` hides it whatever the value. Message thread. */
class SIPCallRatingPopup : public juce::DialogWindow,
                           private SyncPropertyBase<juce::String>::Listener
{
public:
    explicit SIPCallRatingPopup (SyncTree* tree);
    ~SIPCallRatingPopup() override;

    /** true: the window shows itself; false: it hides. */
    sigslot::signal_st<bool> visibilityRequest;
    /** Hides the window (the value is not read). */
    sigslot::signal_st<bool> closeSignal;

    /** The slots waiting to be rated, oldest first. */
    const std::deque<int>& getQueue() const noexcept { return queue; }
    /** The slot being rated; -1 none. */
    int getRatedSlot() const noexcept { return ratedSlot; }
    SIPCallRatingComp& getCard() noexcept { return *card; }

    /** Moves on to the next queued slot; hides the window when none is left. */
    void advance();

    /** The selection left the console: its ended calls are no one's to rate any more. The
        queue empties and the window hides. */
    void forgetCalls();

    void closeButtonPressed() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;

    std::array<std::unique_ptr<SIPSlotProperties>, 3> slots;
    std::array<int, 3> lastStatus {};
    /** Each slot's node when its status was last read. */
    std::array<juce::ValueTree, 3> lastNode;
    std::deque<int> queue;
    int ratedSlot = -1;
    std::unique_ptr<SIPCallRatingComp> card;
    sigslot::scoped_connection visibilityConnection, closeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPCallRatingPopup)
};
