// The borders section on scene 2 of a remote control linked to the simulated video console,
// bound as the scene builder binds its scene edit: what each control sends.

#include "devices/videoconsole/osc/VideoConsoleLink.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/sceneeditor/BordersPanel.h"
#include "videoconsole/ui/sceneeditor/SceneEdit.h"

namespace borderstests
{
    struct BoundBorders
    {
        explicit BoundBorders (QuenlorTypes::SceneInfo& consoleScene)
        {
            consoleScene.bindTo (edit.scene, &bindings);
            edit.sceneIndex = 1;
            panel.setSize (300, 149);
            active = true;
        }

        SceneEdit edit;
        Property<bool> active { false };
        BordersPanel panel { edit, active };
        std::vector<sigslot::scoped_connection> bindings;
    };

    void typeInto (juce::Label& label, const juce::String& text)
    {
        label.showEditor();

        if (auto* editor = label.getCurrentTextEditor())
        {
            editor->selectAll();
            editor->insertTextAtCaret (text);
        }

        label.hideEditor (false);
        testsupport::drainMessageLoop();
    }

    using BordersOverOsc = VideoConsoleLink;

    TEST_F (BordersOverOsc, EachControlSendsTheScenesBorderValue)
    {
        auto& scene = remote->model.scenes[1];
        BoundBorders b (scene);
        auto& panel = b.panel;
        EXPECT_TRUE (quiet()) << "binding sends nothing";

        // Borders off: colour and thickness are disabled, corners are not.
        EXPECT_FALSE (panel.applyToggle.state.get());
        EXPECT_FALSE (panel.colourButton.isEnabled());
        EXPECT_FALSE (panel.thicknessSpinner.isEnabled());
        EXPECT_NEAR (panel.colourButton.getAlpha(), 0.5f, 0.01f);
        EXPECT_TRUE (panel.cornersSpinner.isEnabled());

        testsupport::click (panel.applyToggle);
        EXPECT_EQ (nextSent(), "/show/scene/2/border_enable s:true");
        EXPECT_TRUE (panel.colourButton.isEnabled());
        EXPECT_TRUE (panel.thicknessSpinner.isEnabled());

        // The 19th swatch is the dark grey, and shows itself chosen.
        ASSERT_TRUE (console.report ("/show/scene/2/border_colour", { str ("ffff0000") }));
        routed();
        ASSERT_EQ (scene.borderColour.get().getARGB(), 0xffff0000u);
        panel.colourPicker.swatches[18]->triggerClick();
        testsupport::drainMessageLoop();
        EXPECT_EQ (nextSent(), "/show/scene/2/border_colour s:ff2c2c2c");
        EXPECT_TRUE (panel.colourPicker.swatches[18]->selected.get());
        EXPECT_FALSE (panel.colourPicker.swatches[19]->selected.get());
        testsupport::renderToPng (panel.colourPicker, "borders-colour-picker.png");

        // Thickness stays within 1 to 100 and holds borderAdjusting while it is dragged.
        panel.thicknessSpinner.setValue (0);
        EXPECT_EQ (nextSent(), "/show/scene/2/border_size s:1");
        panel.thicknessSpinner.setValue (150);
        EXPECT_EQ (nextSent(), "/show/scene/2/border_size s:100");

        auto& caption = panel.thicknessSpinner.getCaptionLabel();
        const auto now = juce::Time::getCurrentTime();
        panel.thicknessSpinner.mouseDown (testsupport::mouseEventAt (caption, caption, { 5, 5 }, now, now));
        EXPECT_TRUE (b.edit.scene.borderAdjusting.get());
        panel.thicknessSpinner.mouseUp (testsupport::mouseEventAt (caption, caption, { 5, 5 }, now, now));
        EXPECT_FALSE (b.edit.scene.borderAdjusting.get());

        // Corners are typed as percentages.
        typeInto (panel.cornersSpinner.getValueLabel(), "40");
        EXPECT_EQ (nextSent(), "/show/scene/2/cornerRadius s:0.4");
        EXPECT_EQ (panel.cornersSpinner.getValueLabel().getText(), "40");
        typeInto (panel.cornersSpinner.getValueLabel(), "150");
        EXPECT_EQ (nextSent(), "/show/scene/2/cornerRadius s:1");
        EXPECT_EQ (panel.cornersSpinner.getValueLabel().getText(), "100");
        EXPECT_TRUE (quiet());

        // The corners row shows for template layouts only.
        EXPECT_FALSE (panel.cornersSpinner.isVisible());
        panel.cornersVisible = true;
        EXPECT_TRUE (panel.cornersSpinner.isVisible());
        panel.resized();
        testsupport::renderToPng (panel, "borders-panel.png");
    }
}
