#pragma once

#include "model/SystemAndOutputProperties.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

/** The headphone outputs the console reports, 0 to 3. */
using HeadphoneOutputs = decltype (DeviceStateProperties::headphones);

/** The headphone page of the device configuration: each output's type and colour. A
    stand-in until the page is built: it shows its name and the number of outputs. */
class HeadphonesConfig : public PlaceholderPage
{
public:
    HeadphonesConfig (HeadphoneOutputs& /*outputs*/, Property<bool>& /*settingsAccessible*/, int numberOfOutputs, juce::String name)
        : PlaceholderPage (std::move (name)),
          numOutputs (numberOfOutputs)
    {
    }

    /** Emitting it hides the colour picker. */
    sigslot::signal_st<> closePicker;

    int getNumOutputs() const noexcept { return numOutputs; }

private:
    const int numOutputs;
};

/** The main console's four headphone outputs. */
class HeadphonesConfigVLT2 : public HeadphonesConfig
{
public:
    HeadphonesConfigVLT2 (HeadphoneOutputs& outputs, Property<bool>& settingsAccessible)
        : HeadphonesConfig (outputs, settingsAccessible, 4, "HeadphonesConfigVLT2")
    {
    }
};

/** The compact console's two headphone outputs. */
class HeadphonesConfigBrisa : public HeadphonesConfig
{
public:
    HeadphonesConfigBrisa (HeadphoneOutputs& outputs, Property<bool>& settingsAccessible)
        : HeadphonesConfig (outputs, settingsAccessible, 2, "HeadphonesConfigBrisa")
    {
    }
};
