#include "ui/toolkit/lookandfeel/EffectKnobLookAndFeels.h"
#include "ui/toolkit/lookandfeel/FaderLookAndFeels.h"
#include "ui/toolkit/lookandfeel/VLT2LookAndFeel.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include "support/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
    constexpr float galleryStartAngle = -2.3561945f, galleryEndAngle = 2.3561945f;

    /** One row of the gallery: a title and its sliders, laid out left to right. */
    struct Row
    {
        juce::String title;
        std::vector<std::unique_ptr<juce::Slider>> sliders;
        std::vector<std::unique_ptr<juce::ComboBox>> boxes;
        int height = 0;
    };

    class Gallery : public juce::Component
    {
    public:
        Gallery()
        {
            auto rotaryRow = [this] (const juce::String& title, juce::LookAndFeel& laf, int size) {
                Row row { title, {}, {}, size + 8 };

                for (const double value : { 0.0, 0.5, 1.0 })
                {
                    auto s = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
                    s->setRange (0.0, 1.0);
                    s->setRotaryParameters (galleryStartAngle, galleryEndAngle, true);
                    s->setValue (value, juce::dontSendNotification);
                    s->setLookAndFeel (&laf);
                    s->setSize (size, size);
                    row.sliders.push_back (std::move (s));
                }

                rows.push_back (std::move (row));
            };

            rotaryRow ("MegaPhone", megaphone, 131);
            rotaryRow ("PitchShift", pitchShift, 81);
            rotaryRow ("Robot large", robotLarge, 140);
            rotaryRow ("Robot small", robotSmall, 70);
            rotaryRow ("Echo", echo, 150);
            rotaryRow ("Reverb 0", reverb0, 63);
            rotaryRow ("Reverb 1", reverb1, 98);
            rotaryRow ("Reverb 2", reverb2, 130);
            rotaryRow ("MasterProcessor", master, 72);
            rotaryRow ("AS (depth)", as, 110);

            auto linearRow = [this] (const juce::String& title, juce::LookAndFeel& laf, juce::Slider::SliderStyle style,
                                     std::vector<double> values, int w, int h, double maximum = 1.0) {
                Row row { title, {}, {}, h + 8 };

                for (const auto value : values)
                {
                    auto s = std::make_unique<juce::Slider> (style, juce::Slider::NoTextBox);
                    s->setRange (0.0, maximum, maximum > 1.0 ? 1.0 : 0.0);
                    s->setLookAndFeel (&laf);
                    s->setColour (juce::Slider::thumbColourId, juce::Colour (0xffe8e8e8));
                    s->setColour (juce::Slider::trackColourId, juce::Colour (0xff00a3ff));

                    if (style == juce::Slider::TwoValueHorizontal || style == juce::Slider::TwoValueVertical)
                    {
                        s->setMinAndMaxValues (value * 0.5, value, juce::dontSendNotification);
                    }
                    else if (style == juce::Slider::ThreeValueHorizontal || style == juce::Slider::ThreeValueVertical)
                    {
                        s->setMinAndMaxValues (0.1, 0.9, juce::dontSendNotification);
                        s->setValue (value, juce::dontSendNotification);
                    }
                    else
                    {
                        s->setValue (value, juce::dontSendNotification);
                    }

                    s->setSize (w, h);
                    row.sliders.push_back (std::move (s));
                }

                rows.push_back (std::move (row));
            };

            linearRow ("Plektra fader", plektra, juce::Slider::LinearVertical, { 0.0, 0.7, 1.0 }, 40, 160);

            markerPosition.value = 0.6f;
            fillEnabled.value = true;
            linearRow ("Mix strip, fill on", mixStrip, juce::Slider::LinearVertical, { 0.2, 0.9 }, 40, 160);
            linearRow ("Mix strip, fill off", mixStripNoFill, juce::Slider::LinearVertical, { 0.2, 0.9 }, 40, 160);

            colours12.setSelectedIndex (-1);
            colours13.setSelectedIndex (2);
            coloursTheme.useAllThemeColours();
            // The pickers' range: one step per colour.
            linearRow ("Colours, none chosen", colours12, juce::Slider::LinearHorizontal, { 0.0, 5.0 }, 240, 30, 11.0);
            linearRow ("Colours, accent 2", colours13, juce::Slider::LinearHorizontal, { 0.0, 12.0 }, 240, 30, 12.0);
            linearRow ("Colours, theme", coloursTheme, juce::Slider::LinearHorizontal, { 3.0 }, 240, 30, 15.0);

            linearRow ("Brightness", brightness, juce::Slider::LinearHorizontal, { 0.0, 0.6 }, 240, 30);
            linearRow ("Brightness, two values", brightness, juce::Slider::TwoValueHorizontal, { 0.8 }, 240, 30);

            linearRow ("VLT2 horizontal", vlt2, juce::Slider::LinearHorizontal, { 0.3, 0.8 }, 220, 30);
            linearRow ("VLT2 two / three value", vlt2, juce::Slider::TwoValueHorizontal, { 0.8 }, 220, 30);
            rows.back().sliders.push_back ([this] {
                auto s = std::make_unique<juce::Slider> (juce::Slider::ThreeValueHorizontal, juce::Slider::NoTextBox);
                s->setLookAndFeel (&vlt2);
                s->setRange (0.0, 1.0);
                s->setMinAndMaxValues (0.1, 0.9, juce::dontSendNotification);
                s->setValue (0.5, juce::dontSendNotification);
                s->setColour (juce::Slider::thumbColourId, juce::Colour (0xffe8e8e8));
                s->setSize (220, 30);
                return s;
            }());
            linearRow ("VLT2 vertical and bar", vlt2, juce::Slider::LinearVertical, { 0.4 }, 40, 120);
            rows.back().sliders.push_back ([this] {
                auto s = std::make_unique<juce::Slider> (juce::Slider::LinearBar, juce::Slider::NoTextBox);
                s->setLookAndFeel (&vlt2);
                s->setRange (0.0, 1.0);
                s->setValue (0.65, juce::dontSendNotification);
                s->setColour (juce::Slider::trackColourId, juce::Colour (0xff00a3ff));
                s->setSize (200, 24);
                return s;
            }());

            {
                Row row { "VLT2 combo box", {}, {}, 44 };
                auto box = std::make_unique<juce::ComboBox>();
                box->setLookAndFeel (&vlt2);
                box->addItemList ({ "Show 1", "Show 2" }, 1);
                box->setSelectedId (1, juce::dontSendNotification);
                box->setSize (200, 36);
                row.boxes.push_back (std::move (box));
                rows.push_back (std::move (row));
            }

            int y = 0;

            for (auto& row : rows)
            {
                int x = labelWidth;

                for (auto& s : row.sliders)
                {
                    s->setTopLeftPosition (x, y + 4);
                    addAndMakeVisible (*s);
                    x += s->getWidth() + 16;
                }

                for (auto& b : row.boxes)
                {
                    b->setTopLeftPosition (x, y + 4);
                    addAndMakeVisible (*b);
                    x += b->getWidth() + 16;
                }

                titles.push_back ({ row.title, y, row.height });
                y += row.height;
            }

            setSize (labelWidth + 3 * 166, y);
        }

        ~Gallery() override
        {
            for (auto& row : rows)
            {
                for (auto& s : row.sliders)
                    s->setLookAndFeel (nullptr);

                for (auto& b : row.boxes)
                    b->setLookAndFeel (nullptr);
            }
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff262626));
            g.setColour (juce::Colours::white.withAlpha (0.8f));
            g.setFont (14.0f);

            for (const auto& t : titles)
            {
                g.drawText (t.text, 8, t.y, labelWidth - 12, t.height, juce::Justification::centredLeft);
                g.setColour (juce::Colours::white.withAlpha (0.08f));
                g.drawHorizontalLine (t.y, 0.0f, (float) getWidth());
                g.setColour (juce::Colours::white.withAlpha (0.8f));
            }
        }

        static constexpr int labelWidth = 170;

        MegaPhoneLookAndFeel megaphone;
        PitchShiftLookAndFeel pitchShift;
        RobotLookAndFeel robotLarge { true }, robotSmall { false };
        EchoLookAndFeel echo;
        ReverbLookAndFeel reverb0 { 0 }, reverb1 { 1 }, reverb2 { 2 };
        MasterProcessorLookAndFeel master;
        ASLookAndFeel as;
        PlektraLookAndFeel plektra;
        Property<float> markerPosition { 0.6f };
        Property<bool> fillEnabled { true }, noFill { false };
        MixStripLookAndFeel mixStrip { markerPosition, fillEnabled }, mixStripNoFill { markerPosition, noFill };
        ColorsSliderLookAndFeel colours12, colours13, coloursTheme;
        BrightnessConfigLookAndFeel brightness;
        VLT2LookAndFeel vlt2;

        struct Title
        {
            juce::String text;
            int y, height;
        };
        std::vector<Title> titles;
        std::vector<Row> rows;
    };

    /** A popup menu's look, drawn straight through the look-and-feel. */
    class MenuSample : public juce::Component
    {
    public:
        MenuSample() { setSize (260, 6 * itemHeight); }

        void paint (juce::Graphics& g) override
        {
            laf.drawPopupMenuBackground (g, getWidth(), getHeight());

            struct Item
            {
                const char* text;
                bool separator, active, highlighted, ticked, subMenu;
                const char* shortcut;
            };
            const Item items[] = {
                { "Record", false, true, false, true, false, "" },
                { "Highlighted", false, true, true, false, false, "Ctrl+H" },
                { "", true, true, false, false, false, "" },
                { "Disabled and highlighted", false, false, true, false, false, "" },
                { "More", false, true, false, false, true, "" },
                { "Disabled", false, false, false, false, false, "" },
            };

            int y = 0;
            for (const auto& item : items)
            {
                const auto h = item.separator ? 8 : itemHeight;
                laf.drawPopupMenuItem (g, { 0, y, getWidth(), h }, item.separator, item.active, item.highlighted,
                                       item.ticked, item.subMenu, item.text, item.shortcut, nullptr, nullptr);
                y += h;
            }
        }

        static constexpr int itemHeight = 28;
        VLT2LookAndFeel laf;
    };
}

TEST (KnobAndFaderGallery, RendersEveryKnobAndFaderLook)
{
    Gallery gallery;
    const auto file = testsupport::renderToPng (gallery, "knob-and-fader-gallery.png");
    EXPECT_TRUE (file.existsAsFile());

    MenuSample menu;
    EXPECT_TRUE (testsupport::renderToPng (menu, "vlt2-popup-menu.png").existsAsFile());
}
