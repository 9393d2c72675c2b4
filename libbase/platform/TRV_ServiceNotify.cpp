/*
 * Sends a service's state text to the socket named in the environment, which is read again at each
 * call, so nothing is kept between calls. Notify checks the name and the text, builds the address,
 * sends from a socket of its own and closes it. Error 0 with result 0 therefore means that nobody
 * asked for messages.
 */
#include "platform/TRV_ServiceNotify.h"

#include <errno.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "core/TRV_Errors.h"

namespace {

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

}  // namespace

int TRV_ServiceNotify::IsEnabled()
{
    const char* name = getenv("NOTIFY_SOCKET");
    return name && *name ? 1 : 0;
}

int TRV_ServiceNotify::Notify(const char* state, uint32_t* error)
{
    SetError(error, 0);
    const char* name = getenv("NOTIFY_SOCKET");
    if (!name || !*name)
        return 0;
    if (!state || !*state) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    struct sockaddr_un address;
    memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    const size_t length = strlen(name);
    // A path or an abstract name ('@' stands for the leading zero byte).
    if ((name[0] != '/' && name[0] != '@') || length >= sizeof(address.sun_path)) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    memcpy(address.sun_path, name, length);
    if (name[0] == '@')
        address.sun_path[0] = '\0';
    // The length ends with the name's last byte. For "@abc" it is the offset of sun_path plus 4;
    // with the whole structure's size, the trailing zeros would count as part of the abstract
    // name.
    const socklen_t addressLength = static_cast<socklen_t>(offsetof(struct sockaddr_un, sun_path) + length);

    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        SetError(error, static_cast<uint32_t>(errno));
        return 0;
    }
    const size_t size = strlen(state);
    ssize_t sent;
    do {
        sent = sendto(fd, state, size, MSG_NOSIGNAL, reinterpret_cast<const struct sockaddr*>(&address),
                      addressLength);
    } while (sent < 0 && errno == EINTR);
    // Saved before close, which may overwrite errno.
    const int failure = sent < 0 ? errno : 0;
    close(fd);
    if (sent < 0 || static_cast<size_t>(sent) != size) {
        SetError(error, failure ? static_cast<uint32_t>(failure) : TRV_ERR_ACTION_FAILED);
        return 0;
    }
    return 1;
}
