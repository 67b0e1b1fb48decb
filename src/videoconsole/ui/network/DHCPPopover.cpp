#include "videoconsole/ui/network/DHCPPopover.h"

#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/widgets/CallOutBoxes.h"
#include "videoconsole/ui/kit/VLZTextEditor.h"
#include "videoconsole/ui/network/IPv4AddressCheck.h"

juce::String DHCPPopover::DHCPInfo::*const DHCPPopover::fieldMembers[5] = { &DHCPInfo::address, &DHCPInfo::netmask,
                                                                            &DHCPInfo::gateway, &DHCPInfo::dns1,
                                                                            &DHCPInfo::dns2 };

DHCPPopover::DHCPPopover()
{
    static constexpr const char* captions[5] = { "IP Address", "Netmask", "Gateway", "Primary DNS", "Secondary DNS" };

    dhcpButton.setButtonText (juce::translate ("DHCP (Automatic)"));
    staticButton.setButtonText (juce::translate ("Static"));
    doneButton.setButtonText (juce::translate ("Done"));
    cancelButton.setButtonText (juce::translate ("Cancel"));
    applyButton.setButtonText (juce::translate ("Apply"));

    for (auto* b : { &dhcpButton, &staticButton })
    {
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff3d3c3cu));
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colours::white);
        b->setColour (juce::TextButton::textColourOnId, juce::Colours::black);
        b->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    }

    doneButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff585858u));
    cancelButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff585858u));
    // Lit while it can apply: its toggle state follows its enabled state.
    applyButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff07a6ffu));
    applyButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff07a6ffu));

    for (auto* b : { &dhcpButton, &staticButton, &doneButton, &cancelButton, &applyButton })
    {
        b->getProperties().set (CorvaneStyles::fontSizeKey, 17.0);
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    for (size_t i = 0; i < fields.size(); ++i)
    {
        auto& f = fields[i];
        f = std::make_unique<VLZTextEditor> (juce::translate (captions[i]), std::nullopt,
                                             VLZTextEditor::InputRestriction { IPv4Input::maxLength, IPv4Input::allowedCharacters },
                                             0, 285);
        f->setChildComponentIDs (CorvaneStyles::quenlorStyle);
        f->getCaption().setJustificationType (juce::Justification::centred);
        f->getEditor().setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
        addAndMakeVisible (*f);

        connections.emplace_back (f->text.changed.connect ([this, member = fieldMembers[i]] (const juce::String& t) {
            auto copy = info.get();
            copy.*member = t;
            info.set (copy);
        }));
    }

    connections.emplace_back (info.changed.connect ([this] (const DHCPInfo& i) { setInfo (i); }));
    setInfo (info.get());
}

DHCPPopover::~DHCPPopover()
{
    connections.clear();
}

void DHCPPopover::setInfo (const DHCPInfo& i)
{
    const bool dhcp = i.mode == 0;

    dhcpButton.setToggleState (dhcp, juce::dontSendNotification);
    staticButton.setToggleState (! dhcp, juce::dontSendNotification);

    for (size_t f = 0; f < fields.size(); ++f)
        fields[f]->text.set (i.*fieldMembers[f]);

    doneButton.setVisible (dhcp);

    const bool canApply = dhcp || (i.address.isNotEmpty() && i.netmask.isNotEmpty() && i.gateway.isNotEmpty());
    applyButton.setEnabled (canApply);
    applyButton.setToggleState (canApply, juce::dontSendNotification);

    cancelButton.setVisible (! dhcp);
    applyButton.setVisible (! dhcp);

    for (auto& f : fields)
        f->setVisible (! dhcp);

    setSize (width, dhcp ? dhcpHeight : staticHeight);
}

void DHCPPopover::buttonClicked (juce::Button* b)
{
    if (b == &dhcpButton)
    {
        auto copy = info.get();
        copy.mode = 0;
        info.set (copy);
        applyRequested (ApplyAndKeepOpen);
    }
    else if (b == &staticButton)
    {
        auto copy = info.get();
        copy.mode = 1;
        info.set (copy);
    }
    else if (b == &applyButton)
    {
        applyRequested (ApplyAndClose);
    }
    else if (b == &doneButton || b == &cancelButton)
    {
        dismissEnclosingCallOutBox (this);
    }
}

void DHCPPopover::paint (juce::Graphics& g)
{
    const auto band = juce::jmin (85, getHeight());
    g.setColour (juce::Colour (0xff272727u));
    g.fillRect (0, 0, getWidth(), band);
    g.setColour (juce::Colour (0xff313131u));
    g.fillRect (0, band, getWidth(), getHeight() - band);
}

void DHCPPopover::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto content = juce::jmax (0, w - 32);
    const auto half = juce::jmin (280, content);

    dhcpButton.setBounds (16, 17, half, 50);
    staticButton.setBounds (juce::jmax (16, w - 16 - 280), 17, half, 50);

    for (size_t i = 0; i < fields.size(); ++i)
        fields[i]->setBounds (16, 103 + 42 * (int) i, content, 31);

    const auto bottom = juce::jmax (0, h - 12 - 50);
    doneButton.setBounds (16, bottom, content, 50);
    cancelButton.setBounds (16, bottom, half, 50);
    applyButton.setBounds (juce::jmax (16, w - 16 - 280), bottom, half, 50);
}
