#include "platform/AudioMixer.h"

#include "platform/CrashSignals.h"
#include "platform/MixerMath.h"
#include "platform/SharedLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace Quilo {
namespace {

// Frames decoded ahead per stream once it has played: about 0.75 s at 44100 Hz, so the
// feeder's 10 ms schedule has a wide margin.
constexpr size_t kStreamRingFrames = 32768;
// Frames decoded per feeder step, so that a main-thread seek waits at most one step.
constexpr size_t kFeedChunkFrames = 2048;
// First frames of every stream kept for instant restarts: about 90 ms at 44100 Hz. A
// stream that has never played decodes only this far ahead: a game loads dozens of songs
// it may never start, and their full rings would hold megabytes of decoded sound.
constexpr size_t kHeadFrames = 4096;
// Output frames mixed per pass through the voices.
constexpr size_t kMixChunkFrames = 1024;
constexpr int kIndexBits = 8;
static_assert(AudioMixer::kMaxVoices == 1 << kIndexBits);

using FrameReader = void (*)(const uint8_t* frame, float* leftRight);

template <int Bits, int Channels> void ReadFrame(const uint8_t* frame, float* leftRight) {
    constexpr int bytes = Bits / 8;
    for (int c = 0; c < Channels; ++c) {
        const uint8_t* s = frame + c * bytes;
        float v;
        if constexpr (Bits == 8) {
            v = (static_cast<int>(s[0]) - 128) * (1.0f / 128.0f);
        } else {
            // The two most significant bytes carry 16 bits of resolution, which is all the
            // output keeps.
            const int16_t top = static_cast<int16_t>(s[bytes - 2] | (s[bytes - 1] << 8));
            v = top * (1.0f / 32768.0f);
        }
        leftRight[c] = v;
    }
    if constexpr (Channels == 1) leftRight[1] = leftRight[0];
}

FrameReader ChooseReader(const PcmFormat& format) {
    const bool stereo = format.channels == 2;
    switch (format.bitsPerSample) {
    case 8:
        return stereo ? ReadFrame<8, 2> : ReadFrame<8, 1>;
    case 16:
        return stereo ? ReadFrame<16, 2> : ReadFrame<16, 1>;
    case 24:
        return stereo ? ReadFrame<24, 2> : ReadFrame<24, 1>;
    default:
        return stereo ? ReadFrame<32, 2> : ReadFrame<32, 1>;
    }
}

// The decoded-ahead frames of one stream voice: a single-producer single-consumer ring.
// The feeder (or a main-thread seek) writes under `lock`; the audio callback reads under
// the mixer's voice lock only, so the two never wait on each other. The first frames of
// the source are kept aside once decoded, so a restart from the beginning (which songs
// used as sound effects do all the time) plays at once instead of waiting for the feeder.
struct StreamFeed {
    static constexpr uint64_t kNoSeek = UINT64_MAX;

    std::unique_ptr<AudioStreamSource> source;
    int channels = 2;
    std::mutex lock;
    // Left uninitialised, so the pages past what was decoded never become resident.
    std::unique_ptr<int16_t[]> ring;
    std::atomic<uint64_t> written{0};
    std::atomic<uint64_t> read{0};
    std::atomic<bool> ended{false};
    std::atomic<bool> looping{false};
    // Under `lock`: whether the stream has ever been played, the source position of the
    // next decoded frame, a seek the feeder still has to make, and the kept first frames.
    bool played = false;
    uint64_t sourceFrame = 0;
    uint64_t pendingSeek = kNoSeek;
    std::vector<int16_t> head;
    size_t headFrames = 0;

    uint64_t Available() const {
        return written.load(std::memory_order_acquire) - read.load(std::memory_order_relaxed);
    }

    // Decodes at most one chunk ahead; the caller holds `lock`. True when it added frames
    // and there is room for more.
    bool Fill() {
        if (pendingSeek != kNoSeek) {
            ended.store(!source->Seek(pendingSeek));
            sourceFrame = pendingSeek;
            pendingSeek = kNoSeek;
        }
        if (ended.load()) return false;
        const uint64_t at = written.load(std::memory_order_relaxed);
        const auto used = static_cast<size_t>(at - read.load(std::memory_order_acquire));
        const size_t depth = played ? kStreamRingFrames : kHeadFrames;
        if (used >= depth) return false;
        const size_t offset = static_cast<size_t>(at % kStreamRingFrames);
        const size_t want = std::min({depth - used, kStreamRingFrames - offset, kFeedChunkFrames});
        int16_t* target = ring.get() + offset * channels;
        size_t got = std::min(want, source->Read(target, want));
        // A looping stream starts over; one that yields nothing even from its start has
        // ended for good.
        if (got == 0 && looping.load() && source->Seek(0)) {
            sourceFrame = 0;
            got = std::min(want, source->Read(target, want));
        }
        if (got == 0) {
            ended.store(true);
            return false;
        }
        KeepHead(target, got);
        sourceFrame += got;
        written.store(at + got, std::memory_order_release);
        return used + got < depth;
    }

    void KeepHead(const int16_t* frames, size_t count) {
        if (sourceFrame != headFrames || headFrames >= kHeadFrames) return;
        const size_t kept = std::min(count, kHeadFrames - headFrames);
        head.insert(head.end(), frames, frames + kept * channels);
        headFrames += kept;
    }

    // Restarts at position; the caller holds `lock` and the voice lock. The feeder makes
    // the seek, after the kept first frames when restarting from the beginning.
    void Reposition(uint64_t position) {
        read.store(0);
        ended.store(false);
        if (position == 0 && headFrames > 0) {
            std::copy(head.begin(), head.end(), ring.get());
            written.store(headFrames, std::memory_order_release);
            pendingSeek = headFrames;
        } else {
            written.store(0);
            pendingSeek = position;
        }
    }
};

struct Voice {
    bool used = false;
    uint32_t generation = 0;
    std::shared_ptr<const PcmSound> sound;
    std::shared_ptr<StreamFeed> feed;
    FrameReader reader = nullptr;
    const uint8_t* samples = nullptr;
    size_t blockAlign = 0;
    uint64_t frameCount = 0;

    bool playing = false;
    bool looping = false;
    bool primed = false;
    // Static voices: the frame now playing (window slot 1) and the next one to fetch.
    uint64_t position = 0;
    uint64_t fetchIndex = 0;
    // The interpolation window: frames before, at and after the playing point.
    float window[4][2] = {};
    bool valid[4] = {};
    uint32_t fraction = 0;
    uint64_t step = 0;
    unsigned frequency = 0;
    int volume = 0;
    int pan = 0;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;

    void UpdateGains() {
        const float g = VolumeToGain(volume);
        gainLeft = g * PanGainLeft(pan);
        gainRight = g * PanGainRight(pan);
    }

    bool AtEnd() const {
        if (feed) return feed->ended.load() && feed->Available() == 0 && !primed;
        return position >= frameCount;
    }

    // One frame into window slot 3; false past a non-looping end.
    bool FetchStatic(float* leftRight) {
        if (fetchIndex >= frameCount) {
            if (!looping || frameCount == 0) {
                leftRight[0] = leftRight[1] = 0.0f;
                return false;
            }
            fetchIndex = 0;
        }
        reader(samples + fetchIndex * blockAlign, leftRight);
        ++fetchIndex;
        return true;
    }

    bool FetchStream(float* leftRight) {
        StreamFeed& f = *feed;
        if (f.Available() == 0) {
            leftRight[0] = leftRight[1] = 0.0f;
            return false;
        }
        const uint64_t at = f.read.load(std::memory_order_relaxed);
        const int16_t* frame = f.ring.get() + (at % kStreamRingFrames) * f.channels;
        leftRight[0] = frame[0] * (1.0f / 32768.0f);
        leftRight[1] = (f.channels == 2 ? frame[1] : frame[0]) * (1.0f / 32768.0f);
        f.read.store(at + 1, std::memory_order_release);
        return true;
    }

    bool Fetch(float* leftRight) { return feed ? FetchStream(leftRight) : FetchStatic(leftRight); }

    void Prime() {
        // The frame before the start is silence, or the last frame when looping from 0.
        window[0][0] = window[0][1] = 0.0f;
        if (!feed && frameCount > 0) {
            if (position > 0) {
                reader(samples + (position - 1) * blockAlign, window[0]);
            } else if (looping) {
                reader(samples + (frameCount - 1) * blockAlign, window[0]);
            }
        }
        valid[0] = true;
        fetchIndex = position;
        for (int i = 1; i < 4; ++i)
            valid[i] = Fetch(window[i]);
        primed = true;
    }

    // Moves the window one frame on; false when the voice has run out.
    bool Advance() {
        // Frame by frame: a memmove call here took a tenth of the mixing time.
        for (int i = 0; i < 3; ++i) {
            window[i][0] = window[i + 1][0];
            window[i][1] = window[i + 1][1];
        }
        valid[0] = valid[1];
        valid[1] = valid[2];
        valid[2] = valid[3];
        valid[3] = Fetch(window[3]);
        if (!feed)
            position = looping && frameCount > 0 ? (position + 1) % frameCount : position + 1;
        return valid[1];
    }

    void Finish() {
        playing = false;
        primed = false;
        fraction = 0;
        if (!feed) position = frameCount;
    }

    // out never aliases the voice, so its window and gains stay in registers.
    void Mix(float* __restrict out, size_t frames) {
        if (feed && !primed && feed->Available() < 3 && !feed->ended.load()) return;
        if (!primed) {
            Prime();
            if (!valid[1]) {
                Finish();
                return;
            }
        }
        // A stream short of decoded frames waits for the feeder (a stall) rather than
        // playing a gap.
        if (feed && !feed->ended.load()) {
            const uint64_t needed = ((frames * step + fraction) >> 32) + 1;
            if (feed->Available() < needed) return;
        }
        const auto curve = [this](int channel) {
            return CubicHermiteCurve::Through(window[0][channel], window[1][channel],
                                              window[2][channel], window[3][channel]);
        };
        CubicHermiteCurve left = curve(0);
        CubicHermiteCurve right = curve(1);
        for (size_t i = 0; i < frames; ++i) {
            const float t = fraction * (1.0f / 4294967296.0f);
            out[2 * i] += gainLeft * left.At(t);
            out[2 * i + 1] += gainRight * right.At(t);
            const uint64_t next = fraction + step;
            fraction = static_cast<uint32_t>(next);
            if (next >> 32 == 0) continue;
            for (uint64_t n = next >> 32; n > 0; --n) {
                if (!Advance()) {
                    Finish();
                    return;
                }
            }
            left = curve(0);
            right = curve(1);
        }
    }
};

} // namespace

struct AudioMixer::Impl {
    mutable std::mutex voiceLock;
    std::array<Voice, kMaxVoices> voices;
    std::vector<float> mixBuffer = std::vector<float>(kMixChunkFrames * 2);
    std::mutex serviceLock;
    std::vector<std::shared_ptr<StreamFeed>> feedSnapshot;
    double masterGain = 1.0;

    SDL_AudioDeviceID device = 0;
    std::thread feeder;
    std::mutex feederLock;
    std::condition_variable feederWake;
    bool feederStop = false;

    Impl() { feedSnapshot.reserve(kMaxVoices); }

    Voice* Find(VoiceId id) {
        if (id < 0) return nullptr;
        Voice& v = voices[static_cast<size_t>(id) & (kMaxVoices - 1)];
        return v.used && v.generation == (static_cast<uint32_t>(id) >> kIndexBits) ? &v : nullptr;
    }

    std::shared_ptr<StreamFeed> FeedOf(VoiceId id) {
        std::lock_guard guard(voiceLock);
        Voice* v = Find(id);
        return v ? v->feed : nullptr;
    }

    VoiceId Claim(Voice init) {
        std::lock_guard guard(voiceLock);
        for (size_t i = 0; i < voices.size(); ++i) {
            if (voices[i].used) continue;
            // Generations stay within 23 bits so that ids stay positive.
            const uint32_t generation = (voices[i].generation + 1) & 0x7fffff;
            voices[i] = std::move(init);
            voices[i].used = true;
            voices[i].generation = generation == 0 ? 1 : generation;
            return static_cast<VoiceId>((voices[i].generation << kIndexBits) | i);
        }
        return kNoVoice;
    }

    static void SetRate(Voice& v, unsigned hz) {
        v.frequency = std::clamp(hz, kMinFrequency, kMaxFrequency);
        v.step = (static_cast<uint64_t>(v.frequency) << 32) / kOutputRate;
    }

    static void AudioCallback(void* user, Uint8* stream, int len) {
        auto* mixer = static_cast<AudioMixer*>(user);
        mixer->Render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 4);
    }

    void FeederLoop(AudioMixer& mixer) {
        std::unique_lock guard(feederLock);
        while (!feederStop) {
            guard.unlock();
            mixer.ServiceStreams();
            guard.lock();
            feederWake.wait_for(guard, std::chrono::milliseconds(10));
        }
    }
};

AudioMixer::AudioMixer() : impl(std::make_unique<Impl>()) {}

AudioMixer::~AudioMixer() {
    if (impl->device != 0) SDL_CloseAudioDevice(impl->device);
    if (impl->feeder.joinable()) {
        {
            std::lock_guard guard(impl->feederLock);
            impl->feederStop = true;
        }
        impl->feederWake.notify_all();
        impl->feeder.join();
    }
    if (impl->device != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioMixer> AudioMixer::AcquireShared() {
    static std::mutex lock;
    static std::weak_ptr<AudioMixer> shared;
    // A device that could not be opened is not tried again by the next user (effects,
    // then music): each try repeats the system's own complaints.
    static bool unavailable = false;
    std::lock_guard guard(lock);
    if (auto mixer = shared.lock()) return mixer;
    if (unavailable) return nullptr;
    auto mixer = std::make_shared<AudioMixer>();
    if (!mixer->StartOutput()) {
        unavailable = true;
        return nullptr;
    }
    shared = mixer;
    return mixer;
}

namespace {

// libasound prints every failed step of opening a device ("ALSA lib pcm.c:...") on
// standard error; the one line below says what matters. The library stays loaded, so
// SDL's later dlopen finds it with the quiet handler set.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    static const std::unique_ptr<SharedLibrary> alsa = SharedLibrary::Open("libasound.so.2");
    static const bool once = [] {
        if (alsa == nullptr) return false;
        using SetHandler = int (*)(decltype(&IgnoreAlsaMessage));
        auto set = reinterpret_cast<SetHandler>(alsa->Symbol("snd_lib_error_set_handler"));
        if (set == nullptr) return false;
        set(&IgnoreAlsaMessage);
        return true;
    }();
    (void)once;
}

void ReportNoSound() {
    std::fprintf(stderr,
                 "No sound: no audio device could be opened (%s). The game goes on silent; "
                 "check the sound card or sound server, or set SDL_AUDIODRIVER.\n",
                 SDL_GetError());
}

} // namespace

bool AudioMixer::StartOutput() {
    if (impl->device != 0) return true;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ReportNoSound();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kOutputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = Impl::AudioCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts our 44100 Hz 16-bit stereo to whatever the device uses.
    impl->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (impl->device == 0) {
        ReportNoSound();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    impl->feeder = std::thread([this] {
        const CrashStackForThread crashStack;
        impl->FeederLoop(*this);
    });
    SDL_PauseAudioDevice(impl->device, 0);
    return true;
}

bool AudioMixer::HasOutput() const {
    return impl->device != 0;
}

AudioMixer::VoiceId AudioMixer::CreateVoice(std::shared_ptr<const PcmSound> sound) {
    if (!sound || !sound->format.IsPlayable()) return kNoVoice;
    Voice v;
    v.reader = ChooseReader(sound->format);
    v.samples = sound->samples.data();
    v.blockAlign = static_cast<size_t>(sound->format.BlockAlign());
    v.frameCount = sound->FrameCount();
    Impl::SetRate(v, static_cast<unsigned>(sound->format.sampleRate));
    v.sound = std::move(sound);
    return impl->Claim(std::move(v));
}

AudioMixer::VoiceId AudioMixer::CreateStreamVoice(std::unique_ptr<AudioStreamSource> source) {
    if (!source) return kNoVoice;
    const int channels = source->Channels();
    const int rate = source->SampleRate();
    if ((channels != 1 && channels != 2) || rate <= 0 || rate > 1000000) return kNoVoice;
    auto feed = std::make_shared<StreamFeed>();
    feed->channels = channels;
    // Left unset, as make_unique_for_overwrite would (which not every library has): the
    // ring is written before it is read.
    feed->ring.reset(new int16_t[kStreamRingFrames * static_cast<size_t>(channels)]);
    feed->head.reserve(kHeadFrames * static_cast<size_t>(channels));
    feed->source = std::move(source);
    Voice v;
    Impl::SetRate(v, static_cast<unsigned>(rate));
    v.feed = std::move(feed);
    return impl->Claim(std::move(v));
}

void AudioMixer::DestroyVoice(VoiceId voice) {
    Voice released;
    std::lock_guard guard(impl->voiceLock);
    if (Voice* v = impl->Find(voice)) {
        // The samples and the stream are freed outside the callback's reach: here, or by
        // the feeder when it still holds the stream.
        released = std::move(*v);
        *v = Voice{};
        v->generation = released.generation;
    }
}

bool AudioMixer::Play(VoiceId voice, bool looping) {
    std::shared_ptr<StreamFeed> feed = impl->FeedOf(voice);
    std::unique_lock<std::mutex> feedGuard;
    if (feed) {
        feedGuard = std::unique_lock(feed->lock);
        feed->looping.store(looping);
        feed->played = true;
    }
    std::lock_guard guard(impl->voiceLock);
    Voice* v = impl->Find(voice);
    if (!v) return false;
    if (v->AtEnd()) {
        // A voice that has played to its end starts again from the beginning.
        if (feed) {
            feed->Reposition(0);
        } else {
            v->position = 0;
        }
        v->primed = false;
        v->fraction = 0;
    } else if (feed && looping && feed->ended.load()) {
        // The source ran out while not looping: carry on from its start behind what is
        // still buffered.
        feed->pendingSeek = 0;
        feed->ended.store(false);
    }
    if (!feed && v->looping != looping) v->primed = false;
    v->looping = looping;
    v->playing = true;
    return true;
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard guard(impl->voiceLock);
    if (Voice* v = impl->Find(voice)) v->playing = false;
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard guard(impl->voiceLock);
    const Voice* v = impl->Find(voice);
    return v && v->playing;
}

void AudioMixer::SetPosition(VoiceId voice, uint64_t position) {
    std::shared_ptr<StreamFeed> feed = impl->FeedOf(voice);
    std::unique_lock<std::mutex> feedGuard;
    if (feed) feedGuard = std::unique_lock(feed->lock);
    std::lock_guard guard(impl->voiceLock);
    Voice* v = impl->Find(voice);
    if (!v) return;
    if (feed) {
        feed->Reposition(position);
    } else {
        v->position = std::min(position, v->frameCount);
    }
    v->primed = false;
    v->fraction = 0;
}

uint64_t AudioMixer::Position(VoiceId voice) const {
    std::lock_guard guard(impl->voiceLock);
    const Voice* v = impl->Find(voice);
    return v ? v->position : 0;
}

void AudioMixer::SetVolume(VoiceId voice, int hundredthsDb) {
    std::lock_guard guard(impl->voiceLock);
    if (Voice* v = impl->Find(voice)) {
        v->volume = std::clamp(hundredthsDb, kSilence, 0);
        v->UpdateGains();
    }
}

void AudioMixer::SetPan(VoiceId voice, int pan) {
    std::lock_guard guard(impl->voiceLock);
    if (Voice* v = impl->Find(voice)) {
        v->pan = std::clamp(pan, kPanLeft, kPanRight);
        v->UpdateGains();
    }
}

void AudioMixer::SetFrequency(VoiceId voice, unsigned hz) {
    std::lock_guard guard(impl->voiceLock);
    if (Voice* v = impl->Find(voice)) Impl::SetRate(*v, hz);
}

unsigned AudioMixer::Frequency(VoiceId voice) const {
    std::lock_guard guard(impl->voiceLock);
    const Voice* v = impl->Find(voice);
    return v ? v->frequency : 0;
}

void AudioMixer::SetMasterGain(double gain) {
    std::lock_guard guard(impl->voiceLock);
    impl->masterGain = std::clamp(gain, 0.0, 1.0);
}

double AudioMixer::MasterGain() const {
    std::lock_guard guard(impl->voiceLock);
    return impl->masterGain;
}

void AudioMixer::Render(int16_t* out, size_t frames) {
    std::lock_guard guard(impl->voiceLock);
    const auto master = static_cast<float>(impl->masterGain);
    float* mix = impl->mixBuffer.data();
    while (frames > 0) {
        const size_t n = std::min(frames, kMixChunkFrames);
        std::fill(mix, mix + 2 * n, 0.0f);
        for (Voice& v : impl->voices) {
            if (v.used && v.playing) v.Mix(mix, n);
        }
        for (size_t i = 0; i < 2 * n; ++i)
            out[i] = ToSample16(mix[i] * master);
        out += 2 * n;
        frames -= n;
    }
}

void AudioMixer::ServiceStreams() {
    std::lock_guard serviceGuard(impl->serviceLock);
    {
        std::lock_guard guard(impl->voiceLock);
        for (const Voice& v : impl->voices) {
            if (v.used && v.feed) impl->feedSnapshot.push_back(v.feed);
        }
    }
    // Round-robin one chunk at a time, so no stream waits behind another's whole refill
    // and a main-thread seek waits at most one chunk.
    for (bool progress = true; progress;) {
        progress = false;
        for (const auto& feed : impl->feedSnapshot) {
            std::lock_guard guard(feed->lock);
            progress = feed->Fill() || progress;
        }
    }
    impl->feedSnapshot.clear();
}

} // namespace Quilo
