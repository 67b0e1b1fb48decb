// Renders the overlays, the hand-built buttons and labels, the meters, the gain setup and
// every device picture and show icon into one image for people to look at:
// build/test-images/toolkit-gallery-2.png.

#include "model/ConsoleIds.h"
#include "model/SyncProperty.h"
#include "peers/SimulatedConsoleTree.h"
#include "resources/VelmaroResources.h"
#include "support/GalleryCanvas.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"
#include "support/Snapshot.h"
#include "ui/toolkit/dialogs/LockoutOverlays.h"
#include "ui/toolkit/dialogs/ProgressOverlay.h"
#include "ui/toolkit/dialogs/ResetDeviceLockout.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/AlertWindowLookAndFeel.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/lookandfeel/LookAndFeelWithGradients.h"
#include "ui/toolkit/pictures/DevicePictures.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CommonButtons.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "ui/toolkit/widgets/InputGainSetup.h"
#include "ui/toolkit/widgets/MeterComponent.h"
#include "ui/toolkit/widgets/MultilineLabel.h"
#include "ui/toolkit/widgets/ShowSelectButton.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;

namespace
{
    constexpr int galleryWidth = 1640;

    /** Something for the overlays to dim: a page with a few channel strips. */
    void paintPage (juce::Graphics& g, juce::Rectangle<int> area)
    {
        g.setColour (getColour (60));
        g.fillRect (area);

        for (int x = area.getX() + 10; x < area.getRight() - 40; x += 60)
        {
            g.setColour (getChannelColour (((x - area.getX()) / 60) % 12));
            g.fillRoundedRectangle ((float) x, (float) area.getY() + 20.0f, 40.0f, (float) area.getHeight() - 40.0f, 6.0f);
        }
    }

    /** Text under or beside a sample. */
    struct Captions : public juce::Component
    {
        void add (juce::Rectangle<int> area, const juce::String& text) { items.push_back ({ area, text }); }

        void paint (juce::Graphics& g) override
        {
            g.setColour (juce::Colour (0xffb0b0b0u));
            g.setFont (getFont (13.0f, false));

            for (const auto& [area, text] : items)
                g.drawFittedText (text, area, juce::Justification::centred, 2);
        }

        std::vector<std::pair<juce::Rectangle<int>, juce::String>> items;
    };

    //==============================================================================
    /** The main component's side of a reset: console tree, session, selection, overlay. */
    struct ResetOwner : public juce::Component
    {
        explicit ResetOwner (bool complete)
        {
            console.sendFullState();
            console.dispatchPendingMessages();
            auto plugged = bench.plug (0x30, "VT2-1");
            bench.start();
            selected.set (bench.keyOf (plugged));

            overlay = std::make_unique<ResetDeviceLockout> (bench.session.get(), &selected, request);
            addChildComponent (*overlay);
            setSize (560, 300);

            findChildWithIndex (console.deviceTree, ids::SYSTEM, 0).setProperty (ids::updateResetDeviceRequested, true, nullptr);

            if (complete)
            {
                bench.unplug (plugged);
                bench.scan();
                bench.plug (0x30, "VT2-1");
                bench.scan();
            }
        }

        void resized() override { overlay->setBounds (getLocalBounds()); }
        void paint (juce::Graphics& g) override { paintPage (g, getLocalBounds()); }

        peers::SimulatedConsoleTree console;
        SyncProperty<bool> request { &console, { ids::SYSTEM }, ids::updateResetDeviceRequested, false };
        testsupport::SessionOnSimulatedBus bench;
        Property<DeviceUID> selected;
        std::unique_ptr<ResetDeviceLockout> overlay;
    };

    struct LockoutOwner : public juce::Component
    {
        explicit LockoutOwner (int type) : overlay (type)
        {
            addChildComponent (overlay);
            setSize (300, 500);
            overlay.visibilityRequest (true);
        }

        void resized() override { overlay.setBounds (getLocalBounds()); }
        void paint (juce::Graphics& g) override { paintPage (g, getLocalBounds()); }

        LockoutOverlays overlay;
    };

    struct ProgressOwner : public juce::Component
    {
        ProgressOwner (const juce::String& title, const juce::String& message, bool bar, double progress,
                       const juce::String& buttonText, float cornerRadius)
        {
            addChildComponent (overlay);
            setSize (440, 220);

            ProgressLookAndFeel look;
            look.title = title;
            look.titleFont = getFontWithPointHeight (18.0f, true);
            look.titleColour = getColour (64);
            look.message = message;
            look.messageFont = getFontWithPointHeight (14.0f, false);
            look.messageColour = getColour (64);
            look.barBackground = juce::Colours::white;
            look.barForeground = juce::Colour (0xff65c979u);
            look.background = getColour (33);
            look.cornerRadius = cornerRadius;
            look.showButton = buttonText.isNotEmpty();
            look.buttonText = buttonText;
            look.buttonColour = buttonText == "Dismiss" ? juce::Colour (0xffff0055u) : getColour (43);
            look.buttonTextColour = juce::Colours::white;

            overlay.look.set (look);
            overlay.progress.set (progress);
            overlay.showBar.set (bar);
            overlay.panelBounds.set ({ 20, 47, 400, 126 });
            overlay.setVisible (true);
        }

        void resized() override { overlay.setBounds (getLocalBounds()); }
        void paint (juce::Graphics& g) override { paintPage (g, getLocalBounds()); }

        ProgressOverlay overlay;
    };

    //==============================================================================
    std::unique_ptr<juce::Drawable> svgIcon (const char* svg)
    {
        return juce::Drawable::createFromImageData (svg, strlen (svg));
    }

    std::unique_ptr<juce::Drawable> gearIcon()
    {
        return svgIcon ("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24'>"
                        "<circle cx='12' cy='12' r='7' fill='none' stroke='#FFFFFF' stroke-width='3'/>"
                        "<rect x='10.5' y='1' width='3' height='5' fill='#FFFFFF'/><rect x='10.5' y='18' width='3' height='5' fill='#FFFFFF'/>"
                        "<rect x='1' y='10.5' width='5' height='3' fill='#FFFFFF'/><rect x='18' y='10.5' width='5' height='3' fill='#FFFFFF'/></svg>");
    }

    std::unique_ptr<juce::Drawable> headphoneIcon()
    {
        return svgIcon ("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='20' viewBox='0 0 24 20'>"
                        "<path d='M3 15 L3 11 Q3 2 12 2 Q21 2 21 11 L21 15' fill='none' stroke='#FFFFFF' stroke-width='2.5'/>"
                        "<rect x='1' y='12' width='6' height='8' rx='2' fill='#FFFFFF'/><rect x='17' y='12' width='6' height='8' rx='2' fill='#FFFFFF'/></svg>");
    }

    /** Every hand-built button and label, in each state. */
    struct ButtonsPanel : public juce::Component
    {
        ButtonsPanel()
        {
            auto place = [this] (juce::Component& c, juce::Rectangle<int> area, const juce::String& caption) {
                addAndMakeVisible (c);
                c.setBounds (area);
                captions.add ({ area.getX() - 20, area.getBottom() + 2, area.getWidth() + 40, 32 }, caption);
            };

            // Becoming visible resets a button's state, so the pressed look is set at the end.
            std::vector<juce::Button*> pressedButtons;
            auto pressed = [&pressedButtons] (juce::Button& b) { pressedButtons.push_back (&b); };

            // Row 1: text and icon plates.
            basic = std::make_unique<BasicVLButton> ("Call", getColour (43), getColour (43).darker (0.5f));
            bold = std::make_unique<BasicVLButton> ("Hang up", 18.0f, true, juce::Colours::white, juce::Colour (0xffff3b30u), juce::Colour (0xff8a1a14u));
            basicDown = std::make_unique<BasicVLButton> ("Call", getColour (43), getColour (43).darker (0.5f));
            pressed (*basicDown);
            drawable = std::make_unique<DrawableVLButton> (gearIcon(), getColour (31), getColour (30));
            drawableDown = std::make_unique<DrawableVLButton> (gearIcon(), getColour (31), getColour (30));
            pressed (*drawableDown);
            flat = std::make_unique<TextButtonWithGradient> ("Flat plate");
            flat->topColour.set (getColour (31));
            flat->bottomColour.set (getColour (31));
            gradient = std::make_unique<TextButtonWithGradient> ("Gradient plate");
            gradient->topColour.set (juce::Colour (0xff5a5a5au));
            gradient->bottomColour.set (juce::Colour (0xff202020u));

            place (*basic, { 20, 10, 110, 40 }, "BasicVLButton");
            place (*bold, { 150, 10, 110, 40 }, "bold 18 pt");
            place (*basicDown, { 280, 10, 110, 40 }, "pressed");
            place (*drawable, { 410, 10, 60, 40 }, "DrawableVLButton");
            place (*drawableDown, { 500, 10, 60, 40 }, "pressed");
            place (*flat, { 590, 10, 140, 40 }, "TextButtonWithGradient flat");
            place (*gradient, { 750, 10, 140, 40 }, "gradient");

            // On/off plates.
            onValue.set (true);
            onDefault = std::make_unique<OnOffButton> (onValue);
            onYellow = std::make_unique<OnOffButton> (onValue);
            onChannel = std::make_unique<OnOffButton> (onValue);
            offButton = std::make_unique<OnOffButton> (offValue);
            offDown = std::make_unique<OnOffButton> (offValue);
            pressed (*offDown);

            place (*onDefault, { 920, 14, 70, 32 }, "OnOff: gradient 6");
            place (*onYellow, { 1010, 14, 70, 32 }, "yellow");
            place (*onChannel, { 1100, 14, 70, 32 }, "channel colour");
            place (*offButton, { 1190, 14, 70, 32 }, "off");
            place (*offDown, { 1280, 14, 70, 32 }, "off pressed");
            onDefault->setOnGradient (6);
            onYellow->setOnColour (juce::Colour (0xffffe600u));
            onChannel->setOnColour (getChannelColour (4));

            // Row 2: small plates.
            plus = std::make_unique<PlusMinusButton> (PlusMinusButton::plus);
            minus = std::make_unique<PlusMinusButton> (PlusMinusButton::minus);
            plusPlate = std::make_unique<PlusMinusButton> (PlusMinusButton::plus);
            plusPlate->setPlateColour (juce::Colour (0xffd0d0d0u));
            plusPlate->setCornerSize (6.0f);
            plusPlate->setIconInsetFactor (0.5f);
            minusPlate = std::make_unique<PlusMinusButton> (PlusMinusButton::minus);
            minusPlate->setPlateColour (getColour (43));
            minusPlate->setCornerSize (6.0f);
            minusPlate->setIconInsetFactor (0.5f);
            pressed (*minusPlate);
            back = std::make_unique<BackArrowButton>();
            backDown = std::make_unique<BackArrowButton>();
            pressed (*backDown);
            close = std::make_unique<CloseWindowButton>();
            closeDisabled = std::make_unique<CloseWindowButton>();
            closeDisabled->setEnabled (false);

            place (*plus, { 30, 100, 30, 30 }, "plus");
            place (*minus, { 100, 112, 30, 6 }, "minus");
            place (*plusPlate, { 170, 95, 40, 40 }, "plus on plate");
            place (*minusPlate, { 250, 95, 40, 40 }, "minus pressed");
            place (*back, { 330, 95, 80, 40 }, "BackArrowButton");
            place (*backDown, { 440, 95, 80, 40 }, "pressed");
            place (*close, { 560, 95, 40, 40 }, "CloseWindow");
            place (*closeDisabled, { 640, 95, 40, 40 }, "disabled");

            label = std::make_unique<MultilineLabel>();
            label->setText ("Please do not disconnect or turn off your device while the update runs.");
            place (*label, { 720, 90, 260, 50 }, "MultilineLabel, as many lines as fit");
            label2 = std::make_unique<MultilineLabel>();
            label2->setMaximumLines (1);
            label2->setText ("One line only: squeezed to fit the width of its box.");
            place (*label2, { 1000, 100, 240, 30 }, "one line at most");

            // Disc buttons.
            for (int i = 0; i < 4; ++i)
            {
                auto& d = *discs.add (std::make_unique<DeviceConfigButton>());
                d.setActiveColour (getColour (43));
                d.setIcon (i % 2 == 0 ? gearIcon() : headphoneIcon(), 24.0f, i % 2 == 0 ? 24.0f : 20.0f);
                d.setActive (i == 1 || i == 2);

                if (i == 2)
                    pressed (d);

                if (i == 3)
                    d.setInactiveColour (getColour (31));

                const char* names[] { "disc inactive", "active", "active pressed", "inactive colour" };
                place (d, { 1270 + i * 90, 88, 56, 56 }, names[i]);
            }

            // Row 3: gradient look-and-feel, fills, an alert with its icon.
            for (int i = 0; i < 3; ++i)
            {
                auto& b = *gradientButtons.add (std::make_unique<juce::TextButton> (i == 0 ? "Gradient off" : i == 1 ? "Gradient on"
                                                                                                                     : "No colours"));
                b.setLookAndFeel (&gradientLook);
                b.setToggleState (i == 1, juce::dontSendNotification);

                if (i < 2)
                {
                    b.getProperties().set (CorvaneStyles::gradientTopOffKey, (juce::int64) 0xff5a5a5a);
                    b.getProperties().set (CorvaneStyles::gradientBottomOffKey, (juce::int64) 0xff262626);
                    b.getProperties().set (CorvaneStyles::gradientTopOnKey, (juce::int64) 0xff4aa3ff);
                    b.getProperties().set (CorvaneStyles::gradientBottomOnKey, (juce::int64) 0xff1c5fae);
                }

                b.setColour (juce::TextButton::buttonColourId, getColour (31));
                place (b, { 20 + i * 150, 180, 130, 40 }, i == 2 ? "base look" : "LookAndFeelWithGradients");
            }

            fills.add (std::make_unique<FillComponent> (getColour (43), FillComponent::rectangle, 3.0f));
            fills.add (std::make_unique<FillComponent> (getColour (25), FillComponent::roundedRectangle, 12.0f));
            fills.add (std::make_unique<FillComponent> (getColour (40), FillComponent::ellipse, 3.0f));
            fills.add (std::make_unique<FillComponent> (getColour (24), FillComponent::rectangle, 3.0f));
            fills.getLast()->inset = 10;
            const char* fillNames[] { "Fill rectangle", "rounded 12", "ellipse", "inset 10" };

            for (int i = 0; i < fills.size(); ++i)
                place (*fills[i], { 490 + i * 90, 180, 70, 40 }, fillNames[i]);

            for (auto* b : pressedButtons)
                b->setState (juce::Button::buttonDown);

            setSize (galleryWidth, 260);
        }

        ~ButtonsPanel() override
        {
            for (auto* b : gradientButtons)
                b->setLookAndFeel (nullptr);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (getColour (30));

            // The back and close plates are made for lighter pages.
            g.setColour (getColour (31));
            g.fillRoundedRectangle (320.0f, 88.0f, 370.0f, 54.0f, 6.0f);
        }

        void paintOverChildren (juce::Graphics& g) override { captions.paint (g); }

        LookAndFeelWithGradients gradientLook;
        Property<bool> onValue { false }, offValue { false };
        std::unique_ptr<BasicVLButton> basic, bold, basicDown;
        std::unique_ptr<DrawableVLButton> drawable, drawableDown;
        std::unique_ptr<TextButtonWithGradient> flat, gradient;
        std::unique_ptr<OnOffButton> onDefault, onYellow, onChannel, offButton, offDown;
        std::unique_ptr<PlusMinusButton> plus, minus, plusPlate, minusPlate;
        std::unique_ptr<BackArrowButton> back, backDown;
        std::unique_ptr<CloseWindowButton> close, closeDisabled;
        std::unique_ptr<MultilineLabel> label, label2;
        juce::OwnedArray<DeviceConfigButton> discs;
        juce::OwnedArray<juce::TextButton> gradientButtons;
        juce::OwnedArray<FillComponent> fills;
        Captions captions;
    };

    //==============================================================================
    /** Meters as the video console's pages build them, with levels and peak lines. */
    struct MetersPanel : public juce::Component
    {
        MetersPanel()
        {
            auto add = [this] (int orientation, juce::Rectangle<int> area, const juce::String& caption) {
                auto& m = *meters.add (std::make_unique<MeterComponent> (orientation));
                addAndMakeVisible (m);
                m.setBounds (area);
                captions.add (orientation == MeterComponent::horizontal
                                  ? juce::Rectangle<int> (area.getX(), area.getBottom() + 2, area.getWidth(), 18)
                                  : juce::Rectangle<int> (area.getX() - 40, area.getBottom() + 2, area.getWidth() + 80, 32),
                              caption);
                return &m;
            };

            auto* mono = add (MeterComponent::vertical, { 30, 10, 14, 200 }, "mono");
            mono->setLevels ({ 0.3f, 0.0f });
            mono->setNormalisedLevels ({ 0.5f, 0.0f });

            auto strip = [] (MeterComponent& m, std::pair<float, float> levels, std::pair<float, float> peaks) {
                auto c = m.colours.value;
                c.background = juce::Colour (0xff171717u);
                m.colours.set (c);
                m.rangeDb.set ({ -60.0f, 6.0f });
                m.barGap.set (2);
                m.isStereo.set (true);
                m.setLevels (levels);
                m.setNormalisedLevels (peaks);
            };

            strip (*add (MeterComponent::vertical, { 110, 10, 22, 200 }, "stereo strip, -60..+6"), { 0.5f, 0.25f }, { 0.8f, 0.6f });
            strip (*add (MeterComponent::vertical, { 190, 10, 22, 200 }, "loud"), { 1.0f, 0.9f }, { 1.4f, 1.2f });
            strip (*add (MeterComponent::vertical, { 270, 10, 22, 200 }, "silent"), { 0.0f, 0.0f }, { 0.0f, 0.0f });

            auto* inverted = add (MeterComponent::vertical, { 350, 10, 14, 200 }, "inverted");
            inverted->isInverted.set (true);
            inverted->setLevels ({ 0.2f, 0.0f });
            inverted->setNormalisedLevels ({ 0.2f, 0.0f });

            auto* mixer = add (MeterComponent::horizontal, { 440, 20, 500, 20 }, "mixer: horizontal stereo, gap 4");
            mixer->rangeDb.set ({ -60.0f, 6.0f });
            mixer->barGap.set (4);
            mixer->isStereo.set (true);
            mixer->setLevels ({ 0.7f, 0.4f });
            mixer->setNormalisedLevels ({ 0.9f, 0.6f });

            auto* source = add (MeterComponent::horizontal, { 440, 80, 500, 10 }, "source panel: louder channel of two");
            auto c = source->colours.value;
            c.background = juce::Colour (0xff282828u);
            c.track = juce::Colour (0xff282828u);
            source->colours.set (c);
            source->barGap.set (2);
            source->monoShowsLouderChannel.set (true);
            source->setLevels ({ 0.05f, 0.35f });
            source->setNormalisedLevels ({ 0.5f, 0.5f });

            auto* thick = add (MeterComponent::horizontal, { 440, 140, 500, 24 }, "peak line 4 px");
            thick->peakLineThickness.set (4);
            thick->setLevels ({ 0.1f, 0.0f });
            thick->setNormalisedLevels ({ 0.6f, 0.0f });

            setSize (galleryWidth, 250);
        }

        void paint (juce::Graphics& g) override { g.fillAll (getColour (30)); }
        void paintOverChildren (juce::Graphics& g) override { captions.paint (g); }

        juce::OwnedArray<MeterComponent> meters;
        Captions captions;
    };

    //==============================================================================
    struct GainPanel : public juce::Component
    {
        GainPanel()
        {
            console.sendFullState();
            console.dispatchPendingMessages();

            for (auto* s : { &gain, &offsetGain, &fresh })
                addAndMakeVisible (*s);

            gain.setBounds (20, 10, 200, 100);
            gain.gain.set (12);
            offsetGain.setBounds (260, 10, 200, 100);
            offsetGain.addDisplayOffset.set (true);
            offsetGain.gain.set (-4);
            fresh.setBounds (500, 10, 200, 100);

            for (auto* s : { &gain, &offsetGain, &fresh })
            {
                s->getDecreaseButton().setPlateColour (getColour (31));
                s->getIncreaseButton().setPlateColour (getColour (31));
                s->getIncreaseButton().setIconInsetFactor (0.4f);
                s->getDecreaseButton().setIconInsetFactor (0.4f);
            }

            captions.add ({ 20, 112, 200, 18 }, "gain 12");
            captions.add ({ 260, 112, 200, 18 }, "gain -4 with the display offset");
            captions.add ({ 500, 112, 200, 18 }, "before the first gain");

            addAndMakeVisible (show);
            show.setBounds (760, 40, 300, 40);
            findChildWithIndex (console.deviceTree, ids::CURRENTSHOW, 0).setProperty (ids::currentShowName, "Morning Show", nullptr);
            captions.add ({ 760, 112, 300, 18 }, "ShowSelectButton (right 5 % free)");

            setSize (galleryWidth, 140);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (getColour (30));
            g.setColour (getColour (31));
            g.drawRect (show.getBounds().expanded (1));
        }

        void paintOverChildren (juce::Graphics& g) override { captions.paint (g); }

        peers::SimulatedConsoleTree console;
        SyncProperty<juce::String> showName { &console, { ids::CURRENTSHOW }, ids::currentShowName, juce::String() };
        InputGainSetup gain, offsetGain, fresh;
        ShowSelectButton show { showName };
        Captions captions;
    };

    //==============================================================================
    /** Every device picture (one per shared picture), the fallback and the two banners. */
    struct PicturesPanel : public juce::Component
    {
        PicturesPanel()
        {
            const int ids[] { 8, 10, 21, 26, 28, 30, 31, 35, 48, 51, 53, 56, 58, 62, 68, 70, 74, 76, 79, 86,
                              88, 90, 95, 97, 99, 101, 105, 106, 110, 112, 125, 60 };

            for (int i = 0; i < (int) std::size (ids); ++i)
            {
                const auto cell = juce::Rectangle<int> (10 + (i % 16) * 101, 10 + (i / 16) * 136, 95, 130);
                items.push_back ({ createDeviceDrawable (ids[i]), cell.withHeight (100).reduced (4),
                                   juce::String (ids[i]) + ": " + getDevicePictureName (ids[i]).fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false),
                                   cell });
            }

            items.push_back ({ createProductBannerDrawable (true), { 10, 290, 560, 282 }, "video console, front", { 10, 572, 560, 20 } });
            items.push_back ({ createProductBannerDrawable (false), { 600, 290, 658, 282 }, "video console, angled", { 600, 572, 658, 20 } });

            setSize (galleryWidth, 600);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xffe9e9e9u));
            g.setFont (getFont (12.0f, false));

            for (const auto& item : items)
            {
                g.setColour (juce::Colours::white);
                g.fillRect (item.area);

                if (item.drawable != nullptr)
                    item.drawable->drawWithin (g, item.area.toFloat(), juce::RectanglePlacement::centred, 1.0f);

                g.setColour (juce::Colours::black);
                g.drawFittedText (item.caption, item.captionArea.withTrimmedTop (item.captionArea.getHeight() - 28), juce::Justification::centred, 2);
            }
        }

        struct Item
        {
            std::unique_ptr<juce::Drawable> drawable;
            juce::Rectangle<int> area;
            juce::String caption;
            juce::Rectangle<int> captionArea;
        };

        std::vector<Item> items;
    };

    struct ShowIconsPanel : public juce::Component
    {
        ShowIconsPanel()
        {
            for (int i = 0; i < numShowIcons; ++i)
                icons.push_back (createShowIconDrawable (i));

            setSize (galleryWidth, 190);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (getColour (30));
            g.setFont (getFont (12.0f, false));

            for (int i = 0; i < numShowIcons; ++i)
            {
                const juce::Rectangle<int> cell (10 + (i % 18) * 88, 8 + (i / 18) * 92, 80, 80);
                icons[(size_t) i]->drawWithin (g, cell.reduced (4, 0).withHeight (64).toFloat(), juce::RectanglePlacement::centred, 1.0f);
                g.setColour (juce::Colour (0xffb0b0b0u));
                g.drawText (juce::String (i), cell.withTrimmedTop (64), juce::Justification::centred);
            }
        }

        std::vector<std::unique_ptr<juce::Drawable>> icons;
    };

    std::unique_ptr<juce::Drawable> galleryWarningSign()
    {
        return VelmaroResources::createDrawable ("toolkit/alert-warning.svg");
    }
}

TEST (ToolkitGalleryII, RendersOverlaysButtonsMetersAndPicturesToPng)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    CorvaneLookAndFeel lnf;
    juce::LookAndFeel::setDefaultLookAndFeel (&lnf);
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("language: English\n"
                                                                            "\"DELETE\" = \"Delete\"\n"
                                                                            "\"OFF\" = \"Off\"\n"
                                                                            "\"LANGUAGE_RESTART_NOW\" = \"Now\"\n",
                                                                            false));
    testsupport::GalleryCanvas canvas (galleryWidth, 3200);
    canvas.g.fillAll (juce::Colour (0xff101010u));

    {
        canvas.heading ("Reset overlay (resetting, then complete after the device returns) and progress overlays");
        ResetOwner resetting (false), complete (true);
        EXPECT_EQ (resetting.overlay->getPanel().getHeading().getText(), "Resetting Device");
        EXPECT_EQ (complete.overlay->getPanel().getHeading().getText(), "Reset Complete");

        ProgressOwner assigning ("Assigning Pad", {}, true, 0.5, "CANCEL", 12.0f);
        ProgressOwner deleting ("Deleting recordings...", "Please wait", true, -1.0, {}, 0.0f);
        ProgressOwner notice ("Not enough free space on NIMBO Pads", "Unsupported file format", false, -1.0, "Dismiss", 12.0f);

        // The bars move towards their values on their own timer.
        testsupport::runMessageLoopFor (std::chrono::milliseconds (400));

        canvas.place (resetting, 0);
        canvas.place (complete, 570, resetting.getHeight() + 10);
        canvas.place (assigning, 0);
        canvas.place (deleting, 450);
        canvas.place (notice, 900, assigning.getHeight() + 10);
    }

    {
        canvas.heading ("Lock-out overlays: recording, show import, show export, show creation");
        LockoutOwner recording (0), import (1), exporting (2), creation (3);
        int x = 0;

        for (auto* owner : { &recording, &import, &exporting, &creation })
        {
            canvas.place (*owner, x);
            x += owner->getWidth() + 4;
        }

        // An alert box drawn by the icon alert look-and-feel.
        AlertWindowLookAndFeel alertLook (galleryWarningSign(), 54, 47);
        juce::Component associated;
        associated.setLookAndFeel (&alertLook);
        std::unique_ptr<juce::AlertWindow> alert (alertLook.createAlertWindow ("\n\n\nErase the card?", "Everything on the card will be lost.",
                                                                               "Cancel", "Erase", {}, juce::MessageBoxIconType::NoIcon, 2, &associated));
        canvas.place (*alert, juce::jmax (x + 10, galleryWidth - alert->getWidth() - 10), recording.getHeight() + 10);
        alert.reset();
        associated.setLookAndFeel (nullptr);
    }

    {
        canvas.heading ("Common buttons and labels, disc buttons, gradient look, fills");
        ButtonsPanel buttons;
        canvas.place (buttons, 0, buttons.getHeight());

        canvas.heading ("Level meters with peak lines; gain setup and show selector");
        MetersPanel meters;
        canvas.place (meters, 0, meters.getHeight());
        GainPanel gains;
        canvas.place (gains, 0, gains.getHeight());
    }

    {
        canvas.heading ("Device pictures (product id: picture; 60 has none) and the video console");
        PicturesPanel pictures;
        canvas.place (pictures, 0, pictures.getHeight());

        canvas.heading ("Show icons 0 to 35");
        ShowIconsPanel shows;
        canvas.place (shows, 0, shows.getHeight());
    }

    const auto file = testsupport::writePng (canvas.getUsedImage(), "toolkit-gallery-2.png");
    EXPECT_TRUE (file.existsAsFile());

    juce::LocalisedStrings::setCurrentMappings (nullptr);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
