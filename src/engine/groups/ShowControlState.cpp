#include "engine/groups/ShowControlState.h"

#include "model/ConsoleIds.h"

namespace
{
    const SyncTreePath& showControlPath()
    {
        static const SyncTreePath path { ConsoleIds::SHOWCONTROL };
        return path;
    }
}

ShowControlState::ShowControlState (SyncTree* tree)
    : showControlImport (tree, showControlPath(), ConsoleIds::showControlImport, -1),
      showControlDelete (tree, showControlPath(), ConsoleIds::showControlDelete, -1),
      showControlExportImport (tree, showControlPath(), ConsoleIds::showControlExportImport, -1),
      showControlExport (tree, showControlPath(), ConsoleIds::showControlExport, false),
      showControlNewFromDefault (tree, showControlPath(), ConsoleIds::showControlNewFromDefault, false),
      showControlNewFromDefaultMuted (tree, showControlPath(), ConsoleIds::showControlNewFromDefaultMuted, false),
      showControlUpdating (tree, showControlPath(), ConsoleIds::showControlUpdating, false),
      showControlLockoutCorvane (tree, showControlPath(), ConsoleIds::showControlLockoutCorvane, false),
      showControlProgress (tree, showControlPath(), ConsoleIds::showControlProgress, 0.0),
      showControlLastError (tree, showControlPath(), ConsoleIds::showControlLastError, 0)
{
}
