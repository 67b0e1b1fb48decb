#pragma once

#include <juce_core/juce_core.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <string>

namespace testsupport
{
    /** Switches the process's number formatting (C and C++) to a locale whose decimal point
        is a comma, for as long as it lives, and restores the previous one after.

        The locale is compiled on the spot with glibc's localedef from a definition that holds
        only LC_NUMERIC, into a private folder named by LOCPATH, so nothing needs to be
        installed. isActive() says whether the switch took effect. */
    class DecimalCommaLocale
    {
    public:
        DecimalCommaLocale()
        {
            previousC = std::setlocale (LC_ALL, nullptr);

            if (const char* lp = std::getenv ("LOCPATH"))
                previousLocPath = lp;

            folder = juce::File::createTempFile ("locale");
            folder.createDirectory();

            auto source = folder.getChildFile ("comma_locale");
            source.replaceWithText ("LC_NUMERIC\n"
                                    "decimal_point \"<U002C>\"\n"
                                    "thousands_sep \"<U002E>\"\n"
                                    "grouping 3;3\n"
                                    "END LC_NUMERIC\n");

            juce::ChildProcess localedef;

            if (localedef.start (juce::StringArray { "localedef", "-c", "-i", source.getFullPathName(),
                                                     folder.getChildFile (localeName).getFullPathName() }))
            {
                localedef.readAllProcessOutput();   // warnings about the categories left out
                localedef.waitForProcessToFinish (120000);
            }

            ::setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);

            if (std::setlocale (LC_ALL, localeName) != nullptr)
            {
                try
                {
                    previousCpp = std::locale::global (std::locale (localeName));
                    cppSwitched = true;
                }
                catch (const std::runtime_error&)
                {}

                char text[16] {};
                std::snprintf (text, sizeof (text), "%.1f", 1.5);
                active = cppSwitched && std::string (text) == "1,5";
            }
        }

        ~DecimalCommaLocale()
        {
            if (cppSwitched)
                std::locale::global (previousCpp);

            std::setlocale (LC_ALL, previousC.c_str());

            if (previousLocPath.empty())
                ::unsetenv ("LOCPATH");
            else
                ::setenv ("LOCPATH", previousLocPath.c_str(), 1);

            folder.deleteRecursively();
        }

        bool isActive() const noexcept { return active; }

        static constexpr const char* localeName = "xx_XX";

    private:
        std::string previousC, previousLocPath;
        std::locale previousCpp;
        juce::File folder;
        bool cppSwitched = false, active = false;

        JUCE_DECLARE_NON_COPYABLE (DecimalCommaLocale)
    };
}
