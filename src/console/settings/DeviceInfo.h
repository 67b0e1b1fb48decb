#pragma once

#include "core/Property_Base.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SyncTree;

/** The device information page of the device configuration: the console's firmware version
    and serial number as the console sends them, and two requests to the shell: "Reset Device"
    asks for the factory-reset warning, "Licence Information" for the firmware's open-source
    notices. The page itself never writes to the console. Message thread only. */
class DeviceInfo : public juce::Component
{
public:
    static constexpr int contentWidth = 566, contentHeight = 200;

    /** The two rows: a right-aligned title and the console's text beside it. */
    class ContentComponent : public juce::Component,
                             private SyncPropertyBase<juce::String>::Listener
    {
    public:
        explicit ContentComponent (SyncTree& syncTree);
        ~ContentComponent() override;

        juce::Label& getFirmwareTitle() noexcept { return firmwareTitle; }
        juce::Label& getFirmwareValue() noexcept { return firmwareValue; }
        juce::Label& getSerialTitle() noexcept { return serialTitle; }
        juce::Label& getSerialValue() noexcept { return serialValue; }

        void resized() override;

    private:
        void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;

        SyncProperty<juce::String> systemFirmwareVersion, systemSerialNumber;
        juce::Label firmwareTitle, serialTitle, firmwareValue, serialValue;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentComponent)
    };

    /** The page's shaded button: a caption over a rounded gradient. */
    class InfoButton : public juce::Button
    {
    public:
        explicit InfoButton (const juce::String& captionText);
        ~InfoButton() override;

        juce::Label& getCaption() noexcept { return caption; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::Label caption;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoButton)
    };

    class ResetButton : public InfoButton
    {
    public:
        ResetButton();
    };

    class LicenceInfoButton : public InfoButton
    {
    public:
        LicenceInfoButton();
    };

    DeviceInfo (SyncTree& syncTree, sigslot::signal_st<bool>& resetWarningRequest, Property<unsigned char>& noticesRequest,
                Property<bool>& settingsAccessible);
    ~DeviceInfo() override;

    ContentComponent& getContent() noexcept { return *content; }
    juce::Viewport& getViewport() noexcept { return *viewport; }
    ResetButton& getResetButton() noexcept { return *resetButton; }
    LicenceInfoButton& getLicenceButton() noexcept { return *licenceButton; }

    void resized() override;

private:
    std::unique_ptr<ContentComponent> content;
    std::unique_ptr<juce::Viewport> viewport;
    std::unique_ptr<juce::Component> viewed;
    std::unique_ptr<ResetButton> resetButton;
    std::unique_ptr<LicenceInfoButton> licenceButton;
    sigslot::scoped_connection accessibleConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceInfo)
};
