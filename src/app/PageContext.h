#pragma once

namespace quarvel {

class BusyState;
class FilePickers;
class HandlerGuard;
class Prompts;
class Session;

// What every page of the window works with: the session it shows, the busy state its rule
// joins, the guard its handlers run under, the dialog layer and the pickers.
struct PageContext {
    Session& session;
    BusyState& busy;
    const HandlerGuard& guard;
    Prompts& prompts;
    FilePickers& pickers;
};

} // namespace quarvel
