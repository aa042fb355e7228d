// A session manager for the end-to-end tests: the X session management
// protocol (XSMP) side of a desktop's session, as far as a logout needs it.
//
// On start it prints "SESSION_MANAGER=<address>" on its standard output; a
// program started with that variable registers with it. Then it reads
// commands on its standard input, one a line, and reports on its output:
//   "save"  asks every client to save itself for a shutdown (SaveYourself,
//           both kinds of data, no interaction); prints "saved" once all
//           have answered
//   "die"   tells every client to end (Die); prints "closed" for each
//           client whose connection then closes
// and prints "registered" for every client that registers.
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Client {
    SmsConn connection = nullptr;
    IceConn ice = nullptr;
    bool saving = false;
};

std::vector<Client> clients;
std::vector<IceConn> pending; // accepted, not yet a session client

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

Client* clientOf(SmsConn connection) {
    for (Client& client : clients)
        if (client.connection == connection)
            return &client;
    return nullptr;
}

Status registerClient(SmsConn connection, SmPointer, char* previousId) {
    std::free(previousId);
    char* id = SmsGenerateClientID(connection);
    const Status status = SmsRegisterClientReply(connection, id);
    std::free(id);
    say("registered");
    return status;
}

void saveYourselfDone(SmsConn connection, SmPointer, Bool) {
    if (Client* client = clientOf(connection))
        client->saving = false;
    for (const Client& client : clients)
        if (client.saving)
            return;
    say("saved");
}

void closeConnection(SmsConn connection, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    if (Client* client = clientOf(connection)) {
        IceConn ice = client->ice;
        SmsCleanUp(connection);
        IceSetShutdownNegotiation(ice, False);
        IceCloseConnection(ice);
        client->connection = nullptr;
        client->ice = nullptr;
    }
    say("closed");
}

void setProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn connection, SmPointer) {
    SmsReturnProperties(connection, 0, nullptr);
}

void interactRequest(SmsConn connection, SmPointer, int) {
    SmsInteract(connection);
}

void interactDone(SmsConn, SmPointer, Bool) {}
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void saveYourselfPhase2Request(SmsConn connection, SmPointer) {
    SmsSaveYourselfPhase2(connection);
}

Status newClient(SmsConn connection, SmPointer, unsigned long* mask, SmsCallbacks* callbacks,
                 char**) {
    IceConn ice = SmsGetIceConnection(connection);
    clients.push_back({connection, ice, false});
    std::erase(pending, ice);
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

// Only the test's own programs reach this manager; no authentication.
Bool anyHost(char*) {
    return True;
}

void command(const std::string& line) {
    for (Client& client : clients) {
        if (!client.connection)
            continue;
        if (line == "save") {
            client.saving = true;
            SmsSaveYourself(client.connection, SmSaveBoth, True, SmInteractStyleNone, False);
        } else if (line == "die") {
            SmsDie(client.connection);
        }
    }
}

} // namespace

int main() {
    char error[256] = "";
    if (!SmsInitialize("velotamix-e2e", "1.0", newClient, nullptr, anyHost, sizeof error, error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    for (int i = 0; i < count; ++i)
        IceSetHostBasedAuthProc(listeners[i], anyHost);
    char* address = IceComposeNetworkIdList(count, listeners);
    std::printf("SESSION_MANAGER=%s\n", address);
    std::fflush(stdout);
    std::free(address);

    std::string input;
    for (;;) {
        std::vector<pollfd> watched{{STDIN_FILENO, POLLIN, 0}};
        for (int i = 0; i < count; ++i)
            watched.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        std::vector<IceConn> connections = pending;
        for (const Client& client : clients)
            if (client.ice)
                connections.push_back(client.ice);
        for (IceConn ice : connections)
            watched.push_back({IceConnectionNumber(ice), POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0)
            return 1;

        if (watched[0].revents) {
            char buffer[256];
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0)
                return 0; // the test is done with it
            input.append(buffer, static_cast<size_t>(got));
            for (size_t end; (end = input.find('\n')) != std::string::npos;) {
                command(input.substr(0, end));
                input.erase(0, end + 1);
            }
        }
        for (int i = 0; i < count; ++i) {
            if (!watched[1 + static_cast<size_t>(i)].revents)
                continue;
            IceAcceptStatus status;
            if (IceConn ice = IceAcceptConnection(listeners[i], &status))
                pending.push_back(ice);
        }
        for (size_t k = 0; k < connections.size(); ++k) {
            if (!watched[1 + static_cast<size_t>(count) + k].revents)
                continue;
            // The opening handshake of a pending connection goes on here too.
            IceConn ice = connections[k];
            if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError) {
                std::erase(pending, ice);
                for (Client& client : clients) {
                    if (client.ice == ice) {
                        SmsCleanUp(client.connection);
                        client.connection = nullptr;
                        client.ice = nullptr;
                        say("closed");
                    }
                }
                IceSetShutdownNegotiation(ice, False);
                IceCloseConnection(ice);
            }
        }
    }
}
