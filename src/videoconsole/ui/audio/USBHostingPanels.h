#pragma once

#include "core/Property_Base.h"
#include "model/WirelessTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

class ToggleWithHold;

// What the source page shows of a USB device the video console hosts (its audio sources 23
// to 28): the device's name, its three-step high-pass setting, and a warning while the
// device's firmware must be updated. The page feeds their properties and decides their
// visibility. Message thread only.

/** The name shown for a hosted device's product id; empty for an id the table does not
    name (0, no device, included). */
juce::String getUsbHostedDeviceName (std::uint16_t productId);

/** A rounded box with the hosted device's name in capitals. */
class USBHostingTypePanel : public juce::Component
{
public:
    USBHostingTypePanel();
    ~USBHostingTypePanel() override;

    Property<std::uint16_t> productId { 0 };
    juce::String deviceName;

    void paint (juce::Graphics&) override;

private:
    sigslot::scoped_connection productConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (USBHostingTypePanel)
};

/** A lit toggle, "HPF" and the setting; a click anywhere moves `state` to the next step:
    off, the low step, and the high step when it is offered, then off again. */
class USBHostingHPFPanel : public juce::Component
{
public:
    USBHostingHPFPanel();
    ~USBHostingHPFPanel() override;

    /** The high step (2, "150Hz") may be chosen. */
    Property<bool> offers150Hz { false };
    /** The low step reads "60Hz" instead of "75Hz". */
    Property<bool> lowStepIs60Hz { false };
    Property<HighPassFiltrable> state { HighPassFiltrable (0) };

    ToggleWithHold& getToggle() noexcept { return *toggle; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }

    /** Shows `state` in the toggle and the value text. */
    void refresh();

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    std::unique_ptr<ToggleWithHold> toggle;
    juce::Label titleLabel, valueLabel;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (USBHostingHPFPanel)
};

/** A dark cover with a warning sign and the notice that the device's firmware must be
    updated. It has no buttons: the page hides it when the console clears the flag. */
class USBHostUpdateRequiredOverlay : public juce::Component
{
public:
    USBHostUpdateRequiredOverlay();
    ~USBHostUpdateRequiredOverlay() override;

    const juce::Drawable* getIcon() const noexcept { return icon.get(); }

    void paint (juce::Graphics&) override;

private:
    std::unique_ptr<juce::Drawable> icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (USBHostUpdateRequiredOverlay)
};
