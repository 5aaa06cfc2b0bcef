#include "libs/FMOD.h"

#include <xmp.h>

#include <atomic>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/text/text.h"

namespace FMOD {

namespace {

class Song final : public grostan::MusicStream {
public:
    Song() : context_(xmp_create_context()) {}
    ~Song() override {
        if (playing_) xmp_end_player(context_);
        if (loaded_) xmp_release_module(context_);
        xmp_free_context(context_);
    }
    Song(const Song&) = delete;
    Song& operator=(const Song&) = delete;

    bool Load(const std::vector<char>& module) {
        loaded_ = context_ && xmp_load_module_from_memory(context_, module.data(), static_cast<long>(module.size())) == 0;
        return loaded_;
    }

    void Play() {
        const std::lock_guard lock(mutex_);
        if (playing_) xmp_end_player(context_);
        playing_ = xmp_start_player(context_, grostan::Mixer::kSampleRate, 0) == 0;
        order_ = 0;
    }

    int Order() const { return order_; }

    // Audio thread.
    void RenderMusic(int16_t* stereo, int frames) override {
        const std::lock_guard lock(mutex_);
        const int bytes = frames * grostan::Mixer::kChannels * static_cast<int>(sizeof(int16_t));
        if (!playing_ || xmp_play_buffer(context_, stereo, bytes, 0) != 0) {
            std::fill_n(stereo, frames * grostan::Mixer::kChannels, int16_t{0});
            return;
        }
        xmp_frame_info info;
        xmp_get_frame_info(context_, &info);
        order_ = info.pos;
    }

private:
    std::mutex mutex_;  // the libxmp context is not thread-safe
    xmp_context context_;
    bool loaded_ = false;
    bool playing_ = false;
    std::atomic<int> order_{0};
};

// Game-thread state: the loaded songs by handle, the mixer and the song it plays.
std::map<SongHandle, std::unique_ptr<Song>> songs;
SongHandle nextHandle = 1;
grostan::Mixer* mixer = nullptr;
Song* heard = nullptr;

// Far beyond any track of ours; a bigger file is not a module to play.
constexpr std::uintmax_t kMaxModuleBytes = 64u << 20;

// The module's bytes, read by a path made from the UTF-8 name: the library's
// own loader opens names in Windows' ANSI code page, which cannot spell a
// folder with letters outside it.
std::optional<std::vector<char>> ReadModule(const char* fileName) {
    const std::filesystem::path path = grostan::Utf8Path(fileName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kMaxModuleBytes) return std::nullopt;
    std::vector<char> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
    return bytes;
}

Song* Find(SongHandle handle) {
    const auto it = songs.find(handle);
    return it == songs.end() ? nullptr : it->second.get();
}

}  // namespace

void AttachMixer(grostan::Mixer* newMixer) {
    if (mixer) mixer->SetMusic(nullptr);
    mixer = newMixer;
    if (mixer) mixer->SetMusic(heard);
}

SongHandle SongLoadFromFile(const char* fileName) {
    if (!fileName) return 0;
    const std::optional<std::vector<char>> module = ReadModule(fileName);
    if (!module) return 0;
    auto song = std::make_unique<Song>();
    if (!song->Load(*module)) return 0;  // the library keeps its own copy of what it needs
    const SongHandle handle = nextHandle++;
    songs.emplace(handle, std::move(song));
    return handle;
}

void SongPlay(SongHandle handle) {
    Song* song = Find(handle);
    if (!song) return;
    song->Play();
    heard = song;
    if (mixer) mixer->SetMusic(song);
}

int SongGetOrder(SongHandle handle) {
    const Song* song = Find(handle);
    return song ? song->Order() : 0;
}

void SongFree(SongHandle handle) {
    const auto it = songs.find(handle);
    if (it == songs.end()) return;
    if (heard == it->second.get()) {
        heard = nullptr;
        if (mixer) mixer->SetMusic(nullptr);  // waits for a render in progress
    }
    songs.erase(it);
}

}  // namespace FMOD
