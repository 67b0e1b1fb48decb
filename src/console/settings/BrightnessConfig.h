#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

struct BrightnessProperties;

/** The brightness page of the device configuration. A stand-in until the page is built: it shows its name. */
class BrightnessConfig : public PlaceholderPage
{
public:
    explicit BrightnessConfig (BrightnessProperties& /*brightness*/) : PlaceholderPage ("BrightnessConfig") {}
};
