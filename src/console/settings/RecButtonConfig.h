#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

struct SystemSettingsProperties;

/** The record-button page of the device configuration. A stand-in until the page is built: it shows its name. */
class RecButtonConfig : public PlaceholderPage
{
public:
    explicit RecButtonConfig (SystemSettingsProperties& /*recordingControl*/) : PlaceholderPage ("RecButtonConfig") {}
};
