// The input-level and direct-monitor controls and their call-outs on their own.

#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include "support/NeedsDisplay.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CallOutBoxes.h"
#include "ui/toolkit/widgets/HpfControl.h"
#include "usbmic/LevelControls.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;

    juce::Image levelSnapshotOf (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f);
    }

    /** The accent blue of the wedge, at full strength. */
    bool isWedgeBlue (juce::Colour c)
    {
        return c.getBlue() > 180 && c.getRed() < 110;
    }

    /** How many pixels of the wedge's row 25 (inside the triangle from x 20 on) are filled. */
    int filledAt (juce::Image image)
    {
        int n = 0;

        for (int x = 20; x < 40; ++x)
            n += isWedgeBlue (image.getPixelAt (x, 25)) ? 1 : 0;

        return n;
    }

    /** Clicks delivered through the window as the mouse would, so modal call-outs see them. */
    struct ControlsOnDesktop
    {
        ControlsOnDesktop()
        {
            holder.setBounds (200, 200, 300, 120);
            holder.addAndMakeVisible (level);
            holder.addAndMakeVisible (monitor);
            level.setBounds (20, 20, 56, 56);
            monitor.setBounds (150, 20, 56, 56);
            holder.addToDesktop (0);
            holder.setVisible (true);
        }

        ~ControlsOnDesktop()
        {
            dismissEnclosingCallOutBox (&level.callout);
            dismissEnclosingCallOutBox (&monitor.callout);
            testsupport::drainMessageLoop();
            holder.removeFromDesktop();
        }

        void clickAt (juce::Component& c)
        {
            auto* peer = holder.getPeer();
            const auto at = holder.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
            const auto none = juce::ModifierKeys();
            const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
            const auto t = juce::Time::currentTimeMillis();
            auto send = [&] (juce::ModifierKeys mods, juce::int64 time) {
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation, time);
            };
            // The call-out box asks where the pointer really is.
            juce::Desktop::setMousePosition (holder.localPointToGlobal (at).roundToInt());
            send (none, t);
            send (left, t + 1);
            send (none, t + 2);
            testsupport::drainMessageLoop();
        }

        juce::Component holder;
        InputLevelControl level { 1 };
        DirectMonitorControl monitor;
    };

    juce::CallOutBox* boxOf (juce::Component& panel) { return panel.findParentComponentOfClass<juce::CallOutBox>(); }
}

TEST (LevelControls, TheWedgeFillsFromTheLeftByTheLevel)
{
    InputLevelControl control (0);
    control.setSize (56, 56);

    struct Case
    {
        juce::uint8 level;
        int filled;
    };

    // The wedge runs from x 15 to 41: level 50 fills its leftmost 13 px (x 15 to 27).
    for (auto c : { Case { 0, 0 }, Case { 50, 8 }, Case { 100, 20 } })
    {
        control.level.set (c.level);
        const auto image = levelSnapshotOf (control);
        EXPECT_EQ (filledAt (image), c.filled) << (int) c.level;

        if (c.level == 50)
        {
            EXPECT_TRUE (isWedgeBlue (image.getPixelAt (27, 25)));
            EXPECT_FALSE (isWedgeBlue (image.getPixelAt (28, 25)));
            testsupport::writePng (image, "input-level-control-50.png");
        }
    }

    // Disabled (input 2 in stereo): the inner square at half alpha over the outline colour.
    const auto enabledFace = levelSnapshotOf (control).getPixelAt (5, 45);
    control.setEnabled (false);
    const auto disabledFace = levelSnapshotOf (control).getPixelAt (5, 45);
    EXPECT_EQ (enabledFace, getColour (14));
    EXPECT_NE (disabledFace, enabledFace);
}

TEST (LevelControls, DirectMonitorWedgeIsHalfStrengthWhileOffAndItsIconFollowsTheSwitch)
{
    DirectMonitorControl control;
    control.setSize (56, 56);
    control.level.set (100);

    const auto off = levelSnapshotOf (control);
    EXPECT_EQ (filledAt (off), 0);
    EXPECT_GT (off.getPixelAt (30, 25).getBlue(), getColour (14).getBlue());
    testsupport::writePng (off, "direct-monitor-off.png");

    control.enabled.set (true);
    const auto on = levelSnapshotOf (control);
    EXPECT_EQ (filledAt (on), 20);

    // The icon band (y 32 to 45) shows the "on" icon now.
    int changed = 0;

    for (int y = 32; y < 46; ++y)
        for (int x = 0; x < 56; ++x)
            changed += on.getPixelAt (x, y) != off.getPixelAt (x, y) ? 1 : 0;

    EXPECT_GT (changed, 20);
    testsupport::writePng (on, "direct-monitor-on.png");
}

TEST (LevelControls, TheInputLevelCalloutFollowsTheLevelAndOnlyTheCommitWritesIt)
{
    InputLevelControl control (2);
    auto& slider = control.callout.getSlider();
    int changes = 0;
    sigslot::scoped_connection c = control.level.changed.connect ([&] (juce::uint8) { ++changes; });

    control.level.set (30);
    EXPECT_EQ (slider.getValue(), 30.0);
    EXPECT_EQ (changes, 1);

    slider.setValue (64.0);
    EXPECT_EQ (control.level.get(), 30);
    control.commitSliderValue();
    EXPECT_EQ (control.level.get(), 64);
    control.commitSliderValue();
    EXPECT_EQ (changes, 2);

    EXPECT_EQ (slider.getMinimum(), 0.0);
    EXPECT_EQ (slider.getMaximum(), 100.0);
    EXPECT_EQ (slider.getInterval(), 1.0);
}

TEST (LevelControls, TheDirectMonitorCalloutSliderWorksOnlyWhileOnAndHoldsStillWhileDragged)
{
    DirectMonitorControl control;
    auto& panel = control.callout;
    panel.setSize (DirectMonitorCallout::width, DirectMonitorCallout::height);
    auto& slider = panel.getSlider();
    EXPECT_EQ (panel.getToggle().getBounds(), juce::Rectangle<int> (0, 0, 40, 40));
    EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (40, 5, 200, 30));

    // Off: the slider is disabled and see-through, and nothing commits it.
    EXPECT_FALSE (slider.isEnabled());
    EXPECT_NEAR (slider.getAlpha(), 0.5f, 0.01f);
    slider.setValue (70.0);
    panel.commitSliderValue();
    EXPECT_EQ (control.level.get(), 0);

    // The button switches it on.
    panel.getToggle().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (control.enabled.get());
    EXPECT_TRUE (panel.getToggle().getToggleState());
    EXPECT_TRUE (slider.isEnabled());
    EXPECT_EQ (slider.getAlpha(), 1.0f);

    // A drag: a level from elsewhere leaves the slider where it is held; the release commits.
    const auto start = slider.getLocalBounds().getCentre();
    const auto end = start.translated (40, 0);
    slider.mouseDown (testsupport::dragEventAt (slider, start, start));
    slider.mouseDrag (testsupport::dragEventAt (slider, start, end));
    EXPECT_TRUE (panel.isDragging());
    const auto held = slider.getValue();
    control.level.set (5);
    EXPECT_EQ (slider.getValue(), held);
    slider.mouseUp (testsupport::dragEventAt (slider, start, end));
    EXPECT_FALSE (panel.isDragging());
    EXPECT_EQ (control.level.get(), (juce::uint8) held);

    // Switched off from elsewhere: the slider follows.
    control.enabled.set (false);
    EXPECT_FALSE (slider.isEnabled());
    EXPECT_FALSE (panel.getToggle().getToggleState());
}

TEST (LevelControls, OpeningOneCallOutClosesTheOtherAndClickingTheOpenOneOnlyClosesIt)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ControlsOnDesktop f;

    f.clickAt (f.level);
    auto* levelBox = boxOf (f.level.callout);
    ASSERT_NE (levelBox, nullptr);
    EXPECT_EQ (f.level.callout.getWidth(), InputLevelCallout::width);

    // Another control: the open box closes and the click opens that control's call-out.
    f.clickAt (f.monitor);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return boxOf (f.level.callout) == nullptr; }));
    auto* monitorBox = boxOf (f.monitor.callout);
    ASSERT_NE (monitorBox, nullptr);
    EXPECT_EQ (f.monitor.callout.getWidth(), DirectMonitorCallout::width);
    testsupport::renderToPng (*monitorBox, "direct-monitor-callout.png", 2.0f);

    // The open one's own control: the box closes and nothing new opens.
    testsupport::runMessageLoopFor (250ms);
    f.clickAt (f.monitor);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return boxOf (f.monitor.callout) == nullptr; }));
    testsupport::runMessageLoopFor (100ms);
    EXPECT_EQ (boxOf (f.monitor.callout), nullptr);
    EXPECT_EQ (boxOf (f.level.callout), nullptr);
}

TEST (LevelControls, AControlGoingWhileItsCallOutIsOpenClosesTheBox)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    auto control = std::make_unique<InputLevelControl> (0);
    control->setBounds (0, 0, 56, 56);
    control->triggerClick();
    testsupport::drainMessageLoop();
    ASSERT_NE (boxOf (control->callout), nullptr);
    juce::Component::SafePointer<juce::CallOutBox> box (boxOf (control->callout));

    control.reset();
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return box == nullptr; }));
}

//==============================================================================
TEST (HpfControl, DrawsItsMarkerInA14PxBandFrom32AndNoneAt42PxOrLess)
{
    struct Case
    {
        int height;
        juce::Rectangle<int> area;
    };

    for (auto c : { Case { 56, { 0, 32, 56, 14 } }, Case { 42, { 0, 32, 56, 0 } }, Case { 30, { 0, 30, 56, 0 } } })
    {
        SCOPED_TRACE (c.height);
        HpfControl control (1);
        control.setColours (getColour (14), getColour (14), getColour (22), getColour (14));
        control.setSize (56, c.height);
        EXPECT_EQ (control.getMarkerArea(), c.area);

        // The marker is the only white on the button.
        const auto image = levelSnapshotOf (control);
        int top = c.height, bottom = -1;

        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < 56; ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.9f)
                {
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                }

        if (c.area.isEmpty())
        {
            EXPECT_EQ (bottom, -1);
        }
        else
        {
            EXPECT_GE (top, 32);
            EXPECT_LT (bottom, 46);
            testsupport::writePng (image, "hpf-control-marker.png");
        }
    }
}

TEST (HpfControl, EveryClickFlipsItsToggle)
{
    HpfControl control (0);
    control.setSize (56, 56);

    for (bool expected : { true, false, true })
    {
        control.triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (control.getToggleState(), expected);
    }

    EXPECT_EQ (createInputMarker (3), nullptr);
    EXPECT_NE (createInputMarker (0), nullptr);
}
