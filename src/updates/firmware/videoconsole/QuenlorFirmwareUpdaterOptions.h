#pragma once

#include "updates/manifests/UpdateManifests.h"
#include "updates/net/VerifiedDownload.h"

/** What the video console's firmware updater is built with besides the console settings. */
struct QuenlorFirmwareUpdaterOptions
{
    /** Where both manifests are fetched from; an empty server fetches nothing. */
    UpdateServerSettings server;
    /** The private folder the image is downloaded into and kept in between updates. */
    juce::File downloadFolder = getDefaultDownloadFolder();
    /** One percent of a legacy console's install estimate per tick. */
    int legacyTickMs = 1500;
    /** An update that sees no download bytes, no upload progress and no install progress for
        this long fails (a legacy install ends by its estimate instead). */
    int watchdogMs = 180000;
};
