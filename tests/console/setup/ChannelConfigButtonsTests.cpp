#include "console/setup/ChannelConfigButtons.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <gtest/gtest.h>

TEST (ChannelConfigButtons, TheInstrumentToggleSwitchesBetweenInstrumentAndCondenser)
{
    Property<int> micType { 1 };
    InstToggle toggle (micType);
    toggle.setSize (200, 40);

    EXPECT_TRUE (toggle.state.get());
    EXPECT_EQ (toggle.getOnColour(), juce::Colour (0xff00cbf8));
    EXPECT_EQ (toggle.getTextArea(), juce::Rectangle<int> (0, 0, 122, 40));
    EXPECT_EQ (toggle.switchButton->getBounds(), juce::Rectangle<int> (122, 0, 78, 40));

    std::vector<int> writes;
    sigslot::scoped_connection watch = micType.changed.connect ([&] (int t) { writes.push_back (t); });

    toggle.switchButton->onClick();
    EXPECT_EQ (micType.get(), 3);
    EXPECT_FALSE (toggle.state.get());
    EXPECT_EQ (toggle.getOnColour(), juce::Colour (0xffd43580));

    toggle.switchButton->onClick();
    EXPECT_EQ (micType.get(), 1);
    EXPECT_TRUE (toggle.state.get());
    EXPECT_EQ (writes, (std::vector<int> { 3, 1 }));

    // Any type but the instrument shows off, and a press makes it the instrument.
    for (int other : { 0, 2, 11, -1 })
    {
        micType.set (other);
        EXPECT_FALSE (toggle.state.get()) << other;
        toggle.switchButton->onClick();
        EXPECT_EQ (micType.get(), 1) << other;
    }
}

TEST (ChannelConfigButtons, AToggleFollowsTheSourceColourAndANarrowOneIsAllSwitch)
{
    sigslot::signal_st<juce::Colour> colourSignal;
    MicConfigToggle toggle (colourSignal, "P48");
    toggle.setSize (300, 40);

    EXPECT_EQ (toggle.label.getText(), "P48");
    EXPECT_EQ (toggle.label.getBounds(), juce::Rectangle<int> (0, 0, 222, 40));
    EXPECT_FALSE (toggle.label.isAccessible());

    toggle.switchButton->onClick();
    EXPECT_TRUE (toggle.state.get());
    toggle.switchButton->onClick();
    EXPECT_FALSE (toggle.state.get());

    colourSignal (juce::Colour (0xff7ecc00));
    toggle.state.set (true);
    const auto image = toggle.switchButton->createComponentSnapshot (toggle.switchButton->getLocalBounds());
    // The switch shades the source colour downwards: near it at the top.
    const auto top = image.getPixelAt (39, 1);
    EXPECT_NEAR (top.getGreen(), 0xcc, 8) << "the switch takes the source colour";
    EXPECT_NEAR (top.getRed(), 0x7e, 8);
    EXPECT_LT (top.getBlue(), 8);

    toggle.setSize (60, 40);
    EXPECT_EQ (toggle.switchButton->getBounds(), juce::Rectangle<int> (0, 0, 60, 40));
    EXPECT_TRUE (toggle.getTextArea().isEmpty());
}

TEST (ChannelConfigButtons, TextButtonsDarkenUnderThePointerEachByItsOwnShade)
{
    const auto c = getColour (112);
    const auto d = [] (juce::Colour x, float f) {
        return juce::Colour ((juce::uint8) ((float) x.getRed() * f), (juce::uint8) ((float) x.getGreen() * f), (juce::uint8) ((float) x.getBlue() * f),
                             x.getAlpha());
    };
    const auto l = [] (juce::Colour x, float f) {
        const auto v = [f] (juce::uint8 ch) { return (juce::uint8) (255.0f - (float) (255 - ch) * f); };
        return juce::Colour (v (x.getRed()), v (x.getGreen()), v (x.getBlue()), x.getAlpha());
    };

    OutputRoutButton routing;
    PairDeviceButton pair;
    ConfigurePadsButton pads;
    GainAssistAndPadButton gain;

    struct Case
    {
        ConfigTextButton& button;
        juce::Colour top, topHighlighted, bottomFactorOfTop;
        float bottomFactor;
    };

    const std::vector<Case> cases {
        { routing, c, d (c, 5.0f / 7.0f), {}, 0.71428573f },
        { pair, c, d (c, 0.9090909f), {}, 0.71428573f },
        { gain, c, d (c, 0.9090909f), {}, 0.71428573f },
        { pads, l (c, 0.71428573f), l (c, 0.8333333f), {}, 0.8333333f },
    };

    for (auto& k : cases)
    {
        const auto plain = k.button.getGradientColours (false);
        const auto highlighted = k.button.getGradientColours (true);
        EXPECT_EQ (plain.first, k.top);
        EXPECT_EQ (highlighted.first, k.topHighlighted);
        EXPECT_NE (highlighted.first, plain.first);
        EXPECT_EQ (plain.second, d (plain.first, k.bottomFactor));
    }

    EXPECT_EQ (routing.label.getText(), "Output Routing");
    EXPECT_EQ (routing.getDescription(), "Output Routing");
    EXPECT_EQ (pads.label.getText(), "Configure NIMBO Pads");

    pair.setText ("Pair New Device");
    EXPECT_EQ (pair.label.getText(), "Pair New Device");
    EXPECT_EQ (pair.getDescription(), "Pair New Device");

    gain.setActive (true);
    EXPECT_EQ (gain.getFillColour(), getColour (113));
    EXPECT_EQ (gain.label.findColour (juce::Label::textColourId), getColour (65));
    gain.setActive (false);
    EXPECT_EQ (gain.getFillColour(), getColour (112));
    EXPECT_EQ (gain.label.findColour (juce::Label::textColourId), getColour (64));
}

TEST (ChannelConfigButtons, TheButtonsRender)
{
    sigslot::signal_st<juce::Colour> colourSignal;
    Property<int> micType { 1 };

    // The dialog's dark panel behind them.
    struct Canvas : public juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (getColour (109)); }
    } canvas;
    canvas.setSize (320, 280);
    MicConfigToggle phantom (colourSignal, "P48");
    InstToggle instrument (micType);
    OutputRoutButton routing;
    ConfigurePadsButton pads;
    PairDeviceButton pair;
    GainAssistAndPadButton gain;
    pair.setText ("Pair New Device");
    gain.setText ("Selvano: Auto");
    gain.setActive (true);

    int y = 10;

    for (juce::Component* c : std::initializer_list<juce::Component*> { &phantom, &instrument, &routing, &pads, &pair, &gain })
    {
        c->setBounds (10, y, 300, 36);
        canvas.addAndMakeVisible (c);
        y += 44;
    }

    colourSignal (juce::Colour (0xffff7a00));
    phantom.state.set (true);
    EXPECT_TRUE (testsupport::renderToPng (canvas, "channel-config-buttons.png").existsAsFile());
}
