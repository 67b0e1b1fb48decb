#include "ui/toolkit/widgets/HelpPageLauncher.h"

bool isOpenableHelpPage (const juce::String& address)
{
    if (! address.startsWith ("https://"))
        return false;

    for (auto p = address.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '$' || juce::CharacterFunctions::isWhitespace (c))
            return false;
    }

    // A host must follow the scheme: juce::URL would take the path of "https:///x" for one.
    const auto authority = address.substring (8).upToFirstOccurrenceOf ("/", false, false).upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);

    if (authority.isEmpty() || authority.startsWithChar (':'))
        return false;

    const juce::URL url (address);
    return url.isWellFormed() && url.getScheme() == "https" && url.getDomain().isNotEmpty();
}

bool openHelpPage (const juce::String& address)
{
    if (! isOpenableHelpPage (address))
        return false;

    // The launches still running; those that have ended are reaped and dropped on the next
    // call, so none stays behind as a zombie for long.
    static juce::OwnedArray<juce::ChildProcess> launches;

    for (int i = launches.size(); --i >= 0;)
        if (! launches.getUnchecked (i)->isRunning())
            launches.remove (i);

    auto process = std::make_unique<juce::ChildProcess>();

    if (! process->start (juce::StringArray { "xdg-open", address }, 0))
        return false;

    launches.add (process.release());
    return true;
}
