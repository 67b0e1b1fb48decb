#include "engine/groups/CurrentShowState.h"

#include "model/ConsoleIds.h"

CurrentShowState::CurrentShowState (SyncTree* tree)
    : currentShowName (tree, { ConsoleIds::CURRENTSHOW }, ConsoleIds::currentShowName, {}),
      currentShowIcon (tree, { ConsoleIds::CURRENTSHOW }, ConsoleIds::currentShowIcon, 0),
      currentShowUUID (tree, { ConsoleIds::CURRENTSHOW }, ConsoleIds::currentShowUUID, {})
{
}
