#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <type_traits>
#include <vector>

class CorvaneApplication;
class Session;

namespace runner
{
    /** A command line as the runner read it, with the application it acts on. */
    struct Request
    {
        juce::String line;
        /** The line's words; the first is the command's name. */
        juce::StringArray words;
        /** Null before the application runs and after it has gone. */
        CorvaneApplication* app = nullptr;
        /** The running engine's session, or null. */
        Session* session = nullptr;

        /** The rest of the line after its first n words (a text or a path with spaces). */
        juce::String after (int n) const;
    };

    /** Answers a command; false when the command, though its words fit, is not one it takes
        now (the next form that fits is tried, then the name's otherwise, then "unknown"). */
    using Answer = std::function<bool (const Request&)>;

    /** The runner's commands: each form with its one-line help and what answers it.

        A form is the command's words: a literal word, "<what>" for any one word (the text in
        the brackets only says what it is), "[...]" around a last word or words that may be left
        out, and "<what>..." last for one word or more ("[<what>...]" for any number). A line
        fits a form when it has the form's number of words and its literal words where the form
        has them. Of the forms a line fits, the one with a literal word where the other has a
        placeholder, the first such place from the left deciding, answers first. */
    class CommandTable
    {
    public:
        /** Adds a form. An answer that returns nothing takes every line that fits. A malformed
            form, an empty help text or a second form of the same shape ends the runner: the
            table is the runner's own, and a test would otherwise get "unknown" for a command
            that is there. */
        template <typename Fn>
        void add (const juce::String& form, const juce::String& help, Fn respond)
        {
            if constexpr (std::is_void_v<std::invoke_result_t<Fn&, const Request&>>)
                addForm (form, help, [respond] (const Request& r) mutable {
                    respond (r);
                    return true;
                });
            else
                addForm (form, help, Answer (std::move (respond)));
        }

        /** What answers a line of that name that no form took; "unknown <name>" without it (or
            when it returns false). */
        void otherwise (const juce::String& name, Answer respond);

        /** Answers the line (its words not empty). */
        void answer (const Request& request) const;

        /** "<form>" and "<help>" of each form of that name (every form when empty), by name,
            each name's forms in the order they were added. */
        std::vector<std::pair<juce::String, juce::String>> describe (const juce::String& name = {}) const;

    private:
        struct Word
        {
            juce::String text;
            bool literal = true;
        };

        struct Form
        {
            juce::String text, help;
            std::vector<Word> words;
            int least = 0, most = 0;
            Answer answer;

            bool fits (const juce::StringArray& line) const;
            bool literalAt (int index) const;
        };

        void addForm (const juce::String& form, const juce::String& help, Answer respond);

        std::map<juce::String, std::vector<Form>> forms;
        std::map<juce::String, Answer> fallbacks;
    };

    // Each family of commands adds its forms, in its own file (the "ui" family: UiCommands.h).
    void addDeviceCommands (CommandTable&);
    void addConsoleCommands (CommandTable&);
    void addWirelessCommands (CommandTable&);
    void addVideoConsoleCommands (CommandTable&);
    void addSceneBuilderCommands (CommandTable&);
    void addShellCommands (CommandTable&);
    void addRecordingCommands (CommandTable&);
    void addUpdateCommands (CommandTable&);
    void addProbeCommands (CommandTable&);

    /** Every family's commands, and "help". */
    const CommandTable& commands();
}
