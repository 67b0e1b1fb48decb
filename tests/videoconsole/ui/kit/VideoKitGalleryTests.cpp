// One picture of the video kit: the look-and-feel's controls and every widget, rendered for a
// person to look at against the sizes and colours the pages are drawn with.

#include "resources/VelmaroResources.h"
#include "support/GalleryCanvas.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/NameEditor.h"
#include "videoconsole/ui/kit/ParameterSlider.h"
#include "videoconsole/ui/kit/ProgressSpinner.h"
#include "videoconsole/ui/kit/TextToggle.h"
#include "videoconsole/ui/kit/VLZProgressOverlay.h"
#include "videoconsole/ui/kit/VLZTextEditor.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeelWithTitlebar.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/kit/WindowButtons.h"

#include <gtest/gtest.h>

namespace videogallery
{
    /** A dark row of components under the video look-and-feel, drawn onto the canvas. */
    struct Row : public juce::Component
    {
        explicit Row (juce::LookAndFeel& lf, int height = 60)
        {
            setLookAndFeel (&lf);
            setSize (900, height);
        }

        ~Row() override
        {
            deleteAllChildren();
            setLookAndFeel (nullptr);
        }

        template <typename C>
        C& add (C* c, juce::Rectangle<int> bounds)
        {
            addAndMakeVisible (c);
            c->setBounds (bounds);
            return *c;
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1a1a1au)); }
    };
}

TEST (VideoKitGallery, ShowsTheLookAndFeelAndEveryWidget)
{
    VLZephanLookAndFeel lookAndFeel;
    testsupport::GalleryCanvas canvas (900, 1400);
    using videogallery::Row;

    {
        canvas.heading ("Text buttons: normal, pressed-looking dark, outlined hollow, outlined face, connected, symbols");
        Row row (lookAndFeel);
        const auto button = [&] (const juce::String& text, int x, int width = 130) -> juce::TextButton& {
            auto& b = row.add (new juce::TextButton (text), { x, 10, width, 40 });
            b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff383838u));
            return b;
        };
        button ("NORMAL", 10);
        auto& outlined = button ("CANCEL", 150);
        outlined.setComponentID (CorvaneStyles::outlinedStyle);
        outlined.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        outlined.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffff0055u));
        auto& face = button ("CONTINUE", 290);
        face.setComponentID (CorvaneStyles::outlinedStyle);
        face.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff343437u));
        face.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff1fef81u));
        face.getProperties().set (CorvaneStyles::cornerSizeKey, 6);
        button ("LEFT", 430, 80).setConnectedEdges (juce::Button::ConnectedOnRight);
        button ("RIGHT", 510, 80).setConnectedEdges (juce::Button::ConnectedOnLeft);
        auto& sized = button ("16 PT", 610, 100);
        sized.getProperties().set (CorvaneStyles::fontSizeKey, 16.0);
        auto& symbols = button (juce::String (juce::CharPointer_UTF8 ("\xe2\x96\xb6 \xe2\x96\xa0")), 730, 120);
        symbols.getProperties().set (CorvaneStyles::symbolsKey, true);
        canvas.place (row, 0, row.getHeight());
    }
    {
        canvas.heading ("Toggle buttons, combo boxes (normal, disabled, outlined), sliders, scroll bar");
        Row row (lookAndFeel, 110);
        auto& on = row.add (new juce::ToggleButton ("TICKED"), { 10, 10, 140, 30 });
        on.setToggleState (true, juce::dontSendNotification);
        row.add (new juce::ToggleButton ("OFF"), { 10, 50, 140, 30 }).setEnabled (true);
        for (int i = 0; i < 3; ++i)
        {
            auto& box = row.add (new juce::ComboBox(), { 170 + i * 150, 10, 140, 30 });
            box.addItem (i == 2 ? "OUTLINED" : "HDMI 1", 1);
            box.setSelectedId (1, juce::dontSendNotification);
            box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff383838u));
            box.setEnabled (i != 1);
            if (i == 2)
                box.setComponentID (CorvaneStyles::outlinedStyle);
        }
        auto& horizontal = row.add (new juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox), { 170, 60, 300, 30 });
        horizontal.setValue (6.0);
        horizontal.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff2c2c2cu));
        horizontal.setColour (juce::Slider::trackColourId, juce::Colour (0xff1fef81u));
        horizontal.setColour (juce::Slider::thumbColourId, juce::Colours::white);
        row.add (new juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox), { 640, 5, 30, 100 }).setValue (3.0);
        auto& bar = row.add (new juce::ScrollBar (true), { 700, 5, 12, 100 });
        bar.setRangeLimits (0.0, 10.0);
        bar.setCurrentRange (2.0, 4.0);
        canvas.place (row, 0, row.getHeight());
    }
    {
        canvas.heading ("Popup menu items: normal, highlighted, inactive, separator, with icon; a tooltip");
        juce::Image menu (juce::Image::ARGB, 900, 170, true);
        {
            juce::Graphics g (menu);
            g.fillAll (juce::Colour (0xff1a1a1au));
            lookAndFeel.drawPopupMenuBackground (g, 260, 170);
            const auto icon = VelmaroResources::createDrawable ("video/info.svg");
            lookAndFeel.drawPopupMenuItem (g, { 0, 0, 260, 36 }, false, true, false, false, false, "SCENE 1", {}, nullptr, nullptr);
            lookAndFeel.drawPopupMenuItem (g, { 0, 36, 260, 36 }, false, true, true, false, false, "SCENE 2", {}, nullptr, nullptr);
            lookAndFeel.drawPopupMenuItem (g, { 0, 72, 260, 36 }, false, false, false, false, false, "INACTIVE", {}, nullptr, nullptr);
            lookAndFeel.drawPopupMenuItem (g, { 0, 110, 50, 2 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
            lookAndFeel.drawPopupMenuItem (g, { 0, 120, 260, 36 }, false, true, false, false, false, "ABOUT", {}, icon.get(), nullptr);

            VLZephanLookAndFeelWithTitlebar titleBar (nullptr);
            g.setOrigin (300, 20);
            g.reduceClipRegion (0, 0, 180, 20);
            titleBar.drawTooltip (g, "OPEN THE AUDIO MIXER", 180, 20);
        }
        canvas.g.drawImageAt (menu, 0, canvas.y);
        canvas.y += menu.getHeight();
    }
    {
        canvas.heading ("TextToggle (header closed, open; switch off, on), window buttons, spinner");
        Row row (lookAndFeel, 50);
        auto& closed = row.add (new TextToggle (TextToggle::disclosureHeader), { 10, 10, 200, 30 });
        closed.text.set ("TRANSITIONS");
        auto& open = row.add (new TextToggle (TextToggle::disclosureHeader), { 220, 10, 200, 30 });
        open.text.set ("KEYING");
        open.state.set (true);
        auto& off = row.add (new TextToggle (TextToggle::labelledSwitch), { 440, 10, 130, 30 });
        off.text.set ("LOOP");
        auto& on = row.add (new TextToggle (TextToggle::labelledSwitch), { 580, 10, 130, 30 });
        on.text.set ("AUTO");
        on.state.set (true);
        row.add (new VLZCloseButton(), { 730, 17, 16, 16 });
        row.add (new VLZMinimiseButton(), { 760, 17, 16, 16 });
        auto& spinner = row.add (new ProgressSpinner (juce::Colour (0xff0645bfu), juce::Colour (0xff333333u), 0.15f), { 800, 5, 40, 40 });
        spinner.running.set (true);
        testsupport::runMessageLoopFor (std::chrono::milliseconds (700));
        canvas.place (row, 0, row.getHeight());
    }
    {
        canvas.heading ("NameEditor (shown, editing), VLZTextEditor (with and without its button), ParameterSlider");
        Row row (lookAndFeel, 60);
        auto& name = row.add (new NameEditor (16.0f, juce::Justification::centredLeft, NameEditor::clickToEdit, makeVideoFont (16.0f)), { 10, 15, 160, 30 });
        name.name.set ("SCENE 4");
        name.setTextColour (juce::Colours::white);
        auto& editing = row.add (new NameEditor (16.0f, juce::Justification::centredLeft, NameEditor::ownerStarted, makeVideoFont (16.0f)), { 180, 15, 160, 30 });
        editing.setTextColour (juce::Colour (0xff1fef81u));
        editing.name.set ("CAMERA 2");
        editing.editing.set (true);
        auto& field = row.add (new VLZTextEditor ("IP", juce::String ("192.168.1.20"), std::nullopt, 0, 30), { 350, 15, 200, 30 });
        field.getEditor().setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff2c2c2cu));
        auto& withButton = row.add (new VLZTextEditor ("PORT", std::nullopt, std::nullopt, 0, 40), { 560, 15, 180, 30 });
        withButton.getButton().setButtonText ("SET");
        withButton.getButton().setVisible (true);
        withButton.text.set ("9000");
        withButton.resized();
        auto& slider = row.add (new ParameterSlider ("OPACITY", 0.0f, 1.0f, 100, false), { 750, 10, 140, 42 });
        slider.value.set (0.5f);
        canvas.place (row, 0, row.getHeight());
    }
    {
        canvas.heading ("VLZProgressOverlay: progress, plain message, notice with CLOSE");
        Row row (lookAndFeel, 200);
        const char* texts[] = { "LOADING SHOW...", "NO MEDIA ON THE CONSOLE", "IMPORT FINISHED" };
        for (int i = 0; i < 3; ++i)
        {
            auto& overlay = row.add (new VLZProgressOverlay(), { 10 + i * 295, 0, 285, 200 });
            overlay.message.set (texts[i]);
            overlay.progress.set (0.4f);
            overlay.messageOnly.set (i == 1);
            overlay.finished.set (i == 2);
            overlay.shown.set (true);
        }
        testsupport::runMessageLoopFor (std::chrono::milliseconds (200));   // the bars read their value on a timer
        canvas.place (row, 0, row.getHeight());
    }

    EXPECT_TRUE (testsupport::writePng (canvas.getUsedImage(), "video-kit-gallery.png").existsAsFile());
}
