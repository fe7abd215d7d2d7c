/*
 * Reads a picture by its plain name or, failing that, by inflating its gzipped copy in memory.
 * ReadPicture picks the file and Inflate unpacks it; the same maxBytes bounds both the packed
 * bytes read and the unpacked result.
 */
#include "backend/picture_read.h"

#include <zlib.h>

#include <algorithm>

#include "core/files.h"

namespace engine {

namespace {

// Inflates one gzip stream, refusing one that would unpack to more than
// maxBytes before it is all in memory.
bool Inflate(const std::string& packed, size_t maxBytes, std::string& out, std::string& why)
{
    z_stream z{};
    // 16 + the largest window: a gzip header and trailer, checked.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
        why = "cannot start inflating it";
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = uInt(packed.size());
    out.clear();
    // Pictures unpack to five or six times their packed size.
    out.resize(std::min(maxBytes, std::max<size_t>(packed.size() * 6, 4096)));
    size_t got = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (got == out.size()) {
            if (out.size() == maxBytes) {
                why = "it unpacks to more than the " + std::to_string(maxBytes) + " bytes allowed";
                break;
            }
            // Doubles up to the cap: 1000 packed bytes start at 6000, then 12000, 24000 and so on.
            out.resize(std::min(maxBytes, out.size() * 2));
        }
        z.next_out = reinterpret_cast<Bytef*>(out.data() + got);
        z.avail_out = uInt(out.size() - got);
        status = inflate(&z, Z_NO_FLUSH);
        got = out.size() - z.avail_out;
        // Input that runs out early still gives Z_OK; the next call can make no progress and
        // returns Z_BUF_ERROR.
        if (status == Z_BUF_ERROR && z.avail_in == 0) {
            why = "it is cut short";
        } else if (status != Z_OK && status != Z_STREAM_END) {
            why = std::string("it is not gzipped data (") + (z.msg ? z.msg : "unreadable") + ")";
        }
    }
    inflateEnd(&z);
    // Leaving at the size limit keeps status at Z_OK, so it fails here too.
    if (status != Z_STREAM_END) return false;
    // inflate stops at the end of the first gzip member, so a second one appended also counts as
    // extra data.
    if (z.avail_in != 0) {
        why = "it has data after its gzipped picture";
        return false;
    }
    out.resize(got);
    return true;
}

}  // namespace

bool ReadPicture(GameFiles& files, const std::string& path, size_t maxBytes, std::string& out, std::string& error)
{
    const std::string packed = files::PackedPictureName(path);
    // The plain file wins when both exist; with neither, reading the plain name makes the error
    // about the path asked for.
    if (packed.empty() || files.Exists(path) || !files.Exists(packed)) return files.Read(path, maxBytes, out, error);
    std::string data;
    if (!files.Read(packed, maxBytes, data, error)) return false;
    std::string why;
    if (Inflate(data, maxBytes, out, why)) return true;
    // A failed Inflate can leave part of the picture in out.
    out.clear();
    error = files.Where() + "/" + packed + ": " + why;
    return false;
}

}  // namespace engine
