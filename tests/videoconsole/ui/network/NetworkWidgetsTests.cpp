// The network pages' widgets on their own: the wired address editor, the pass phrase field
// and the Wi-Fi list's rows, rendered for people to look at.

#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/toolkit/lookandfeel/CorvaneLookAndFeel.h"
#include "videoconsole/ui/kit/VLZTextEditor.h"
#include "videoconsole/ui/network/DHCPPopover.h"
#include "videoconsole/ui/network/PasswordWidget.h"
#include "videoconsole/ui/network/WifiAccessPointItem.h"

#include <gtest/gtest.h>

namespace networkwidgets
{
    /** Types the text as a user would, one key at a time (the field's filter applies). */
    void type (juce::TextEditor& editor, const juce::String& text)
    {
        for (auto c : text)
            editor.keyPressed (juce::KeyPress (c, {}, c));

        testsupport::drainMessageLoop();
    }

    struct Styled
    {
        explicit Styled (juce::Component& c) : component (c) { c.setLookAndFeel (&lookAndFeel); }
        ~Styled() { component.setLookAndFeel (nullptr); }

        juce::Component& component;
        CorvaneLookAndFeel lookAndFeel;
    };
}

TEST (DHCPPopover, GrowsForStaticAndAppliesOnlyWithAddressNetmaskAndGateway)
{
    using namespace networkwidgets;
    DHCPPopover p;
    Styled style (p);

    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (0, 0, 601, 165));
    EXPECT_TRUE (p.getDhcpButton().getToggleState());
    EXPECT_TRUE (p.getDoneButton().isVisible());
    EXPECT_FALSE (p.getApplyButton().isVisible());
    EXPECT_FALSE (p.getField (0).isVisible());
    testsupport::renderToPng (p, "network-dhcp-popover-dhcp.png");

    std::vector<DHCPPopover::ApplyMode> requests;
    auto watch = p.applyRequested.connect ([&] (DHCPPopover::ApplyMode m) { requests.push_back (m); });

    p.getStaticButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (requests.empty()) << "choosing static asks for nothing";
    EXPECT_EQ (p.getHeight(), 379);
    EXPECT_EQ (p.info.get().mode, 1);
    EXPECT_EQ (p.getField (1).text.get(), "255.255.255.0");
    EXPECT_FALSE (p.getDoneButton().isVisible());
    EXPECT_TRUE (p.getCancelButton().isVisible());
    EXPECT_FALSE (p.getApplyButton().isEnabled());

    type (p.getField (0).getEditor(), "10.0.0.5");
    EXPECT_FALSE (p.getApplyButton().isEnabled());
    type (p.getField (2).getEditor(), "10.0.0.1");
    EXPECT_TRUE (p.getApplyButton().isEnabled()) << "the DNS fields may stay empty";
    EXPECT_TRUE (p.getApplyButton().getToggleState());
    EXPECT_EQ (p.info.get().address, "10.0.0.5");
    EXPECT_EQ (p.info.get().gateway, "10.0.0.1");
    testsupport::renderToPng (p, "network-dhcp-popover-static.png");

    p.getApplyButton().triggerClick();
    testsupport::drainMessageLoop();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests.back(), DHCPPopover::ApplyAndClose);

    // DHCP asks to apply at once, also when it already is the mode; the texts stay.
    p.getDhcpButton().triggerClick();
    p.getDhcpButton().triggerClick();
    testsupport::drainMessageLoop();
    ASSERT_EQ (requests.size(), 3u);
    EXPECT_EQ (requests[1], DHCPPopover::ApplyAndKeepOpen);
    EXPECT_EQ (requests[2], DHCPPopover::ApplyAndKeepOpen);
    EXPECT_EQ (p.getHeight(), 165);
    EXPECT_EQ (p.info.get().address, "10.0.0.5");
}

TEST (DHCPPopover, FieldsTakeFifteenDigitsAndDotsOnly)
{
    using namespace networkwidgets;
    DHCPPopover p;
    DHCPPopover::DHCPInfo i;
    i.mode = 1;
    p.info.set (i);

    auto& field = p.getField (0);
    type (field.getEditor(), "1a2.b3-4 .5");
    EXPECT_EQ (field.text.get(), "12.34.5");

    type (field.getEditor(), "123456789012");
    EXPECT_EQ (field.text.get().length(), 15);
    EXPECT_EQ (field.text.get(), "12.34.512345678");
}

TEST (PasswordWidget, MasksTypedTextUntilShowAndReportsEachReturn)
{
    using namespace networkwidgets;
    PasswordWidget w;
    Styled style (w);
    w.setSize (332, 38);

    int returns = 0;
    auto watch = w.returnPressed.connect ([&] { ++returns; });

    type (w.getEditor(), "open sesame");
    EXPECT_EQ (w.getText(), "open sesame");
    EXPECT_EQ (w.getEditor().getPasswordCharacter(), (juce::juce_wchar) 0x25cf);
    EXPECT_EQ (w.getShowButton().findColour (juce::TextButton::textColourOffId), juce::Colours::black);
    testsupport::renderToPng (w, "network-password-masked.png");

    w.getShowButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (w.showPassword.get());
    EXPECT_EQ (w.getEditor().getPasswordCharacter(), 0);
    EXPECT_EQ (w.getShowButton().findColour (juce::TextButton::textColourOffId), juce::Colour (0xff308fffu));
    testsupport::renderToPng (w, "network-password-shown.png");

    w.getShowButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (w.getEditor().getPasswordCharacter(), (juce::juce_wchar) 0x25cf);

    w.getEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    w.getEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    testsupport::drainMessageLoop();
    EXPECT_EQ (returns, 2);

    // Cleared, nothing can bring the phrase back, and it is masked again.
    w.showPassword.set (true);
    w.clear();
    EXPECT_TRUE (w.getText().isEmpty());
    EXPECT_FALSE (w.showPassword.get());
    w.getEditor().keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0));
    EXPECT_TRUE (w.getText().isEmpty()) << "undo must not restore a cleared pass phrase";
}

TEST (WifiAccessPointItem, RowsCutLongNamesUnderTheirIcons)
{
    juce::Component list;
    list.setSize (342, 4 * 43);
    CorvaneLookAndFeel lookAndFeel;
    list.setLookAndFeel (&lookAndFeel);

    const QuenlorTypes::WifiAccessPoint points[] = {
        { "Studio", true, true, 0.9f },
        { "Guest network", false, false, 0.1f },
        { "A network whose name is far too long for its row", false, true, 0.6f },
        { "No signal", false, false, 0.0f },
    };

    std::vector<std::unique_ptr<WifiAccessPointItem>> rows;

    for (const auto& p : points)
    {
        auto& r = *rows.emplace_back (std::make_unique<WifiAccessPointItem> (p));
        r.setBounds (0, 43 * (int) (rows.size() - 1), 342, 38);
        list.addAndMakeVisible (r);
    }

    EXPECT_TRUE (testsupport::renderToPng (list, "network-access-point-rows.png").existsAsFile());
    list.setLookAndFeel (nullptr);
}
