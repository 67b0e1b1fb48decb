#pragma once

#include "devices/videoconsole/shows/QuenlorSFTPClient.h"

/** What the deployment decides for every video console's device object: the SFTP login and
    folders, the factory reset number. Kept apart from the device object so that its owner
    can hold one without the whole console model. */
struct QuenlorDeviceSettings
{
    /** The key file and the base folder; an empty base folder is the account's default
        (SettingsDefaults::videoConsoleBaseFolderFor). */
    QuenlorSFTPClient::Options sftp;
    juce::String sftpUser { "weston" };
    int factoryResetCode = 0;
};
