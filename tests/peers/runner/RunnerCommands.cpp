#include "RunnerCommands.h"

#include "RunnerState.h"
#include "UiCommands.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace runner
{
    juce::String Request::after (int n) const
    {
        auto rest = line.trim();

        for (int i = 0; i < n; ++i)
            rest = rest.fromFirstOccurrenceOf (" ", false, false).trimStart();

        return rest.trim();
    }

    bool CommandTable::Form::literalAt (int index) const
    {
        // Past the form's last word only a last "<what>..." takes words.
        return index < (int) words.size() && words[(size_t) index].literal;
    }

    bool CommandTable::Form::fits (const juce::StringArray& line) const
    {
        if (line.size() < least || line.size() > most)
            return false;

        for (int i = 0; i < line.size(); ++i)
            if (literalAt (i) && line[i] != words[(size_t) i].text)
                return false;

        return true;
    }

    void CommandTable::addForm (const juce::String& form, const juce::String& help, Answer respond)
    {
        const auto refuse = [&form] (const char* why) {
            std::fputs (("runner command table: \"" + form + "\" " + why + "\n").toRawUTF8(), stderr);
            std::abort();
        };

        Form f;
        f.help = help.trim();
        f.answer = std::move (respond);
        auto tokens = juce::StringArray::fromTokens (form, " ", "");
        tokens.removeEmptyStrings();
        f.text = tokens.joinIntoString (" ");
        bool optionalSeen = false;

        for (int i = 0; i < tokens.size(); ++i)
        {
            auto token = tokens[i];
            const auto optional = token.startsWith ("[") && token.endsWith ("]");

            if (optional)
                token = token.substring (1, token.length() - 1);
            else if (optionalSeen)
                refuse ("has a required word after one that may be left out");

            const auto rest = token.endsWith ("...");

            if (rest && i != tokens.size() - 1)
                refuse ("has words after \"...\"");

            if (rest)
                token = token.dropLastCharacters (3);

            Word w;
            w.literal = ! (token.startsWith ("<") && token.endsWith (">"));
            w.text = token;

            if (token.isEmpty() || (w.literal && token.containsAnyOf ("<>[]")) || (i == 0 && (! w.literal || optional || rest)))
                refuse ("has a malformed word");

            optionalSeen = optionalSeen || optional;
            f.least += optional ? 0 : 1;
            f.most = rest ? INT_MAX : f.most + 1;
            f.words.push_back (w);
        }

        if (tokens.isEmpty())
            refuse ("is empty");

        if (f.help.isEmpty())
            refuse ("has no help");

        // The same shape twice: the second would never answer.
        const auto shape = [] (const Form& x) {
            juce::StringArray out;

            for (const auto& w : x.words)
                out.add (w.literal ? w.text : "<>");

            return out.joinIntoString (" ") + " " + juce::String (x.least) + " " + juce::String (x.most);
        };
        auto& named = forms[tokens[0]];

        for (const auto& other : named)
            if (shape (other) == shape (f))
                refuse ("is there twice");

        named.push_back (std::move (f));
    }

    void CommandTable::otherwise (const juce::String& name, Answer respond)
    {
        fallbacks[name] = std::move (respond);
    }

    void CommandTable::answer (const Request& request) const
    {
        const auto& name = request.words[0];
        std::vector<const Form*> fitting;

        if (const auto named = forms.find (name); named != forms.end())
            for (const auto& f : named->second)
                if (f.fits (request.words))
                    fitting.push_back (&f);

        // A literal word, where the other form takes any word, is the more particular form.
        std::stable_sort (fitting.begin(), fitting.end(), [count = request.words.size()] (const Form* a, const Form* b) {
            for (int i = 1; i < count; ++i)
                if (a->literalAt (i) != b->literalAt (i))
                    return a->literalAt (i);

            return false;
        });

        for (const auto* f : fitting)
            if (f->answer (request))
                return;

        if (const auto fallback = fallbacks.find (name); fallback != fallbacks.end() && fallback->second (request))
            return;

        emit ("unknown " + name);
    }

    std::vector<std::pair<juce::String, juce::String>> CommandTable::describe (const juce::String& name) const
    {
        std::vector<std::pair<juce::String, juce::String>> out;

        for (const auto& [formName, named] : forms)
            if (name.isEmpty() || name == formName)
                for (const auto& f : named)
                    out.emplace_back (f.text, f.help);

        return out;
    }

    const CommandTable& commands()
    {
        static const CommandTable table = [] {
            CommandTable t;
            addDeviceCommands (t);
            addConsoleCommands (t);
            addWirelessCommands (t);
            addVideoConsoleCommands (t);
            addSceneBuilderCommands (t);
            addShellCommands (t);
            addRecordingCommands (t);
            addUpdateCommands (t);
            addProbeCommands (t);
            addUiCommands (t);

            t.add ("help [<name>]", "prints \"help <n>\", then \"help <form>\\t<what it does>\" of each of the n forms of every command (of that command)",
                   [] (const Request& r) {
                       const auto lines = commands().describe (r.words[1]);
                       emit ("help " + juce::String ((int) lines.size()));

                       for (const auto& [form, help] : lines)
                           emit ("help " + form + "\t" + help);
                   });
            return t;
        }();

        return table;
    }
}
