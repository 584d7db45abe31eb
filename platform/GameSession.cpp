// Start and end of the application object, the same for every backend.
#include "platform/GameSession.h"

#include <cstdio>

#include "platform/Files.h"
#include "runtime/Diagnostic.h"
#include "runtime/Runtime.h"

namespace korvane {

GameSession::GameSession(WindowProcedure& procedure, ApplicationFactory makeApplication) : m_procedure(procedure) {
    m_display = make<Vdisplay>();
    m_application = makeApplication();
    // The procedure is given the application before the application is given its display and size.
    m_procedure.setApplication(m_application);
    m_application->setDisplay(m_display);
    m_application->setSize(m_procedure.gameWidth(), m_procedure.gameHeight());
}

GameSession::~GameSession() {
    // The procedure is detached first so that no message reaches a viewport whose tree is being
    // taken apart; the application's reference is then dropped before the display's.
    m_procedure.setApplication(nullptr);
    m_application->removeAllDeep();
    m_application = nullptr;
    m_display = nullptr;
}

bool endRun(PlatformHost& host, WindowProcedure& procedure, int64_t elapsedMs) {
    // Every output is attempted even when an earlier one failed; the result is true only when the
    // recording, the sound file and the state log all succeeded.
    const bool recorded = procedure.recorder().finish(elapsedMs, procedure.screen());
    const std::string& audio = host.options().audioOut;
    // Sound stops before its track is read for the file.
    host.stopSound();
    const bool audioWritten = audio.empty() || writeWav(audio, host.soundTrack().samples(), elapsedMs);
    if (!audioWritten) report("cannot write %s", audio.c_str());
    const bool stateWritten = host.closeLogs();
    // The host is uninstalled only after its logs are closed, and the runtime's tables are
    // released last.
    setHost(nullptr);
    releaseRuntime();
    return recorded && audioWritten && stateWritten;
}

bool beginRun(PlatformHost& host, WindowProcedure& procedure, std::vector<ScriptEvent> script) {
    std::string error;
    // When the recorder fails, the state log is not opened; in either failure the host is not
    // installed and the script is not set.
    if (!procedure.recorder().open(host.options(), error) || !host.openStateLog(error)) {
        report("%s", error.c_str());
        return false;
    }
    procedure.setScript(std::move(script));
    setHost(&host);
    return true;
}

int runOnCallingThread(PlatformHost& host, WindowProcedure& procedure, std::vector<ScriptEvent> script,
                       ApplicationFactory makeApplication) {
    if (!beginRun(host, procedure, std::move(script))) return 1;
    {
        GameSession session(procedure, makeApplication);
        // Script events due at time zero are delivered before the game's first frame.
        procedure.deliverDue(0);
        session.application()->run();
    }
    return endRun(host, procedure, host.elapsed()) ? 0 : 1;
}

}  // namespace korvane
