// Renders every drawing variant of the toolkit into one image for people to look at:
// build/test-images/toolkit-gallery.png.

#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneLookAndFeel.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"

#include "resources/VelmaroResources.h"
#include "support/GalleryCanvas.h"
#include "support/Snapshot.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int firstGalleryWidth = 1640;

    // Paints menu items, a title bar and call-out backgrounds straight from the look-and-feel,
    // as JUCE's own windows would.
    struct MenuPreview : public juce::Component
    {
        explicit MenuPreview (CorvaneLookAndFeel& l) : lnf (l)
        {
            icon = VelmaroResources::createDrawable ("toolkit/dialog-warning.svg");

            if (icon != nullptr)
                icon->replaceColour (juce::Colours::black, juce::Colours::orange);

            setSize (760, 250);
        }

        void paint (juce::Graphics& g) override
        {
            auto menu = juce::Rectangle<int> (0, 0, 260, 250);
            {
                juce::Graphics::ScopedSaveState s (g);
                g.reduceClipRegion (menu);
                lnf.drawPopupMenuBackground (g, menu.getWidth(), menu.getHeight());
            }

            struct Item
            {
                const char* text;
                bool separator, active, highlighted, ticked, subMenu;
                const char* shortcut;
                bool withIcon;
            };

            const Item items[] {
                { "Plain item", false, true, false, false, false, "", false },
                { "Highlighted item", false, true, true, false, false, "", false },
                { "Ticked item", false, true, false, true, false, "", false },
                { "Disabled item", false, false, false, false, false, "", false },
                { "", true, true, false, false, false, "", false },
                { "With sub-menu", false, true, false, false, true, "", false },
                { "With shortcut", false, true, false, false, false, "Ctrl+S", false },
                { "With icon, ticked", false, true, false, true, false, "", true },
            };

            int y = 4;

            for (const auto& item : items)
            {
                const auto h = item.separator ? 9 : 29;
                lnf.drawPopupMenuItem (g, { 0, y, 260, h }, item.separator, item.active, item.highlighted, item.ticked,
                                       item.subMenu, item.text, item.shortcut, item.withIcon ? icon.get() : nullptr, nullptr);
                y += h;
            }

            // A document window's title bar.
            juce::DocumentWindow window ("Title", juce::Colours::black, 0, false);
            {
                juce::Graphics::ScopedSaveState s (g);
                g.setOrigin (290, 0);
                g.reduceClipRegion (0, 0, 200, 30);
                lnf.drawDocumentWindowTitleBar (window, g, 200, 30, 0, 200, nullptr, true);
            }

            // Call-out box backgrounds: the normal one and the colour filter's (nothing drawn).
            juce::Path arrowBox;
            arrowBox.addRoundedRectangle (40.0f, 40.0f, 150.0f, 100.0f, 6.0f);
            arrowBox.addTriangle (100.0f, 40.0f, 115.0f, 22.0f, 130.0f, 40.0f);

            for (auto filtered : { false, true })
            {
                juce::Component content;
                content.setSize (10, 10);
                juce::CallOutBox box (content, { 0, 0, 10, 10 }, nullptr);
                box.setComponentID (filtered ? CorvaneStyles::colourFilter : "");
                box.setSize (230, 180);
                juce::Image cache;

                juce::Graphics::ScopedSaveState s (g);
                g.setOrigin (filtered ? 520 : 290, 50);
                g.setColour (juce::Colour (0xff707070));
                g.drawRect (0, 0, 230, 180);
                lnf.drawCallOutBoxBackground (box, g, arrowBox, cache);
                g.setColour (juce::Colours::white);
                g.setFont (getFont (13.0f, false));
                g.drawText (filtered ? "ColourFilter call-out" : "call-out", 40, 80, 150, 20, juce::Justification::centred);
            }
        }

        CorvaneLookAndFeel& lnf;
        std::unique_ptr<juce::Drawable> icon;
    };

    struct WidgetPanel : public juce::Component
    {
        WidgetPanel()
        {
            auto addButton = [this] (const char* text, const juce::String& id, std::function<void (juce::TextButton&)> extra = {}) {
                auto& b = *buttons.add (std::make_unique<juce::TextButton> (text));
                b.setComponentID (id);

                if (extra)
                    extra (b);

                addAndMakeVisible (b);
            };

            addButton ("Default", "");
            addButton ("Outlined", CorvaneStyles::outlinedStyle);
            addButton ("Diagnostics", CorvaneStyles::diagnosticsStyle);
            addButton ("Fixed 17", CorvaneStyles::fixed17PointHeightStyle);
            addButton ("Regular", CorvaneStyles::regularFontStyle);
            addButton ("Corner 10", "", [] (auto& b) { b.getProperties().set (CorvaneStyles::cornerSizeKey, 10); });
            addButton ("Font 14", "", [] (auto& b) { b.getProperties().set (CorvaneStyles::fontSizeKey, 14); });
            addButton ("Disabled", "", [] (auto& b) { b.setEnabled (false); });
            addButton ("Pressed", "", [this] (auto& b) { pressedButtons.push_back (&b); });
            addButton ("On", "", [] (auto& b) {
                b.setClickingTogglesState (true);
                b.setToggleState (true, juce::dontSendNotification);
                b.setColour (juce::TextButton::buttonOnColourId, getColour (43));
            });

            for (auto on : { true, false })
            {
                auto& t = *toggles.add (std::make_unique<juce::ToggleButton>());
                t.setComponentID (CorvaneStyles::iosStyle);
                t.setToggleState (on, juce::dontSendNotification);
                addAndMakeVisible (t);
            }

            for (auto on : { true, false })
            {
                auto& t = *toggles.add (std::make_unique<juce::ToggleButton> (on ? "Ticked" : "Not ticked"));
                t.setToggleState (on, juce::dontSendNotification);
                addAndMakeVisible (t);
            }

            auto addLabel = [this] (const char* text, juce::Colour background, bool enabled) {
                auto& l = *labels.add (std::make_unique<juce::Label> (juce::String(), text));
                l.setColour (juce::Label::backgroundColourId, background);
                l.setEnabled (enabled);
                addAndMakeVisible (l);
            };

            addLabel ("Label", juce::Colours::transparentBlack, true);
            addLabel ("Label on colour", getColour (28), true);
            addLabel ("Disabled label", juce::Colours::transparentBlack, false);

            for (const auto& id : { juce::String(), CorvaneStyles::quenlorStyle })
            {
                auto& e = *editors.add (std::make_unique<juce::TextEditor>());
                e.setComponentID (id);
                e.setText (id.isEmpty() ? "Text editor" : "QuenlorStyle editor");
                e.setColour (juce::TextEditor::backgroundColourId, getColour (28));
                e.setColour (juce::TextEditor::outlineColourId, getColour (22));
                addAndMakeVisible (e);
            }

            for (auto style : { juce::Slider::LinearHorizontal, juce::Slider::LinearBar, juce::Slider::LinearVertical,
                                juce::Slider::LinearHorizontal })
            {
                auto& s = *sliders.add (std::make_unique<juce::Slider> (style, juce::Slider::NoTextBox));
                s.setRange (0.0, 1.0);
                s.setValue (0.6);
                s.setColour (juce::Slider::backgroundColourId, getColour (31));
                s.setColour (juce::Slider::trackColourId, getColour (43));
                s.setColour (juce::Slider::thumbColourId, juce::Colours::white);
                addAndMakeVisible (s);
            }

            sliders.getLast()->setEnabled (false);

            for (auto vertical : { true, false })
            {
                auto& s = *scrollbars.add (std::make_unique<juce::ScrollBar> (vertical));
                s.setRangeLimits (0.0, 100.0);
                s.setCurrentRange (30.0, 25.0);
                s.setColour (juce::ScrollBar::backgroundColourId, getColour (32));
                s.setColour (juce::ScrollBar::thumbColourId, getColour (37));
                addAndMakeVisible (s);
            }

            struct ComboSpec
            {
                juce::String id;
                bool enabled;
                int fontSize;
            };

            for (const auto& spec : { ComboSpec { "", true, 0 }, ComboSpec { CorvaneStyles::velmaroStyle, true, 0 },
                                      ComboSpec { CorvaneStyles::quenlorStyle, true, 0 }, ComboSpec { "", false, 0 },
                                      ComboSpec { CorvaneStyles::velmaroStyle, true, 18 } })
            {
                auto& c = *combos.add (std::make_unique<juce::ComboBox>());
                c.setComponentID (spec.id);
                c.addItemList ({ "Channel 1", "Channel 2", "Channel 3" }, 1);
                c.setSelectedId (1, juce::dontSendNotification);
                c.setEnabled (spec.enabled);
                c.setColour (juce::ComboBox::buttonColourId, getColour (31));

                if (spec.fontSize != 0)
                    c.getProperties().set (CorvaneStyles::fontSizeKey, spec.fontSize);

                addAndMakeVisible (c);
            }

            // Becoming visible resets a button's state, so the pressed look is set last.
            for (auto* b : pressedButtons)
                b->setState (juce::Button::buttonDown);

            setSize (firstGalleryWidth, 330);
        }

        void resized() override
        {
            int x = 10;

            for (auto* b : buttons)
            {
                b->setBounds (x, 10, 150, 40);
                x += 160;
            }

            toggles[0]->setBounds (10, 70, 40, 20);
            toggles[1]->setBounds (60, 70, 40, 20);
            toggles[2]->setBounds (120, 65, 130, 30);
            toggles[3]->setBounds (260, 65, 130, 30);

            x = 400;

            for (auto* l : labels)
            {
                l->setBounds (x, 65, 150, 30);
                x += 160;
            }

            editors[0]->setBounds (890, 65, 200, 30);
            editors[1]->setBounds (1100, 65, 200, 30);

            sliders[0]->setBounds (10, 120, 300, 50);
            sliders[1]->setBounds (320, 120, 300, 50);
            sliders[2]->setBounds (640, 110, 50, 200);
            sliders[3]->setBounds (710, 120, 300, 50);

            scrollbars[0]->setBounds (1030, 110, 14, 200);
            scrollbars[1]->setBounds (1060, 120, 300, 14);

            x = 10;
            int y = 200;

            for (auto* c : combos)
            {
                c->setBounds (x, y, 140, c->getComponentID() == CorvaneStyles::velmaroStyle && c->getProperties().contains (CorvaneStyles::fontSizeKey) ? 50 : 30);
                x += 150;

                if (x > 500)
                {
                    x = 10;
                    y += 60;
                }
            }
        }

        void paint (juce::Graphics& g) override { g.fillAll (getColour (30)); }

        juce::OwnedArray<juce::TextButton> buttons;
        juce::OwnedArray<juce::ToggleButton> toggles;
        juce::OwnedArray<juce::Label> labels;
        juce::OwnedArray<juce::TextEditor> editors;
        juce::OwnedArray<juce::Slider> sliders;
        juce::OwnedArray<juce::ScrollBar> scrollbars;
        juce::OwnedArray<juce::ComboBox> combos;
        std::vector<juce::Button*> pressedButtons;
    };

    std::unique_ptr<juce::Drawable> warningIcon()
    {
        auto icon = VelmaroResources::createDrawable ("toolkit/dialog-warning.svg");
        icon->replaceColour (juce::Colours::black, getColour (101));
        return icon;
    }

    // A page area with a dialog shown over it.
    struct DialogOwner : public juce::Component
    {
        DialogOwner (int mode, int buttons) : popup (mode, &closed)
        {
            auto& d = *popup.component;

            switch (mode)
            {
                case 0:
                {
                    auto bin = VelmaroResources::createDrawable ("toolkit/dialog-delete.svg");
                    bin->replaceColour (juce::Colours::black, getColour (116).brighter (0.6f));
                    d.setContentComponent (std::move (bin));
                    d.setTitle ("Are you sure you want to\ndelete this preset?");
                    d.setMessage ("(this cannot be undone)");
                    d.setButtonTexts ("Delete", "Cancel", {});
                    d.setButtonStyles (getColour (116), getColour (2), {});
                    break;
                }
                case 1:
                    d.setContentComponent (warningIcon());
                    d.setTitle ("A newer firmware is available for this device. Update it now?");
                    d.setButtonTexts ("Update", "Later", {});
                    d.setButtonStyles (getColour (115), getColour (112), {});
                    break;
                case 2:
                    d.setTitle ("Multiple Devices Detected");
                    d.setButtonTexts ("OK", "Cancel", {});
                    d.setButtonStyles (getColour (115), getColour (112), {});

                    if (buttons == 2)
                        d.setMessage ("Connect one console at a time to set it up.");

                    break;
                default:
                    d.setContentComponent (warningIcon());
                    d.setTitle ("Disabling Advanced will reset all parameters. Save a preset to recall them at a later time?");
                    d.setButtonTexts ("Clear", "Save Preset", "Cancel");
                    d.setButtonStyles (getColour (118), getColour (112), getColour (112));
                    break;
            }

            d.setNumButtons (buttons);
            addChildComponent (popup);
            setSize (mode == 1 || mode == 3 ? 800 : 400, mode == 1 || mode == 3 ? 460 : 320);
            popup.visibilityRequest (true);
        }

        void resized() override { popup.setBounds (getLocalBounds()); }

        void paint (juce::Graphics& g) override
        {
            // Something to dim: a page with a few strips.
            g.fillAll (getColour (60));
            for (int x = 10; x < getWidth(); x += 60)
            {
                g.setColour (getChannelColour ((x / 60) % 12));
                g.fillRoundedRectangle ((float) x, 20.0f, 40.0f, (float) getHeight() - 40.0f, 6.0f);
            }
        }

        Property<bool> closed { true };
        VLDialogPopup popup;
    };

    std::unique_ptr<juce::Drawable> powerIcon (bool on)
    {
        const char* svg = on
                            ? "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24'><circle cx='12' cy='12' r='9' fill='#000000'/></svg>"
                            : "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24'><circle cx='12' cy='12' r='8' fill='none' stroke='#000000' stroke-width='2.5'/></svg>";
        return juce::Drawable::createFromImageData (svg, strlen (svg));
    }

    struct ButtonPanel : public juce::Component
    {
        ButtonPanel()
        {
            for (int shape = 0; shape < 3; ++shape)
            {
                for (int state = 0; state < 5; ++state)
                {
                    auto& b = *buttons.add (std::make_unique<ColouredDrawableButton> (shape));
                    b.setColours (juce::Colour (0xff3b3b3bu), juce::Colour (shape == 1 ? 0xff68cd57u : 0xffc30000u),
                                  juce::Colour (0xff555555u), juce::Colour (0xff171717u));
                    setButtonImagesWithColours (b, powerIcon (false), powerIcon (true), juce::Colour (0xffa5a5a5u),
                                                juce::Colours::white, juce::Colour (0xff666666u));
                    b.edgeIndentFactor.set (0.2f);
                    b.setToggleState (state == 1 || state == 4, juce::dontSendNotification);
                    b.setEnabled (state < 3);
                    addAndMakeVisible (b);

                    if (state == 2)
                        pressedButtons.push_back (&b);
                }
            }

            // Enabling and showing reset a button's state, so the pressed look is set last.
            for (auto* b : pressedButtons)
                b->setState (juce::Button::buttonDown);

            setSize (firstGalleryWidth, 250);
        }

        void resized() override
        {
            for (int i = 0; i < buttons.size(); ++i)
                buttons[i]->setBounds (150 + (i % 5) * 120, 30 + (i / 5) * 70, i / 5 == 2 ? 50 : 90, 50);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff171717u));
            g.setColour (juce::Colours::white);
            g.setFont (getFont (14.0f, false));

            const char* states[] { "off", "on", "pressed", "disabled", "disabled on" };
            const char* shapes[] { "rounded", "rectangle", "ellipse" };

            for (int i = 0; i < 5; ++i)
                g.drawText (states[i], 150 + i * 120, 8, 100, 18, juce::Justification::left);

            for (int i = 0; i < 3; ++i)
                g.drawText (shapes[i], 10, 30 + i * 70, 130, 50, juce::Justification::centredLeft);
        }

        juce::OwnedArray<ColouredDrawableButton> buttons;
        std::vector<juce::Button*> pressedButtons;
    };

    /** Whether two components draw the same pixels. */
    bool drawSame (juce::Component& a, juce::Component& b)
    {
        const auto x = a.createComponentSnapshot (a.getLocalBounds());
        const auto y = b.createComponentSnapshot (b.getLocalBounds());

        if (x.getBounds() != y.getBounds())
            return false;

        for (int py = 0; py < x.getHeight(); ++py)
            for (int px = 0; px < x.getWidth(); ++px)
                if (x.getPixelAt (px, py) != y.getPixelAt (px, py))
                    return false;

        return true;
    }
}

TEST (ToolkitGallery, RendersEveryVariantToPng)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    CorvaneLookAndFeel lnf;
    juce::LookAndFeel::setDefaultLookAndFeel (&lnf);
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("language: English\n"
                                                                            "\"DELETE\" = \"Delete\"\n"
                                                                            "\"LANGUAGE_RESTART_NOW\" = \"Now\"\n",
                                                                            false));
    testsupport::GalleryCanvas canvas (firstGalleryWidth, 2400);
    canvas.g.fillAll (juce::Colour (0xff101010u));

    {
        canvas.heading ("Look-and-feel: text buttons, switches, tick boxes, labels, editors, sliders, scroll bars, combo boxes");
        WidgetPanel widgets;

        for (auto* b : widgets.pressedButtons)
            EXPECT_EQ (b->getState(), juce::Button::buttonDown) << b->getButtonText();

        canvas.place (widgets, 0, widgets.getHeight());

        canvas.heading ("Popup menu, title bar and call-out boxes");
        MenuPreview menu (lnf);
        canvas.place (menu, 10, menu.getHeight() + 10);

        canvas.heading ("Alert windows: one, two and three buttons");
        const struct
        {
            const char* title;
            const char* message;
            const char* b1;
            const char* b2;
            const char* b3;
            int n;
        } alerts[] {
            { "Error", "Missing fonts, please reinstall Velmaro App", "OK", "", "", 1 },
            { "Delete recording", "The recording will be removed from the device.", "Cancel", "Delete", "", 2 },
            { "Restart", "The language changes after a restart.", "Continue", "Now", "Cancel", 3 },
        };

        int x = 10;
        int tallest = 0;

        for (const auto& a : alerts)
        {
            std::unique_ptr<juce::AlertWindow> alert (lnf.createAlertWindow (a.title, a.message, a.b1, a.b2, a.b3,
                                                                             juce::MessageBoxIconType::NoIcon, a.n, nullptr));
            alert->setLookAndFeel (&lnf);
            canvas.place (*alert, x);
            tallest = juce::jmax (tallest, alert->getHeight());
            x += alert->getWidth() + 10;
        }

        canvas.y += tallest + 10;
    }

    {
        canvas.heading ("Dialogs: mode 0, mode 2 (one and two buttons), mode 1, mode 3");
        DialogOwner mode0 (0, 2), mode2 (2, 1), mode2two (2, 2);
        canvas.place (mode0, 0);
        canvas.place (mode2, 410);
        canvas.place (mode2two, 820, mode0.getHeight() + 10);

        DialogOwner mode1 (1, 2), mode3 (3, 3);
        canvas.place (mode1, 0);
        canvas.place (mode3, 810, mode1.getHeight() + 10);

        EXPECT_FALSE (mode3.closed.get());
    }

    {
        canvas.heading ("Coloured drawable buttons");
        ButtonPanel panel;

        // Each shape's "pressed" sample differs from its "off" one only by being held down.
        for (int shape = 0; shape < 3; ++shape)
            EXPECT_FALSE (drawSame (*panel.buttons[shape * 5], *panel.buttons[shape * 5 + 2])) << "shape " << shape;

        canvas.place (panel, 0, panel.getHeight());
    }

    const auto file = testsupport::writePng (canvas.getUsedImage(), "toolkit-gallery.png");
    EXPECT_TRUE (file.existsAsFile());

    juce::LocalisedStrings::setCurrentMappings (nullptr);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
