#pragma once

#include "model/SyncProperty.h"

/** The console's show import, export and creation jobs ("SHOWCONTROL"): what runs and how far
    it got. Message thread. */
struct ShowControlState
{
    explicit ShowControlState (SyncTree* tree);

    /** The show being imported, -1 while none is. */
    SyncProperty<int> showControlImport;
    SyncProperty<int> showControlDelete;
    SyncProperty<int> showControlExportImport;
    SyncProperty<bool> showControlExport;
    SyncProperty<bool> showControlNewFromDefault;
    SyncProperty<bool> showControlNewFromDefaultMuted;
    SyncProperty<bool> showControlUpdating;
    /** The console keeps the application out while it exports a show. */
    SyncProperty<bool> showControlLockoutCorvane;
    SyncProperty<double> showControlProgress;
    SyncProperty<int> showControlLastError;

    JUCE_DECLARE_NON_COPYABLE (ShowControlState)
};
