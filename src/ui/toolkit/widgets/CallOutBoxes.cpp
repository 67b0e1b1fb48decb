#include "ui/toolkit/widgets/CallOutBoxes.h"

void dismissEnclosingCallOutBox (juce::Component* component)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
    {
        if (auto* box = dynamic_cast<juce::CallOutBox*> (c))
        {
            box->exitModalState (0);
            return;
        }
    }
}
