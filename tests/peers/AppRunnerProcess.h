#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <optional>

namespace peers
{
    /** The application runner (velmaro_app_runner) as a child process: the real application
        on a simulated HID bus, with simulated devices that it plugs and unplugs on request.
        Its consoles are at rest (nothing locks the application out). Beside the console
        families that the product admits, the runner admits every product the session builds
        a model for (the wireless units and the microphones), none held back for its version.

        It speaks lines. Commands on its standard input (each answered by a line that starts
        with the command's own word):
            plug <product id, hex> <firmware a.b.c> <serial>   plugs a simulated device of that
                                        product: a console (30 main, 4f compact, 38 streamer), a
                                        LUMO II unit (2e receiver, 2d transmitter) or a USB
                                        microphone (23, 1c, 35, ...) with its sound card; prints
                                        "plug <serial>", or "plug -" for a product none plays
            plug <product id> <firmware> <serial> <updated firmware>   as above; a wireless unit
                                        takes firmware updates (update mode, then back with the
                                        updated firmware, product 30 as 45, 31 as 46; 9.9.9 when
                                        not given); "<product id>@2" plugs it under the second
                                        vendor id
            plug <product id> <firmware> <serial> <updated firmware> asks   as above, and the unit
                                        says it needs an update until it runs the updated
                                        firmware (held back, so a unit that shows its storage on
                                        arrival stays on the HID bus)
            unit <serial>               prints "unit <serial> <id:kind> <product id, decimal>
                                        <firmware> <updates taken> <in update mode> <plugged>
                                        <letters its last update mode heard, or ->" of a wireless
                                        unit ("unit <serial> -" for none)
            updated                     prints "updated <serial>,..." of the wireless units in
                                        the order they entered update mode
            pull <serial> <blocks>      the wireless unit's next update mode leaves the bus after
                                        that many main-image blocks (replug brings it back in
                                        update mode); prints "pull <serial> 0|1"
            memory <serial> <n> nordic|flash|main <address, hex> <length>   prints "memory <MD5>"
                                        of those bytes as the unit's n-th update mode (from 1)
                                        holds them (main: the image its blocks laid out, 0xFF
                                        where none came), or "memory -" for no such update
            unplug <serial> / replug <serial>   any plugged USB device
                                        (a USB transmitter told to show its storage leaves the
                                        bus 400 ms later and its storage appears as a vfat drive
                                        whose volume id is its serial number, holding two
                                        recordings)
            storage <serial>            prints "storage <serial> <mass-storage state, -1 without a
                                        slot> <mass-storage commands received> |<volume root>|"
            storage volumes             prints "storage volumes <id:kind:root> ..." of the storage
                                        volume slots
            onboard [tick|continue]     (after pressing the prompt's tick box or Continue) prints
                                        "onboard <open> <on desktop> <ticked> <main dimmed>
                                        <window x y w h> <content x y w h> <box x y w h>
                                        <button x y w h> <don't-ask setting>" of the onboard
                                        recordings prompt
            link <serial> <1|2> <product id, decimal> [<firmware>]   a transmitter of that product
                                        (0: none) and firmware (1.2.3 unless given) in radio
                                        contact with that slot of the plugged wireless receiver;
                                        prints "link <serial> 1", or 0 for no such unit
                                        (a receiver's slot then reads as paired, 0: not paired)
            offer <serial> <product id, decimal> [<firmware>]   a transmitter of that product (0:
                                        none) in pairing mode near the wireless receiver: its next
                                        search finds it; prints "offer <serial> 0|1"
            searching <serial>          prints "searching <serial> <slot 1 searches 0|1> <slot 2 0|1>"
                                        of the receiver, or "searching <serial> -"
            pairwindow <serial> <ms>    how long the receiver searches without finding a transmitter
                                        before it gives up (30000 unless set); prints "pairwindow <serial> 0|1"
            battery <serial> <percent>  the battery level the plugged wireless unit reports (also
                                        once it comes back); prints "battery <serial> 0|1"
            storagestays <serial>       the USB transmitter of that serial, not plugged yet, stays
                                        on the HID bus when it shows its storage as a drive (it
                                        leaves the bus otherwise); prints "storagestays <serial> 0|1"
            letters <serial> <letter>   prints "letters <serial> <n>" of the letter commands of that
                                        letter the plugged wireless unit received since its writes
                                        were last cleared ("letters <serial> -" for none)
            tiles                       prints "tiles <id:kind>:outdated:<badge colour>:<name>|
                                        <id:kind>:device::|..." of the sidebar's visible tiles
            video <127.x.y.z|auto> <firmware|current> [bare]   a simulated video console at that
                                        loopback address (auto: a free one), answering discovery
                                        with that firmware (current: the one the application
                                        supports) and OSC, holding the studio show with its
                                        media, logo and show files on its SFTP side and playing
                                        its picture on its RTSP port (peers::FullVideoConsole;
                                        bare: none of these); prints "video <address> 1", or
                                        "video - 0" when it cannot listen there or the runner
                                        was started without --discover, after a line "console
                                        problem <address> <what>" for each part that did not start
            video                       prints "video <address>:<slot>:<name> ..." of the video
                                        consoles holding a slot
            video stop <address>        the console stops answering; prints "video stop 0|1"
            video clients <address>     prints "video clients <OSC links the console holds>"
            video lock <address> <n>    the console reports its lock n; prints "video lock 0|1"
            press video <address>       clicks the video console's tile; prints "press video
                                        <address> 0|1", then "video shown <ms>" once its
                                        settings page has painted with the console's link up
            video report <address> <path> [i:<n>|f:<x>|s:<text>]...   the console reports that
                                        message ("_" in a text is a space); prints "video report 0|1"
            video received <address> <path>   prints "video received <n>|<message>|..." of the
                                        messages the console received at that address, as
                                        SimulatedVideoConsole::describe writes them
            video log <address>         prints "video log <n>|<message>|..." of everything the
                                        console received, in order
            video tasks <address>       prints "video tasks <n>": the file tasks the application
                                        queued for that console and has not started ("-" without one)
            video refuse <address> 0|1  the console's file side refuses (1) or allows again (0)
                                        writing into its media folder; prints "video refuse 0|1"
            video system date|storage|bluetooth|info   the device configuration's system page on
                                        that panel; prints "video system 0|1"
            show open                   clicks the settings page's show tile (its window opens);
                                        prints "show open 0|1"
            show logo <file>            presses the show window's Change, whose chooser answers the file
            show import|export <folder> presses Import or Export of the show window, whose chooser
                                        answers the folder (Import asks first: answer with alert
                                        press); prints "show <what> 0|1"
            show overlay                prints "show overlay <shown> <finished> |<message>|" of the
                                        show window's progress overlay
            alert                       prints "alert <open 0|1>|<message>" of JUCE's message box
                                        open over a window
            alert press <button text>   presses that button of it; prints "alert press 0|1"
            tile config|scene|mixer|auto|profiles   clicks that tile of the video console's
                                        menu page; prints "tile <name> 0|1"
            builder                     prints "builder <shown> <content x y w h on screen> <bound id:kind or ->
                                        <mode> <inspect> <dialogue> <OpenGL> <dimmed> <busy overlay>
                                        <console's selectedItem> <media pads> <move mode> <overlay pads>"
                                        of the scene builder window, or "builder -" while no video
                                        console's page shows
            builder cancel              presses the setup dialogue's CANCEL SETUP
            builder close               presses the window's close button
            builder scene|input <n>     clicks that scene or input pad; prints "builder <kind> 0|1"
            builder reassign            clicks the editor's REASSIGN; prints "builder reassign 0|1"
            builder drop <n> <file>     drops a media library file on scene pad n as drag and drop
                                        offers it; prints "builder drop 1", or 0 when the pad refuses it
            builder play <n> <progress> media slot n plays at that progress (0 to 1); prints "builder
                                        play <pad x y w h on screen>", or "builder play -"
            builder trail               prints "builder trail <mode:<n>@<ms>~<off>|move:<0|1>@<ms>~<off>|press@<ms>~<off>> ..."
                                        of the window's mode, its pads' move flag and the pad clicks
                                        since the last trail (followed from the first ask)
            builder links <address>     prints "builder links <n>": the connections on that console's
                                        model records the scene builder follows
            builder title               prints "builder title <length of the console name shown>
                                        <x y w h on screen>" of the window's title bar
            builder rows                prints "builder rows <file>,<file>..." of the media library's
                                        shown rows
            builder delete <file>       presses the delete button of that file's media library row;
                                        prints "builder delete 0|1"
            builder dialogue            prints "builder dialogue <shown 0|1>|<message>" of the
                                        window's question
            builder confirm             presses its first button; prints "builder confirm 0|1"
            builder upload <file>       drops the file on the media library from the desktop
            screen <png>                writes what the X display shows (GL included) as a PNG
            chooser <path>|cancel       the file and folder choosers answer with that path (or are
                                        cancelled) from now on, a moment after they open; each
                                        opening prints "chooser <title>|folder|file"
            ui ...                      what any window shows and the user's mouse and keys on it
                                        (tests/peers/runner/UiCommands.h)
            busy                        prints "busy <shown 0|1> |<text>|" of the main window's
                                        progress overlay
            slots                       prints "slots <id>:<kind> ..." of the occupied slots
            models                      prints "models <model device id> ..." of those slots
            suspended                   prints "suspended 0|1"
            held                        prints "held <id>:<kind> ..." of plugged consoles held back
                                        (no slot: their firmware must be updated first)
            window                      prints "window <visible> <w> <h> <visible desktop windows> <x> <y>"
            click close|minimise        clicks that title-bar button
            restart                     emits the application's restart signal
            keptoff [<name>...]         prints "keptoff <ms>": how long the message thread and the threads
                                        whose names begin with a name have so far been ready to run
                                        but kept off the processors (the machine's load)
            lock                        prints "lock 0|1": the application's own lock is held
            watch start                 starts (again) measuring how long the message thread is held
                                        at a stretch, the machine's load left out; prints "watch start 1"
            watch longest               prints "watch longest <ms>" of the longest hold since the start
                                        (or "watch longest -" before any start)
            updater                     prints "updater <offered 0|1> <thread running 0|1>"
            firmware                    prints "firmware <online 0|1>"
            press <serial or address>   clicks that device's tile in the sidebar (as code does: a
                                        modal box does not hold the click back)
            where <serial>              prints "where <serial> <x y w h on screen>" of that device's
                                        sidebar tile, or "where <serial> -" while none shows
            page                        prints "page <model page shown in settings, or ->|<lock-outs
                                        shown, comma-separated>", the page one of ydMicro vlT2
                                        clLumo2 kvUsbPlus wLumo2 wPeska wDravik wSarn txPairing1
                                        txPairing2 talvoUsb kv1FifthGen quenlor
            back                        clicks the title bar's Back; prints "back 0" when it is not shown
            hold <serial> / release <serial>   the console sends nothing / sends its whole state
            console <serial> <NODE> <property> <value>   that console changes its own value
                                        (true/false, a whole number, or text); prints
                                        "console <serial> 0|1"
            pads open / pads <index> <type>   opens the console's pad editor and presses its Transfer
                                        Mode Continue / selects that pad and gives it that type;
                                        prints "pads 0|1"
            plektrainfo                 asks for the streamer's device information pop-up
            mode <n>                    sets the console pages' UI mode
            config <tab> <page>         sets the device configuration's tab, then its page
            channel <n>                 asks for the channel configuration window of channel n as its
                                        strip's gear does (the streamer's: selects that channel on the
                                        console first, as only the selected strip's gear can be pressed)
            calling open|close          opens the calling window on its home page, or closes it
            appsettings 0|1             hides or shows the application settings page
            settings <serial>           opens the settings of the selected device, as the title
                                        bar's settings button does; prints "settings <serial> 0|1"
            shell                       prints "shell <selected id:kind> <settings id:kind> <ui mode>
                                        <synchronising overlay> <no-device overlay> <hint> <settings page>
                                        <multiple-devices alert> <visible tiles> <attached console ids, comma-separated, or ->
                                        <QuenlorSettings@<id:kind> while the video console's page shows, or ->"
                                        (flags 0|1)
            dismiss                     closes the multiple-devices alert; prints "dismiss 0" when none
            fw open|all|close           opens the firmware update window / presses its Update All or Close
            fw ready                    presses the wireless warning's "ready" button while it shows
                                        (a wireless unit's update, or Update All with one listed,
                                        asks first); prints "fw ready 0|1"
            fw update|retry <serial>    presses that console's or wireless unit's row button ("fw update 0" when not shown)
            fw rows                     prints "fw rows <open> <busy> <close enabled> <update all enabled>
                                        <id:kind:current:latest:controls>,... |<title>|<subtitle>"
                                        (controls: U update, R retry, E erase, T tick, P progress, F failed, N not connected,
                                        C checking the battery, B battery low)
            fw window                   prints "fw window <shown> <content w> <content h> <main dimmed> <window w>"
            fw snap <png> / snap <png>  writes the firmware window's content / the main window's as a PNG
            refuse <serial> <n>         the console refuses its next n installs
            installs <serial>           prints "installs <serial> <install commands> <firmware>"
            app prompt                  prints "app prompt <shown> <title, lines joined by />|<second button>"
            app press 1|2               presses the application update prompt's first or second button
            app window                  prints "app window <shown> <progress>|<text>|<button>"
            app close                   presses the update box's button
            row <name>                  presses the recordings list's row of that name; the row takes the focus
            key space                   hands the window a space key; prints "key <consumed 0|1> <focused class>"
            transport <button>          clicks play, back, forward, next, previous, search, zoomin or
                                        zoomout of the waveform panel ("transport 0" when hidden or disabled)
            player                      prints "player <playing> <position> <length> <rate> <selected index> |<first file>|"
            waveform                    prints "waveform <showing> <waveform> <unavailable> <timeline> <play-head x>
                                        <waveform position> <zoom> <min zoom> <max zoom> <previous enabled>
                                        <next enabled> <selection start> <selection end> |<export button>|<elapsed>|"
            seek <seconds>              the panel seeks there; prints "seek <position>"
            audio clear / audio <file>  forgets what the fake output heard / writes its first channel
                                        there as raw floats; prints "audio <samples>"
            writes <serial> [clear]     prints "writes <serial> <n> <name>,..." (or "-") of what that
                                        device received since the last clear: a console's
                                        synchroniser messages (a property change by its property's
                                        name, any other as "tree"), a wireless unit's parameter writes
                                        ("c<command>"), a microphone's setting writes ("s<number>");
                                        clear forgets them after printing
            question usb|apply          on the console's multitrack page, chooses the USB output's
                                        pre-fader (which asks first) / presses the question's Apply;
                                        "question" alone prints "question <shown 0|1>" of the question
            popups                      prints "popups <class>,..." (or "-") of what shows over the
                                        main component (the sidebar and the page area aside)
            dialog                      prints "dialog <shown 0|1> <strips> <block> <w> <h> <parts>" of the
                                        selected console's channel configuration dialog: the
                                        streamer's strips that show themselves selected (a digit each,
                                        1 selected; "-" on a mixing console), the source block its
                                        left column shows (mic, inst, headset, wifi, usb2, digital,
                                        pads, calling, other, or - for none), its size and how many
                                        components show inside it
            transfer <serial>           prints "transfer <serial> <the console's transferModeType, or ->"
            quit                        asks the application to quit
        Lines it prints on its own: "step <name>" for each start-up and shutdown step,
        "messagebox <title>|<message>" for each message box (answered with its first button),
        "painted <w> <h>" on the main window's first paint, "announce <text>" for each screen-reader
        announcement, "bell" for each alert sound (JUCE rings the terminal bell, as when a modal
        box refuses a click elsewhere), "exit <code>" at the end.

        Options: --device <pid hex>:<firmware>:<serial> (or --console; repeatable, plugged before
        start), --discover-video-consoles or --discover (video consoles are discovered with the
        application's own discovery options: inside
        scripts/in-sandbox only, where it refuses to start otherwise; it waits for the discovery
        tests' lock and holds it),
        --ca <pem> (the update server's certificate authority), --downloads <folder>,
        --own-lock-timeout <ms> (how long start-up waits for the application's own lock),
        --required <pid hex>:<version> (the firmware table holds that product back below the
        version; repeatable), --built-in-archive <file> (an archive the build does not carry, registered under its
        file's name), --flash-loader <starter file>,<loader file> (the wireless flash loader's
        programs),
        --empty (an empty JUCE window instead of the application, for comparison). */
    class AppRunnerProcess
    {
    public:
        struct Environment
        {
            /** Added to (or replacing in) the test's own environment. */
            juce::StringPairArray variables;
            /** Removed from it. */
            juce::StringArray removed;
        };

        AppRunnerProcess() = default;
        ~AppRunnerProcess();

        /** The runner binary next to the tests. */
        static juce::File getRunnerBinary();

        bool start (const juce::StringArray& arguments, const Environment& environment);

        void send (const juce::String& command);

        /** The next line the runner printed, or nothing after the time-out (or at its end). */
        std::optional<juce::String> readLine (std::chrono::milliseconds timeout = std::chrono::milliseconds (10000));

        /** Reads until a line starting with the prefix; the lines passed are kept. */
        std::optional<juce::String> waitFor (const juce::String& prefix,
                                             std::chrono::milliseconds timeout = std::chrono::milliseconds (20000));

        /** Sends the command and waits for the answer line starting with its first word. */
        std::optional<juce::String> ask (const juce::String& command,
                                         std::chrono::milliseconds timeout = std::chrono::milliseconds (10000));

        /** Every line read so far. */
        const juce::StringArray& getTranscript() const noexcept { return transcript; }

        /** Waits for the process to end; its exit code, or nothing after the time-out. */
        std::optional<int> waitForExit (std::chrono::milliseconds timeout = std::chrono::milliseconds (20000));

        bool isRunning();
        void kill();
        int getPid() const noexcept { return pid; }

    private:
        /** Reads what the child has written within the time; false when nothing came. */
        bool fill (int timeoutMs);

        int pid = -1;
        int toChild = -1, fromChild = -1;
        std::optional<int> exitCode;
        juce::String pending;
        juce::StringArray transcript;

        JUCE_DECLARE_NON_COPYABLE (AppRunnerProcess)
    };
}
