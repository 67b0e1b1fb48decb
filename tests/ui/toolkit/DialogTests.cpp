#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include "resources/VelmaroResources.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
    using R = juce::Rectangle<int>;

    // An owner as the pages have them: the popup is a hidden child covering its area.
    struct Owner : public juce::Component
    {
        explicit Owner (int mode) : popup (mode, &closed)
        {
            addChildComponent (popup);
            setSize (1000, 600);
        }

        void resized() override { popup.setBounds (getLocalBounds()); }

        Property<bool> closed { true };
        VLDialogPopup popup;
        VLDialogComponent& dialog() { return *popup.component; }
    };

    struct Counter
    {
        int calls = 0;
        std::function<void()> callback()
        {
            return [this] { ++calls; };
        }
    };

    std::unique_ptr<juce::Drawable> icon()
    {
        return VelmaroResources::createDrawable ("toolkit/dialog-warning.svg");
    }
}

TEST (Dialog, ModeTwoStacksItsSingleButtonAtTheBottom)
{
    Owner owner (2);
    auto& d = owner.dialog();

    EXPECT_EQ (d.getBounds().withZeroOrigin(), R (0, 0, 337, 180));
    EXPECT_EQ (d.getNumButtons(), 1);
    EXPECT_EQ (d.getFirstButton().getBounds(), R (76, 129, 185, 37));
    EXPECT_EQ (d.getTitleArea(), R (0, 7, 337, 115));
    EXPECT_FALSE (d.getSecondButton().isVisible());

    d.setNumButtons (2);
    EXPECT_EQ (d.getSecondButton().getBounds(), R (76, 129, 185, 37));
    EXPECT_EQ (d.getFirstButton().getBounds(), R (76, 84, 185, 37));
}

TEST (Dialog, ModeZeroLayoutGivesTheUpperButtonWhatIsLeft)
{
    Owner owner (0);
    auto& d = owner.dialog();

    EXPECT_EQ (d.getBounds().withZeroOrigin(), R (0, 0, 337, 284));
    EXPECT_EQ (d.getNumButtons(), 2);
    EXPECT_EQ (d.getIconArea(), R (0, 13, 337, 40));
    EXPECT_EQ (d.getDivider1(), R (0, 67, 337, 2));
    EXPECT_EQ (d.getDivider2(), R (0, 69, 337, 2));
    EXPECT_EQ (d.getTitleArea(), R (0, 71, 337, 118));
    EXPECT_EQ (d.getSecondButton().getBounds(), R (29, 235, 279, 34));
    EXPECT_EQ (d.getFirstButton().getBounds(), R (29, 199, 279, 28));

    d.setNumButtons (1);
    EXPECT_EQ (d.getFirstButton().getBounds(), R (29, 199 + (85 - 34) / 2, 278, 34));
}

TEST (Dialog, MessageAddsItsAreaBelowTheTitle)
{
    Owner owner (0);
    auto& d = owner.dialog();
    d.setTitle ("Are you sure you want to\ndelete this preset?");
    d.setMessage ("(this cannot be undone)");

    const auto titleFont = getFontWithPointHeight (18.0f, false);
    const auto titleHeight = (int) ((float) (d.getTitleLines() + 1) * titleFont.getHeight() + 10.0f);
    EXPECT_EQ (d.getTitleLines(), 1);
    EXPECT_EQ (d.getTitleArea(), R (0, 71, 337, titleHeight));
    EXPECT_EQ (d.getMessageArea(), R (0, 71 + titleHeight, 337, 118 - titleHeight));
    EXPECT_EQ (d.getMessageLines(), 1);

    d.setMessage ({});
    EXPECT_EQ (d.getTitleArea(), R (0, 71, 337, 118));

    Owner small (2);
    auto& s = small.dialog();
    s.setTitle ("Multiple Devices Detected");
    s.setMessage ("Connect one device at a time");
    const auto messageHeight = (int) getFontWithPointHeight (13.0f, false).getHeight();
    EXPECT_EQ (s.getTitleArea(), R (0, 7, 337, (int) titleFont.getHeight()));
    EXPECT_EQ (s.getMessageArea(), R (0, 7 + 115 - messageHeight, 337, messageHeight));
}

TEST (Dialog, TitleLinesCountWholePanelWidths)
{
    Owner owner (2);
    auto& d = owner.dialog();
    d.setTitle ("Multiple Devices Detected");

    const auto width = getFontWithPointHeight (18.0f, false).getStringWidthFloat (d.getTitle());
    const auto exact = (int) std::ceil (width);

    d.setSize (exact, 180);
    EXPECT_EQ (d.getTitleLines(), 1);
    d.setSize (exact - 1, 180);
    EXPECT_EQ (d.getTitleLines(), 2);
    d.setSize (0, 180);
    EXPECT_EQ (d.getTitleLines(), 0);
}

TEST (Dialog, WideModesPlaceButtonsSideBySide)
{
    Owner two (1);
    EXPECT_EQ (two.dialog().getBounds().withZeroOrigin(), R (0, 0, 760, 422));
    EXPECT_EQ (two.dialog().getSecondButton().getBounds(), R (165, 422 - 59 - 69, 209, 69));
    EXPECT_EQ (two.dialog().getFirstButton().getBounds(), R (386, 422 - 59 - 69, 209, 69));
    EXPECT_EQ (two.dialog().getIconArea(), R (0, (173 - 69) / 2, 760, 69));
    EXPECT_EQ (two.dialog().getTitleArea().getX(), 152);

    Owner three (3);
    auto& d = three.dialog();
    EXPECT_EQ (d.getNumButtons(), 3);
    EXPECT_TRUE (d.getThirdButton().isVisible());
    EXPECT_EQ (d.getThirdButton().getBounds(), R (54, 294, 209, 69));
    EXPECT_EQ (d.getSecondButton().getBounds(), R (275, 294, 210, 69));
    EXPECT_EQ (d.getFirstButton().getBounds(), R (497, 294, 209, 69));
    EXPECT_EQ (d.getTitleArea().getHeight(), 3 * (int) getFontWithPointHeight (18.0f, false).getHeight());
}

TEST (Dialog, ButtonCountIsClampedAndHidesSpareButtons)
{
    Owner owner (3);
    auto& d = owner.dialog();

    d.setNumButtons (0);
    EXPECT_EQ (d.getNumButtons(), 1);
    EXPECT_FALSE (d.getSecondButton().isVisible());
    EXPECT_FALSE (d.getThirdButton().isVisible());

    d.setNumButtons (7);
    EXPECT_EQ (d.getNumButtons(), 3);
    EXPECT_TRUE (d.getThirdButton().isVisible());

    d.setNumButtons (2);
    EXPECT_TRUE (d.getSecondButton().isVisible());
    EXPECT_FALSE (d.getThirdButton().isVisible());
}

TEST (Dialog, ShowingAndHidingDriveTheOwnersFlagOnce)
{
    Owner owner (2);
    int changes = 0;
    owner.closed.changed.connect ([&] (bool) { ++changes; });

    EXPECT_FALSE (owner.popup.isVisible());
    owner.popup.visibilityRequest (true);
    EXPECT_TRUE (owner.popup.isVisible());
    EXPECT_FALSE (owner.closed.get());

    owner.popup.visibilityRequest (true);
    EXPECT_EQ (changes, 1);

    owner.popup.visibilityRequest (false);
    owner.popup.visibilityRequest (false);
    EXPECT_FALSE (owner.popup.isVisible());
    EXPECT_TRUE (owner.closed.get());
    EXPECT_EQ (changes, 2);

    // The panel is centred in the owner's area.
    EXPECT_EQ (owner.dialog().getBounds(), R (500 - 168, 300 - 90, 337, 180));
}

TEST (Dialog, EscapeClosesLikeAnyOtherClose)
{
    Owner owner (0);
    Counter first, second;
    owner.dialog().setFirstButtonCallback (first.callback());
    owner.dialog().setSecondButtonCallback (second.callback());

    owner.popup.visibilityRequest (true);
    ASSERT_FALSE (owner.closed.get());

    // Delivered as a peer delivers keys: to the focused component, then up its parents.
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    bool handled = false;

    for (juce::Component* c = &owner.dialog().getFirstButton(); c != nullptr && ! handled; c = c->getParentComponent())
        handled = c->keyPressed (escape);

    EXPECT_TRUE (handled);
    EXPECT_FALSE (owner.popup.isVisible());
    EXPECT_TRUE (owner.closed.get());
    EXPECT_EQ (first.calls + second.calls, 0);
}

TEST (Dialog, EachButtonRunsItsCallbackThenCloses)
{
    Owner owner (3);
    auto& d = owner.dialog();
    Counter first, second, third;
    d.setFirstButtonCallback (first.callback());
    d.setSecondButtonCallback (second.callback());
    d.setThirdButtonCallback (third.callback());

    // The callback sees the dialog still shown; the close follows it.
    bool shownDuringCallback = false;
    d.setSecondButtonCallback ([&] { ++second.calls; shownDuringCallback = owner.popup.isVisible(); });

    for (auto* button : { &d.getFirstButton(), &d.getSecondButton(), &d.getThirdButton() })
    {
        owner.popup.visibilityRequest (true);
        button->triggerClick();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! owner.popup.isVisible(); }));
        EXPECT_TRUE (owner.closed.get());
    }

    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (second.calls, 1);
    EXPECT_EQ (third.calls, 1);
    EXPECT_TRUE (shownDuringCallback);

    // After a reset, a button only closes.
    d.resetCallbacks();
    owner.popup.visibilityRequest (true);
    d.getFirstButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return owner.closed.get(); }));
    EXPECT_EQ (first.calls, 1);

    d.setFirstButtonCallback (nullptr);
    owner.popup.visibilityRequest (true);
    d.getFirstButton().triggerClick();
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return owner.closed.get(); }));
}

TEST (Dialog, CallbackMayAskTheNextQuestion)
{
    Owner owner (0);
    auto& d = owner.dialog();
    int answered = 0;

    d.setFirstButtonCallback ([&] {
        d.resetCallbacks();
        d.setTitle ("Next question");
        d.setFirstButtonCallback ([&] { ++answered; });
    });

    owner.popup.visibilityRequest (true);
    d.getFirstButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return owner.closed.get(); }));
    EXPECT_EQ (d.getTitle(), juce::String ("Next question"));

    owner.popup.visibilityRequest (true);
    d.getFirstButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return owner.closed.get(); }));
    EXPECT_EQ (answered, 1);
}

TEST (Dialog, TextsAndAccessibilityDescription)
{
    Owner owner (0);
    owner.dialog().setTitle ("Title");
    EXPECT_EQ (owner.popup.getDescription(), juce::String ("Title "));
    owner.dialog().setMessage ("Message");
    EXPECT_EQ (owner.popup.getDescription(), juce::String ("Title Message"));

    Owner wide (1);
    wide.dialog().setTitle ("Title");
    wide.dialog().setMessage ("Dropped");
    EXPECT_TRUE (wide.dialog().getMessage().isEmpty());
    EXPECT_EQ (wide.popup.getDescription(), juce::String ("Title "));

    owner.dialog().setButtonTexts ("Delete", "Cancel", "Other");
    EXPECT_EQ (owner.dialog().getFirstButton().getText(), juce::String ("Delete"));
    EXPECT_EQ (owner.dialog().getSecondButton().getDescription(), juce::String ("Cancel"));
    owner.dialog().setThirdButtonText ("Third");
    EXPECT_EQ (owner.dialog().getThirdButton().getText(), juce::String ("Third"));
}

TEST (Dialog, IconIsKeptOrDroppedByMode)
{
    Owner noIcon (2);
    noIcon.dialog().setContentComponent (icon());
    EXPECT_EQ (noIcon.dialog().getContent(), nullptr);

    Owner owner (0);
    auto first = icon();
    ASSERT_NE (first, nullptr);
    juce::Component::SafePointer<juce::Component> firstAlive (first.get());
    owner.dialog().setContentComponent (std::move (first));
    EXPECT_NE (owner.dialog().getContent(), nullptr);

    owner.dialog().setContentComponent (icon());
    EXPECT_EQ (firstAlive.getComponent(), nullptr);
    EXPECT_NE (owner.dialog().getContent(), nullptr);
}

TEST (Dialog, ButtonsAreGradientsOfTheirBaseColourDarkerWhenPressed)
{
    Owner owner (2);
    auto& button = owner.dialog().getFirstButton();
    EXPECT_EQ (button.getBaseColour().getARGB(), getColour (3).getARGB());

    const juce::Colour base (0xff0645bfu);
    owner.dialog().setFirstButtonStyle (base);

    auto paint = [&] (bool down) {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        button.paintButton (g, false, down);
        return image;
    };

    // Pixels sample the gradient at their centres, so allow a step or two per channel.
    auto near = [] (juce::Colour a, juce::Colour b) {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
            && std::abs (a.getBlue() - b.getBlue()) <= 2 && a.getAlpha() == b.getAlpha();
    };

    const auto h = button.getHeight() - 1;
    auto up = paint (false);
    EXPECT_TRUE (near (up.getPixelAt (90, 0), base));
    EXPECT_TRUE (near (up.getPixelAt (90, h), base.darker (0.4f)));
    EXPECT_NEAR (button.getChildComponent (0)->getAlpha(), 1.0f, 0.01f);

    auto down = paint (true);
    EXPECT_TRUE (near (down.getPixelAt (90, 0), base.darker (0.4f)));
    EXPECT_TRUE (near (down.getPixelAt (90, h), base.darker (0.4f).darker (0.4f)));
    EXPECT_NEAR (button.getChildComponent (0)->getAlpha(), 0.7f, 0.01f);

    paint (false);
    EXPECT_NEAR (button.getChildComponent (0)->getAlpha(), 1.0f, 0.01f);
}
