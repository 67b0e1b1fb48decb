#pragma once

#include "engine/session/Session.h"

/** The session the application builds. The storage handling of the wireless transmitters
    that show their recordings as a USB drive comes here with the wireless systems; until
    then it is the plain session. */
class CorvaneSession : public Session
{
public:
    using Session::Session;
};
