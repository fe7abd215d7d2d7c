#include "backend/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "engine/log.h"

namespace engine {

constexpr int kChannels = 24;

namespace {

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
// ALSA prints each step of a failed device search to stderr ("ALSA lib
// confmisc.c:855:(parse_card) cannot find card '0'", nine lines on a machine
// with no sound card) before SDL reports the one failure the game says
// itself. Its lines go to the debug log instead. SDL loads the library at
// run time, so the handler is set through the same library, loaded here.
void SDLCALL AlsaToLog(const char* file, int line, const char* function, int err, const char* fmt, ...)
{
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    log::Info(std::string("ALSA: ") + (function ? function : "") + ": " + text +
              (err ? std::string(" (") + std::strerror(err < 0 ? -err : err) + ")" : ""));
    (void)file;
    (void)line;
}

void QuietAlsa()
{
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;  // no ALSA: nothing to quieten; kept loaded for SDL otherwise
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&AlsaToLog);
}
#else
void QuietAlsa() {}
#endif

}  // namespace

void RecordingAudio::PlayOneShot(int source, const ClipData& clip, float volume, float)
{
    plays_.push_back({source, clip.path, volume, false});
}

void RecordingAudio::PlayLoop(int source, const ClipData& clip, float volume, float)
{
    plays_.push_back({source, clip.path, volume, true});
}

MixerAudio::~MixerAudio()
{
    if (!opened_) return;
    Mix_HaltChannel(-1);
    for (auto& [k, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::Open()
{
    if (opened_) return true;
    if (failed_) return false;
    // Mixed at the sounds' own rate (22050 Hz), a thousand samples at a
    // time: a click comes within about 50 ms of its tap, which a player
    // does not notice, and the mixer's thread wakes some twenty times a
    // second on a still screen. Larger blocks save little more and are
    // heard as lag.
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failed_ = true;
        log::Problem(std::string("no sound: the audio device cannot be opened: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
        failed_ = true;
        log::Problem(std::string("no sound: the audio device cannot be opened: ") + Mix_GetError());
        // Its device watch would go on waking for nothing.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    channelSource_.assign(kChannels, 0);
    opened_ = true;
    return true;
}

// Pitch by resampling the decoded clip: a pitch of 2 plays twice as fast and
// an octave higher. Clips are short, so a resampled copy per pitch is cheap.
static Mix_Chunk* Resample(const Mix_Chunk* in, float pitch)
{
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    if (format != AUDIO_S16SYS || channels <= 0) return nullptr;
    const Sint16* src = reinterpret_cast<const Sint16*>(in->abuf);
    size_t frames = in->alen / (2 * channels);
    size_t outFrames = size_t(frames / pitch);
    if (outFrames == 0) return nullptr;
    Uint8* buf = static_cast<Uint8*>(SDL_malloc(outFrames * 2 * channels));
    if (!buf) return nullptr;
    Sint16* dst = reinterpret_cast<Sint16*>(buf);
    for (size_t i = 0; i < outFrames; ++i) {
        double pos = i * double(pitch);
        size_t i0 = std::min(size_t(pos), frames - 1), i1 = std::min(i0 + 1, frames - 1);
        double f = pos - double(i0);
        for (int c = 0; c < channels; ++c)
            dst[i * channels + c] = Sint16(src[i0 * channels + c] * (1 - f) + src[i1 * channels + c] * f);
    }
    Mix_Chunk* out = Mix_QuickLoad_RAW(buf, Uint32(outFrames * 2 * channels));
    if (out) out->allocated = 1;  // the mixer frees buf with the chunk
    return out;
}

Mix_Chunk* MixerAudio::Chunk(const std::string& path, float pitch)
{
    std::string key = pitch == 1 ? path : path + "@" + std::to_string(pitch);
    auto it = chunks_.find(key);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    if (pitch == 1) {
        std::string data, err;
        if (!files_.Read(path, 32u << 20, data, err)) {
            log::Problem("sound " + path + ": " + err);
        } else {
            c = Mix_LoadWAV_RW(SDL_RWFromConstMem(data.data(), int(data.size())), 1);
            if (!c) log::Problem("sound " + files_.Where() + "/" + path + " cannot be read: " + Mix_GetError());
        }
    } else if (Mix_Chunk* base = Chunk(path, 1)) {
        c = Resample(base, pitch);
    }
    chunks_[key] = c;  // a failure is remembered, so it is reported once
    return c;
}

int MixerAudio::Play(int source, const ClipData& clip, float volume, float pitch, int loops)
{
    if (!Open()) return -1;
    Mix_Chunk* c = Chunk(clip.path, pitch);
    if (!c) return -1;
    int ch = Mix_PlayChannel(-1, c, loops);
    if (ch < 0 || ch >= kChannels) return -1;
    Mix_Volume(ch, int(std::lround(volume * MIX_MAX_VOLUME)));
    channelSource_[ch] = source;
    return ch;
}

void MixerAudio::Begin()
{
    if (begun_) return;
    begun_ = true;
    // Stop() below drops the source's entries from pending_, so walk a list
    // of our own: erasing under the loop skipped sounds and played others twice.
    std::vector<Pending> pending;
    pending.swap(pending_);
    for (const Pending& p : pending) {
        float v = volumes_.count(p.source) ? volumes_[p.source] : p.volume;
        if (p.loop) Stop(p.source);
        Play(p.source, *p.clip, v, p.pitch, p.loop ? -1 : 0);
    }
}

void MixerAudio::PlayOneShot(int source, const ClipData& clip, float volume, float pitch)
{
    if (!begun_) {
        pending_.push_back({source, &clip, volume, pitch, false});
        return;
    }
    Play(source, clip, volume, pitch, 0);
}

void MixerAudio::PlayLoop(int source, const ClipData& clip, float volume, float pitch)
{
    if (!begun_) {
        std::erase_if(pending_, [&](const Pending& p) { return p.source == source && p.loop; });
        pending_.push_back({source, &clip, volume, pitch, true});
        return;
    }
    Stop(source);
    Play(source, clip, volume, pitch, -1);
}

void MixerAudio::Stop(int source)
{
    std::erase_if(pending_, [&](const Pending& p) { return p.source == source; });
    if (!opened_) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelSource_[ch] == source && Mix_Playing(ch)) Mix_HaltChannel(ch);
}

void MixerAudio::SetVolume(int source, float volume)
{
    volumes_[source] = volume;
    if (!opened_) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelSource_[ch] == source && Mix_Playing(ch)) Mix_Volume(ch, int(std::lround(volume * MIX_MAX_VOLUME)));
}

}  // namespace engine
