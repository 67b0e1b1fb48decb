#pragma once

#include "console/processing/MasterProcType.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

/** The master processing page of the device configuration: two large buttons, "Master
    Zazorudaz" and "Output Delay", each asking the container to open its master-processing
    dialog on that processor. The page edits nothing itself. Message thread only. */
class MasterProcessingConfig : public juce::Component
{
public:
    /** A framed, shaded plate with its caption; darker while pressed. */
    class ProcButton : public juce::Button
    {
    public:
        explicit ProcButton (MasterProcType type);

        juce::Label& getCaption() noexcept { return caption; }
        /** The gradient's two colours for the pressed or released state. */
        static std::pair<juce::Colour, juce::Colour> getGradient (bool isDown);

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::Label caption;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcButton)
    };

    MasterProcessingConfig (sigslot::signal_st<MasterProcType>& masterProcRequest, Property<bool>& settingsAccessible);
    ~MasterProcessingConfig() override;

    ProcButton& getZazorudazButton() noexcept { return zazorudazButton; }
    ProcButton& getDelayButton() noexcept { return delayButton; }

    void resized() override;

private:
    sigslot::signal_st<MasterProcType>& masterProcRequest;
    ProcButton zazorudazButton { MasterProcType::zazorudaz }, delayButton { MasterProcType::outputDelay };
    sigslot::scoped_connection accessibleConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterProcessingConfig)
};
