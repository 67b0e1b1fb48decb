// The pop-up host on a plain component: the stack follows the registrations, each is laid
// over its area even when registered after the first layout, a new selection closes only the
// open ones, top first, and the dimmer follows the dimmed flag and the desktop windows.

#include "app/shell/PopUpHost.h"
#include "ui/toolkit/widgets/FillComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    struct PopUpCloseLog
    {
        std::vector<std::string> closed;
    };

    /** A pop-up that says when it is closed, and hides. */
    template <int n>
    struct NumberedPopUp : juce::Component
    {
        explicit NumberedPopUp (PopUpCloseLog* l) : log (l) { setName ("pop-up " + juce::String (n)); }

        void close()
        {
            log->closed.push_back (getName().toStdString());
            setVisible (false);
        }

        PopUpCloseLog* log;
    };

    struct PopUpHostFixture
    {
        PopUpHostFixture() { covered.setSize (1000, 600); }

        template <int n>
        NumberedPopUp<n>& add (PopUpHost::Area area, bool closes = true)
        {
            return host.add (std::make_unique<NumberedPopUp<n>> (&log), area,
                             closes ? std::function<void (NumberedPopUp<n>&)> ([] (NumberedPopUp<n>& p) { p.close(); }) : nullptr);
        }

        void layOut() { host.layOut (covered.getLocalBounds(), { 300, 0, 700, 600 }); }

        PopUpCloseLog log;
        juce::Component covered;
        Property<bool> dimmed { false };
        PopUpHost host { covered, dimmed };
    };
}

TEST (PopUpHost, StacksInTheOrderOfRegistrationAndLaysEachOverItsArea)
{
    PopUpHostFixture f;
    juce::Component page;
    f.covered.addAndMakeVisible (page);

    auto& first = f.add<1> (PopUpHost::Area::window);
    auto& dimmer = f.host.addDimmer();
    f.layOut();
    auto& second = f.add<2> (PopUpHost::Area::pageArea);
    auto& desktop = f.add<3> (PopUpHost::Area::desktop);

    // Above what the owner added before, hidden, and the desktop window not a child at all.
    EXPECT_EQ (f.covered.getIndexOfChildComponent (&page), 0);
    EXPECT_EQ (f.covered.getIndexOfChildComponent (&first), 1);
    EXPECT_EQ (f.covered.getIndexOfChildComponent (&dimmer), 2);
    EXPECT_EQ (f.covered.getIndexOfChildComponent (&second), 3);
    EXPECT_EQ (desktop.getParentComponent(), nullptr);
    EXPECT_FALSE (first.isVisible());
    EXPECT_FALSE (second.isVisible());

    // Registered after the layout, the second is laid out at once; each follows the next.
    EXPECT_EQ (first.getBounds(), f.covered.getLocalBounds());
    EXPECT_EQ (second.getBounds(), juce::Rectangle<int> (300, 0, 700, 600));
    f.host.layOut ({ 0, 0, 500, 400 }, { 311, 0, 189, 400 });
    EXPECT_EQ (dimmer.getBounds(), juce::Rectangle<int> (0, 0, 500, 400));
    EXPECT_EQ (second.getBounds(), juce::Rectangle<int> (311, 0, 189, 400));
    EXPECT_TRUE (desktop.getBounds().isEmpty());

    // Found by type.
    EXPECT_EQ (&f.host.get<NumberedPopUp<1>>(), &first);
    EXPECT_EQ (&f.host.get<NumberedPopUp<3>>(), &desktop);
    EXPECT_EQ (&f.host.get<FillComponent>(), &dimmer);
    EXPECT_EQ (&f.host.getDimmer(), &dimmer);
}

TEST (PopUpHost, ANewSelectionClosesOnlyTheOpenOnesTopFirst)
{
    PopUpHostFixture f;
    auto& bottom = f.add<1> (PopUpHost::Area::window);
    auto& closed = f.add<2> (PopUpHost::Area::window);
    auto& kept = f.add<3> (PopUpHost::Area::pageArea, false);
    auto& top = f.add<4> (PopUpHost::Area::window);

    for (auto* shown : std::initializer_list<juce::Component*> { &bottom, &kept, &top })
        shown->setVisible (true);

    f.host.closeForNewSelection();
    EXPECT_EQ (f.log.closed, (std::vector<std::string> { "pop-up 4", "pop-up 1" }));
    EXPECT_FALSE (closed.isVisible());
    EXPECT_TRUE (kept.isVisible()) << "one without a closer stays";

    f.host.closeForNewSelection();
    EXPECT_EQ (f.log.closed.size(), 2u) << "nothing is closed twice";
}

TEST (PopUpHost, TheDimmerFollowsTheFlagAndTheDesktopWindowsOpenFlags)
{
    PopUpHostFixture f;
    f.dimmed.set (true);
    auto& dimmer = f.host.addDimmer();
    EXPECT_TRUE (dimmer.isVisible()) << "dimmed before it was registered";

    Property<bool> open { false };
    f.host.dimWhileOpen (open);
    f.dimmed.set (false);
    EXPECT_FALSE (dimmer.isVisible());

    open.set (true);
    EXPECT_TRUE (f.dimmed.get());
    EXPECT_TRUE (dimmer.isVisible());
    open.set (false);
    EXPECT_FALSE (f.dimmed.get());
    EXPECT_FALSE (dimmer.isVisible());
}
