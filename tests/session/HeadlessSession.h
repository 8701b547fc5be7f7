#pragma once

#include "session/Session.h"
#include "support/RecordingSinks.h"
#include "support/ScriptedPrompts.h"

namespace quarvel::test {

// A session as the command line drives one: no window, every report recorded.
struct HeadlessSession {
    RecordingLog log;
    RecordingProgress progress;
    CountingPump pump;
    ScriptedPrompts prompts;
    Session session{Reporting{log, progress, pump, prompts}};
};

} // namespace quarvel::test
