/*
 * Turns the bytes handed to Write into a gzip file through one deflate stream held in State.
 * Create, OpenEmpty and OpenEmptyOf differ in how the file is opened and lead into Start, which
 * sets up descriptor, stream and header; Write and Close then give their input to Flush, which
 * runs deflate and empties its output into the file. One object serves one file: State stays after
 * Close, and Start refuses while it exists. The gzip trailer comes from Close, so the file is
 * complete once Close has returned 1.
 */
#include "fs/TRV_GZFileEx.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_ReplaceFile.h"

namespace {

constexpr size_t kOutput = 131072;
constexpr int kLevel = 6;
// windowBits 15 plus 16: a gzip wrapper.
constexpr int kGzipWindow = 15 + 16;

}  // namespace

// Must stay at one address: zlib keeps pointers to Stream and Header, and Header points into Name.
// Moving the unique_ptr leaves them valid, moving a State would not.
struct TRV_GZFileEx::State {
    int Fd = -1;
    z_stream Stream{};
    gz_header Header{};
    std::string Name;
    std::vector<unsigned char> Out;
    // True while both the descriptor and the deflate state need releasing; the destructor and
    // Close go by it.
    bool Open = false;
};

TRV_GZFileEx::TRV_GZFileEx() = default;

TRV_GZFileEx::~TRV_GZFileEx()
{
    if (m_State && m_State->Open) {
        deflateEnd(&m_State->Stream);
        close(m_State->Fd);
    }
}

int TRV_GZFileEx::Create(const char* path, const char* originalName, uint32_t* error, uint32_t mode)
{
    return Start(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode, originalName, error);
}

int TRV_GZFileEx::OpenEmpty(const char* path, const char* originalName, uint32_t* error)
{
    if (const int held = TRV_HeldFileOf(path); held >= 0)
        return OpenEmptyOf(held, originalName, error);
    return Start(path, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0, originalName, error);
}

int TRV_GZFileEx::OpenEmptyOf(int descriptor, const char* originalName, uint32_t* error)
{
    if (descriptor < 0) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // The descriptor's entry in /proc is the file itself, not a name.
    const std::string held = "/proc/self/fd/" + std::to_string(descriptor);
    // O_NOFOLLOW is left out because the /proc entry is itself a link, which the flag would
    // refuse. The descriptor opened here is a second one; the caller's stays open.
    return Start(held.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC, 0, originalName, error);
}

int TRV_GZFileEx::Start(const char* path, int flags, uint32_t mode, const char* originalName, uint32_t* error)
{
    if (!path || !*path || m_State) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    auto state = std::make_unique<State>();
    state->Fd = open(path, flags, mode);
    if (state->Fd < 0) {
        if (error)
            *error = errno == EEXIST ? TRV_ERR_ALREADY_EXISTS : TRV_TranslateOsError(errno);
        return 0;
    }
    if (deflateInit2(&state->Stream, kLevel, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        close(state->Fd);
        if (error)
            *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    state->Open = true;
    if (originalName && *originalName) {
        const char* slash = strrchr(originalName, '/');
        state->Name = slash ? slash + 1 : originalName;
        state->Header.name = reinterpret_cast<Bytef*>(state->Name.data());
        state->Header.os = 3;  // Unix
        deflateSetHeader(&state->Stream, &state->Header);
    }
    state->Out.resize(kOutput);
    m_State = std::move(state);
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}

int TRV_GZFileEx::Flush(int finish, uint32_t* error)
{
    State* s = m_State.get();
    // Each round offers deflate the whole buffer and writes what it produced: 131072 less an
    // avail_out of 131000 is 72 bytes.
    for (;;) {
        s->Stream.next_out = s->Out.data();
        s->Stream.avail_out = static_cast<uInt>(s->Out.size());
        const int result = deflate(&s->Stream, finish ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_ERROR) {
            if (error)
                *error = TRV_ERR_COMPRESS;
            return 0;
        }
        const size_t produced = s->Out.size() - s->Stream.avail_out;
        size_t written = 0;
        while (written < produced) {
            const ssize_t n = write(s->Fd, s->Out.data() + written, produced - written);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (error)
                    *error = TRV_TranslateOsError(errno);
                return 0;
            }
            written += static_cast<size_t>(n);
        }
        // With finish the loop runs until deflate has put out the trailer. Without it, it ends
        // when the input is used up; deflate may hold compressed bytes back for a later call.
        if (finish ? result == Z_STREAM_END : s->Stream.avail_in == 0)
            return 1;
    }
}

int TRV_GZFileEx::Write(const void* data, uint32_t length, uint32_t* error)
{
    if (!m_State || !m_State->Open) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    m_State->Stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    m_State->Stream.avail_in = length;
    return Flush(0, error);
}

int TRV_GZFileEx::Close(uint32_t* error)
{
    if (!m_State || !m_State->Open) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    m_State->Stream.next_in = nullptr;
    m_State->Stream.avail_in = 0;
    int ok = Flush(1, error);
    deflateEnd(&m_State->Stream);
    // Cleared before the close below, so that the destructor does not release the same things
    // again.
    m_State->Open = false;
    if (ok && fsync(m_State->Fd) != 0) {
        if (error)
            *error = TRV_TranslateOsError(errno);
        ok = 0;
    }
    // The descriptor is closed after a failure too; the error reported first is the one kept.
    if (close(m_State->Fd) != 0 && ok) {
        if (error)
            *error = TRV_TranslateOsError(errno);
        ok = 0;
    }
    if (ok && error)
        *error = TRV_ERR_NONE;
    return ok;
}
