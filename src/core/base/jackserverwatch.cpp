#include "core/base/jackserverwatch.h"

#include <cstdio>
#include <jack/jack.h>

JackServerWatch::JackServerWatch(const std::string& clientName)
{
    jack_status_t status{};
    jack_client_t* client = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (client == nullptr) {
        m_gone = true;
        return;
    }
    // Told on JACK's own thread; only the flag is touched there.
    jack_on_info_shutdown(
        client,
        [](jack_status_t code, const char* reason, void* self) { onShutdown(code, reason, self); }, this);
    m_client = client;
}

JackServerWatch::~JackServerWatch()
{
    // After the close the server tells this object nothing more. A gone server makes the
    // close fail at once, which changes nothing here.
    if (m_client != nullptr)
        jack_client_close(static_cast<jack_client_t*>(m_client));
}

void JackServerWatch::onShutdown(int, const char* reason, void* self)
{
    static_cast<JackServerWatch*>(self)->m_gone = true;
    std::fprintf(stderr, "The JACK server has gone: %s\n", reason != nullptr ? reason : "no reason given");
}
