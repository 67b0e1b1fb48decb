#pragma once

#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"
#include "videoconsole/ui/media/MediaLibraryPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The search field and the kind filter of the media library. The chosen kinds (videos,
    graphics, sounds) show as chips under the field; clicking a chip removes its kind. The
    library filters its rows from searchText and selectedExtensions. Message thread. */
class MediaLibraryPanel::FilterPanel : public juce::Component,
                                       private juce::TextEditor::Listener
{
public:
    /** One chosen kind under the search field; a click anywhere on it removes the kind. */
    class ExtensionIndicator : public juce::Component
    {
    public:
        explicit ExtensionIndicator (const juce::String& label);
        ~ExtensionIndicator() override;

        sigslot::signal<> removeClicked;

        const juce::String& getLabel() const noexcept { return label; }
        juce::DrawableButton& getRemoveButton() noexcept { return removeButton; }

        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        const juce::String label;
        juce::DrawableButton removeButton;
    };

    /** The look of the kind menu: a dark list with a green tick beside the chosen kinds. */
    class LookAndFeel : public VLZephanLookAndFeel
    {
    public:
        LookAndFeel();
        ~LookAndFeel() override;

        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                const juce::Colour* textColour) override;
        juce::Font getPopupMenuFont() override;
        void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                        int& idealWidth, int& idealHeight) override;

    private:
        std::unique_ptr<juce::Drawable> tickIcon;
    };

    enum Kind
    {
        videos = 1,
        graphics = 2,
        sounds = 3
    };

    FilterPanel();
    ~FilterPanel() override;

    Property<juce::String> searchText;
    Property<std::vector<juce::String>> selectedExtensions;

    /** A kind's extensions: the console's video, image or audio list. */
    static const std::vector<juce::String>& extensionsOf (int kind);

    void setKindSelected (const std::vector<juce::String>& extensions, bool add);
    bool isKindSelected (const std::vector<juce::String>& extensions) const;

    /** Opens the kind menu under the filter button; a chosen kind is toggled. */
    void showFilterMenu();
    /** What a result of the kind menu does: 1 to 3 toggle their kind, anything else nothing. */
    void menuResult (int result);

    juce::TextEditor& getSearchField() noexcept { return searchField; }
    juce::DrawableButton& getFilterButton() noexcept { return filterButton; }
    ExtensionIndicator& getIndicator (int kind) noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void textEditorTextChanged (juce::TextEditor&) override;
    void updateIndicators();

    std::unique_ptr<juce::Drawable> searchIcon;
    juce::TextEditor searchField;
    juce::DrawableButton filterButton;
    ExtensionIndicator videosChip, graphicsChip, soundsChip;
    std::unique_ptr<LookAndFeel> menuLook;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FilterPanel)
    JUCE_DECLARE_NON_COPYABLE (FilterPanel)
};
