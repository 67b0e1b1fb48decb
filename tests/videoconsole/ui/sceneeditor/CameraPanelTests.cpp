// The camera section on the scene builder's copy of an NDI receiver of a simulated console:
// which rows show for each exposure and white-balance state, the height it asks for, what
// its controls write and what reaches the console, and that a closed section follows nothing.

#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/sceneeditor/CameraPanel.h"
#include "videoconsole/ui/sceneeditor/ControlSectionRig.h"

#include <gtest/gtest.h>

namespace cameratests
{
    using controlsections::CameraOnConsole;
    using controlsections::lines;
    using WB = QuenlorTypes::NDIPtzInfo::WBModeType;

    struct CameraSection : CameraOnConsole
    {
        CameraSection()
        {
            heightConnection = panel.preferredHeight.changed.connect ([this] (int h) {
                heights.push_back (h);
                panel.setSize (260, h);
            });
        }

        ~CameraSection() { panel.active = false; }

        CameraPanel panel { camera };
        controlsections::Column column { panel };
        std::vector<int> heights;
        sigslot::scoped_connection heightConnection;
    };
}

TEST (CameraPanel, RowsAndHeightFollowExposureAndWhiteBalance)
{
    using namespace cameratests;

    struct Case
    {
        bool autoExposure;
        int mode;
        int height;
        bool exposureSliders, redBlue, oneShot;
    };

    const Case cases[] = {
        { true, 0, 161, false, false, false },   // AUTO
        { true, 3, 200, false, false, true },    // ONE SHOT
        { true, 1, 161, false, false, false },   // INDOOR
        { false, 4, 401, true, true, false },    // MANUAL
        { false, 2, 305, true, false, false },   // OUTDOOR
    };

    CameraSection f;
    ASSERT_TRUE (f.c.ok);

    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.autoExposure ? "auto " : "manual ") + juce::String (k.mode));
        f.panel.active = false;
        f.camera.ptz.ptzExpAuto = k.autoExposure;
        f.camera.ptz.ptzWBMode = WB (k.mode);
        f.panel.active = true;

        EXPECT_TRUE (f.panel.isVisible());
        EXPECT_EQ (f.panel.preferredHeight.get(), k.height);
        EXPECT_EQ (f.panel.autoExposure.state.get(), k.autoExposure);
        EXPECT_EQ (f.panel.modeBox.getSelectedId(), k.mode + 1);
        EXPECT_EQ (f.panel.modeBox.getText(), juce::StringArray ({ "AUTO", "INDOOR", "OUTDOOR", "ONE SHOT", "MANUAL" })[k.mode]);

        for (auto* s : { &f.panel.iris, &f.panel.gain, &f.panel.shutterSpeed })
            EXPECT_EQ (s->isVisible(), k.exposureSliders);

        EXPECT_EQ (f.panel.red.isVisible(), k.redBlue);
        EXPECT_EQ (f.panel.blue.isVisible(), k.redBlue);
        EXPECT_EQ (f.panel.oneShot.isVisible(), k.oneShot);

        // The rows stack without gaps or overlaps inside the height asked for.
        const auto bottom = k.oneShot ? f.panel.oneShot.getBottom() : (k.redBlue ? f.panel.blue.getBottom() : f.panel.modeBox.getBottom());
        EXPECT_EQ (bottom + 12, k.height);
    }

    // The auto and manual faces, for people to look at.
    f.panel.active = false;
    f.camera.ptz.ptzExpAuto = true;
    f.camera.ptz.ptzWBMode = WB (0);
    f.panel.active = true;
    testsupport::renderOverBackground (f.panel, "camera-auto.png", juce::Colours::black);
    f.camera.ptz.ptzExpAuto = false;
    f.camera.ptz.ptzWBMode = WB (4);
    testsupport::renderOverBackground (f.panel, "camera-manual.png", juce::Colours::black);
}

TEST (CameraPanel, ControlsWriteTheCameraAndReachTheConsole)
{
    using namespace cameratests;
    CameraSection f;
    ASSERT_TRUE (f.c.ok);
    f.panel.active = true;
    f.c.sentSinceLastLook();
    ASSERT_EQ (f.panel.preferredHeight.get(), 200) << "the defaults: auto exposure, ONE SHOT";

    // Auto exposure off in the panel: the record, the console, three sliders more.
    testsupport::click (f.panel.autoExposure, { 200, 9 });
    EXPECT_FALSE (f.c.mirror().ndiSources[1].ptz.ptzExpAuto.get());
    EXPECT_EQ (f.panel.preferredHeight.get(), 200 + 3 * 48);
    EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ CameraOnConsole::address ("ptzExpAuto") + " s:false" }));

    // A slider writes its member.
    f.panel.iris.value = 0.25f;
    EXPECT_FLOAT_EQ (f.c.mirror().ndiSources[1].ptz.ptzExpIris.get(), 0.25f);
    EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ CameraOnConsole::address ("ptzExpIris") + " s:0.25" }));

    // MANUAL shows RED and BLUE in place of ONE SHOT; ONE SHOT the reverse.
    f.panel.modeBox.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ ((int) f.camera.ptz.ptzWBMode.get(), 4);
    EXPECT_TRUE (f.panel.red.isVisible() && f.panel.blue.isVisible());
    EXPECT_FALSE (f.panel.oneShot.isVisible());
    EXPECT_EQ (f.panel.preferredHeight.get(), 401);
    EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ CameraOnConsole::address ("ptzWBMode") + " s:manual" }));

    f.panel.modeBox.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ ((int) f.camera.ptz.ptzWBMode.get(), 3);
    EXPECT_FALSE (f.panel.red.isVisible());
    EXPECT_TRUE (f.panel.oneShot.isVisible());
    f.c.sentSinceLastLook();

    // The console's own change reaches the box and the rows.
    ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg (CameraOnConsole::address ("ptzWBMode"), { juce::String ("outdoor") }) }));
    EXPECT_EQ (f.panel.modeBox.getSelectedId(), 3);
    EXPECT_FALSE (f.panel.oneShot.isVisible());
    EXPECT_TRUE (f.c.sentSinceLastLook().empty()) << "a report is not echoed";

    // Each click on ONE SHOT is one trigger and changes no value.
    f.camera.ptz.ptzWBMode = WB (3);
    f.c.sentSinceLastLook();
    int triggers = 0;
    sigslot::scoped_connection counted = f.camera.ptz.ptzWBOneShot.connect ([&triggers] { ++triggers; });
    const auto heightsBefore = f.heights.size();
    f.panel.oneShot.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (triggers, 1);
    EXPECT_EQ (f.c.sentSinceLastLook(), lines ({ CameraOnConsole::address ("ptzWBOneShot") + " s:" }));
    f.panel.oneShot.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (triggers, 2);
    EXPECT_EQ (f.c.sentSinceLastLook().size(), 1u);
    EXPECT_EQ (f.heights.size(), heightsBefore);
}

TEST (CameraPanel, ClosedSectionFollowsNothingAndReopensOnTheCurrentValues)
{
    using namespace cameratests;
    CameraSection f;
    ASSERT_TRUE (f.c.ok);
    f.panel.active = true;
    f.panel.active = false;
    EXPECT_FALSE (f.panel.isVisible());

    const auto irisShown = f.panel.iris.value.get();
    const auto heightShown = f.panel.preferredHeight.get();
    ASSERT_TRUE (f.c.reportAndRoute (0, { audiopages::msg (CameraOnConsole::address ("ptzExpAuto"), { juce::String ("false") }),
                                          audiopages::msg (CameraOnConsole::address ("ptzExpIris"), { juce::String ("0.8") }),
                                          audiopages::msg (CameraOnConsole::address ("ptzWBMode"), { juce::String ("manual") }) }));
    ASSERT_FLOAT_EQ (f.camera.ptz.ptzExpIris.get(), 0.8f);
    EXPECT_EQ (f.panel.iris.value.get(), irisShown);
    EXPECT_TRUE (f.panel.autoExposure.state.get());
    EXPECT_EQ (f.panel.modeBox.getSelectedId(), 4);
    EXPECT_EQ (f.panel.preferredHeight.get(), heightShown);

    // A control moved while closed writes nothing.
    f.panel.gain.value = 0.1f;
    EXPECT_FLOAT_EQ (f.camera.ptz.ptzExpGain.get(), 0.5f);

    f.panel.active = true;
    EXPECT_FLOAT_EQ (f.panel.iris.value.get(), 0.8f);
    EXPECT_FLOAT_EQ (f.panel.gain.value.get(), 0.5f) << "the record's value, not the one moved while closed";
    EXPECT_FALSE (f.panel.autoExposure.state.get());
    EXPECT_EQ (f.panel.modeBox.getSelectedId(), 5);
    EXPECT_EQ (f.panel.preferredHeight.get(), 401);
    EXPECT_TRUE (f.c.sentSinceLastLook().empty()) << "opening sends nothing";
}
