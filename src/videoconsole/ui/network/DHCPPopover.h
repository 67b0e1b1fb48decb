#pragma once

#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class VLZTextEditor;

/** The wired address editor: DHCP or five static texts, edited in a copy of the settings.
    It writes nothing itself: "Apply" and "DHCP (Automatic)" ask the owner, which checks and
    writes the console's settings. Message thread. */
class DHCPPopover : public juce::Component,
                    public juce::Button::Listener
{
public:
    using DHCPInfo = QuenlorTypes::DHCPInfo;

    enum ApplyMode : int
    {
        ApplyAndClose = 0,
        ApplyAndKeepOpen = 1
    };

    DHCPPopover();
    ~DHCPPopover() override;

    Property<DHCPInfo> info;
    sigslot::signal_st<ApplyMode> applyRequested;

    static constexpr int width = 601, dhcpHeight = 165, staticHeight = 379;

    juce::TextButton& getDhcpButton() noexcept { return dhcpButton; }
    juce::TextButton& getStaticButton() noexcept { return staticButton; }
    juce::TextButton& getDoneButton() noexcept { return doneButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    juce::TextButton& getApplyButton() noexcept { return applyButton; }
    /** 0 address, 1 netmask, 2 gateway, 3 and 4 the DNS servers. */
    VLZTextEditor& getField (int index) noexcept { return *fields[(size_t) index]; }

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The five texts in field order, shared with the owner's checks. */
    static juce::String DHCPInfo::*const fieldMembers[5];

private:
    void setInfo (const DHCPInfo&);

    juce::TextButton dhcpButton, staticButton;
    std::array<std::unique_ptr<VLZTextEditor>, 5> fields;
    juce::TextButton doneButton, cancelButton, applyButton;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DHCPPopover)
};
