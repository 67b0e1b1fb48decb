#include "console/setup/SourceBlockVLBase.h"

#include "console/setup/ChannelConfigButtons.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/widgets/MultilineLabel.h"

SourceBlockVLBase::SourceBlockVLBase (const SourceBlockReferences& references)
    : refs (references),
      currentChannel (references.tree, { ConsoleIds::SYSTEM }, ConsoleIds::systemChannelSelected, 0)
{
}

SourceBlockVLBase::~SourceBlockVLBase()
{
    message.reset();
    gainAssistButton.reset();
    pairButton.reset();
    shownSource.reset();
}
