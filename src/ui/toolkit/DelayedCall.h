#pragma once

#include <functional>

/** Calls fn on the message thread once at least `milliseconds` have passed.

    The toolkit's timer thread charges a newly started timer with the time the thread had
    already been asleep (or waiting on a busy message thread), so a plain delayed call can come
    much earlier than asked. This one looks at the clock when it fires and waits out the rest.
*/
void callAfterAtLeast (int milliseconds, std::function<void()> fn);
