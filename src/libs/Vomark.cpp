// The advertising library: pictures fetched per zone on worker threads and
// handed to the game on its own thread.

#include "libs/Vomark.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/system/http.h"
#include "platform/system/threads.h"
#include "platform/formats/picture.h"
#include "platform/text/text.h"

namespace Vomark {
namespace {

// One worker per zone entry. The generations are copies taken at entry; cancelled is polled by the
// worker and by the HTTP client; finished is set under the lock in the worker's last locked step,
// so reaping can join it at once.
struct Fetch {
    std::string zone;
    uint64_t libraryGeneration = 0;
    uint64_t zoneGeneration = 0;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    std::thread worker;
};

// Carries its fetch's generations, so that Pump can drop results made stale by a new
// initialisation or by leaving the zone.
struct Result {
    std::string zone;
    uint64_t libraryGeneration = 0;
    uint64_t zoneGeneration = 0;
    std::optional<std::vector<uint8_t>> data;  // empty: the fetch failed
    std::optional<grostan::PixelBlock> picture;  // the data decoded, when it is a picture
};

// Every field is guarded by mutex; idle is signalled whenever a worker finishes and after StopAll.
struct Library {
    std::mutex mutex;
    std::condition_variable idle;

    bool ready = false;
    bool http = false;
    std::string base;
    // Raised by each initialisation; zoneGenerations holds a counter per zone that is raised by
    // each exit from that zone.
    uint64_t generation = 0;
    std::map<std::string, uint64_t> zoneGenerations;
    std::list<std::unique_ptr<Fetch>> fetches;
    std::deque<Result> results;
    // While set, Pump delivers nothing, and results stay queued until it is cleared.
    bool hold = false;

    PreDownloadFunction onPreDownload = nullptr;
    DownloadCompleteFunction onDownloadComplete = nullptr;

    std::map<std::string, int> impressionCounts;
    Impression lastImpression;

    ~Library() { StopAll(); }

    // Cancels every fetch and waits for the workers; call without the lock.
    void StopAll() {
        // The fetches are moved out under the lock and joined outside it: a worker takes the lock
        // to finish, so joining while holding it would never return.
        std::list<std::unique_ptr<Fetch>> stopping;
        {
            std::lock_guard lock(mutex);
            for (auto& f : fetches) f->cancelled = true;
            stopping.swap(fetches);
        }
        for (auto& f : stopping)
            if (f->worker.joinable()) f->worker.join();
        idle.notify_all();
    }

    // Joins the workers that are done; call with the lock held.
    void ReapFinished() {
        for (auto it = fetches.begin(); it != fetches.end();) {
            if ((*it)->finished) {
                // The worker set finished in its last locked step and needs the lock no more, so
                // this join does not block on the lock held here.
                if ((*it)->worker.joinable()) (*it)->worker.join();
                it = fetches.erase(it);
            } else {
                ++it;
            }
        }
    }

    bool Current(const Result& r) {
        // operator[] inserts 0 for an unseen zone. Entering A takes zone generation 0; leaving A
        // raises it to 1, so a result still carrying 0 no longer counts.
        return r.libraryGeneration == generation && r.zoneGeneration == zoneGenerations[r.zone];
    }
};

// Made on first use; its destructor stops and joins the workers at exit.
Library& Lib() {
    static Library library;
    return library;
}

// Only letters, digits, '_', '-' and '.' pass, and an empty name fails; with no slashes the zone
// stays a single file name in the folder or URL.
bool ValidZone(const std::string& zone) {
    if (zone.empty()) return false;
    return std::all_of(zone.begin(), zone.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.';
    });
}

std::optional<std::vector<uint8_t>> ReadFromFolder(const std::string& folder, const std::string& file) {
    const std::filesystem::path path = grostan::Utf8Path(folder) / grostan::Utf8Path(file);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A missing, empty or oversized file all count as a failed fetch.
    if (ec || size == 0 || size > kMaxPictureBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<uint8_t>> ReadOverHttp(const std::string& base, const std::string& file, Fetch& fetch) {
    grostan::HttpOptions options;
    options.connectTimeoutMs = kConnectTimeoutMs;
    options.totalTimeoutMs = kTotalTimeoutMs;
    options.maxReplyBytes = kMaxPictureBytes;
    options.cancel = &fetch.cancelled;
    try {
        const std::string body =
            grostan::THttpClient(options).Get(base + (base.back() == '/' ? "" : "/") + file);
        // An empty reply counts as a failed fetch.
        if (body.empty()) return std::nullopt;
        return std::vector<uint8_t>(body.begin(), body.end());
    } catch (const grostan::HttpError&) {
        return std::nullopt;
    }
}

// base comes by value, so the worker never reads the library's fields without the lock.
void RunFetch(Library& lib, Fetch& fetch, bool http, std::string base) {
    const std::string file = fetch.zone + ".jpg";
    Result result{fetch.zone, fetch.libraryGeneration, fetch.zoneGeneration, std::nullopt, std::nullopt};
    result.data = http ? ReadOverHttp(base, file, fetch) : ReadFromFolder(base, file);
    // A cancelled fetch skips decoding, since its result is dropped anyway.
    if (result.data && !fetch.cancelled) {
        try {
            result.picture = grostan::DecodeJpeg(file, *result.data);
        } catch (const grostan::PictureError&) {
            // Handed over undecoded: the game treats it as an unreadable picture.
        }
    }
    {
        std::lock_guard lock(lib.mutex);
        // A cancelled fetch queues nothing; finished is set in the same locked step, so WaitIdle
        // and ReapFinished see a result and its end together.
        if (!fetch.cancelled) lib.results.push_back(std::move(result));
        fetch.finished = true;
    }
    lib.idle.notify_all();
}

// The picture of the delivery in progress; touched only on the pumping thread.
std::optional<grostan::PixelBlock> delivering;
bool inDelivery = false;

bool IsHttp(const std::string& s) { return s.rfind("http://", 0) == 0 && s.size() > 7; }

}  // namespace

bool DLLinitializeVomark(const char* initParam1, const char* /*initParam2: not used by this library*/) {
    Library& lib = Lib();
    // Called before taking the lock, because StopAll takes it itself.
    lib.StopAll();
    std::lock_guard lock(lib.mutex);
    // Together with clearing the queue and the zone counters, this stops anything from an earlier
    // initialisation from being delivered.
    ++lib.generation;
    lib.results.clear();
    lib.zoneGenerations.clear();
    lib.impressionCounts.clear();
    lib.lastImpression = {};
    lib.base = initParam1 ? initParam1 : "";
    lib.http = IsHttp(lib.base);
    // A folder is named the Windows way, like every other file of game1.ini.
    if (!lib.http) lib.base = grostan::LocalFileName(lib.base);
    std::error_code ec;
    // Its downloads run on worker threads: without threads there is no library.
    lib.ready = grostan::ThreadsAvailable() &&
                (lib.http || (!lib.base.empty() && std::filesystem::is_directory(grostan::Utf8Path(lib.base), ec)));
    return lib.ready;
}

void* DLLgetVomarkService() {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    // The service handle is the library itself, and null until initialisation has succeeded.
    return lib.ready ? &lib : nullptr;
}

void DLLsetPreDownloadFunction(PreDownloadFunction callback) {
    std::lock_guard lock(Lib().mutex);
    Lib().onPreDownload = callback;
}

void DLLsetDownloadCompleteFunction(DownloadCompleteFunction callback) {
    std::lock_guard lock(Lib().mutex);
    Lib().onDownloadComplete = callback;
}

void DLLenterZone(const char* zoneName) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    if (!lib.ready) return;
    lib.ReapFinished();
    const std::string zone = zoneName ? zoneName : "";
    // Read before validating, so that even a failed result carries the zone's current generation
    // and passes Current in Pump.
    const uint64_t zoneGeneration = lib.zoneGenerations[zone];
    if (!ValidZone(zone)) {
        // A bad zone name still gets its completion, with no data, at the next Pump.
        lib.results.push_back({zone, lib.generation, zoneGeneration, std::nullopt, std::nullopt});
        return;
    }
    auto fetch = std::make_unique<Fetch>();
    fetch->zone = zone;
    fetch->libraryGeneration = lib.generation;
    fetch->zoneGeneration = zoneGeneration;
    Fetch& f = *fetch;
    lib.fetches.push_back(std::move(fetch));
    // The fetch is already in the list, where it stays until reaped, so the reference held by the
    // worker stays valid; the worker's locked steps wait until this call releases the lock.
    f.worker = std::thread(RunFetch, std::ref(lib), std::ref(f), lib.http, lib.base);
}

void DLLexitZone(const char* zoneName) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    const std::string zone = zoneName ? zoneName : "";
    // Raising the counter turns results already queued for the zone stale; the cancelled fetches
    // queue nothing more.
    ++lib.zoneGenerations[zone];
    for (auto& f : lib.fetches)
        if (f->zone == zone) f->cancelled = true;
}

void DLLreportImpression(const char* name, int32_t leftTimesTop, float scale, int32_t width, int32_t height) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    const std::string n = name ? name : "";
    ++lib.impressionCounts[n];
    lib.lastImpression = {n, leftTimesTop, scale, width, height};
}

// Delivers queued results one at a time on the calling thread, dropping stale ones at the front,
// until the queue is empty or deliveries are held.
void Pump() {
    Library& lib = Lib();
    for (;;) {
        Result result;
        PreDownloadFunction pre = nullptr;
        DownloadCompleteFunction complete = nullptr;
        {
            std::lock_guard lock(lib.mutex);
            lib.ReapFinished();
            if (lib.hold) return;
            while (!lib.results.empty() && !lib.Current(lib.results.front())) lib.results.pop_front();
            if (lib.results.empty()) return;
            result = std::move(lib.results.front());
            lib.results.pop_front();
            pre = lib.onPreDownload;
            complete = lib.onDownloadComplete;
        }
        // Outside the lock: the callbacks may call back into the library.
        const std::string name = result.zone + ".jpg";
        inDelivery = true;
        if (pre) pre(result.zone.c_str());
        if (complete) {
            // The decoded picture is reachable only while complete runs, and is reset as soon as
            // it returns.
            delivering = std::move(result.picture);
            if (result.data)
                complete(result.zone.c_str(), name.c_str(), result.data->data(),
                         static_cast<int32_t>(result.data->size()));
            else
                complete(result.zone.c_str(), name.c_str(), nullptr, 0);
            delivering.reset();
        }
        inDelivery = false;
    }
}

// Moves the picture out, so a second call within the same callback gets nothing.
std::optional<grostan::PixelBlock> TakeDeliveredPicture() {
    std::optional<grostan::PixelBlock> picture = std::move(delivering);
    delivering.reset();
    return picture;
}

bool Delivering() { return inDelivery; }

// True when every fetch has finished within the limit; the predicate is checked under the lock,
// and each notify from RunFetch or StopAll rechecks it.
bool WaitIdle(std::chrono::milliseconds limit) {
    Library& lib = Lib();
    std::unique_lock lock(lib.mutex);
    return lib.idle.wait_for(lock, limit, [&] {
        return std::all_of(lib.fetches.begin(), lib.fetches.end(), [](const auto& f) { return f->finished.load(); });
    });
}

void HoldDeliveries(bool hold) {
    std::lock_guard lock(Lib().mutex);
    Lib().hold = hold;
}

int ImpressionCount(const std::string& name) {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    const auto it = lib.impressionCounts.find(name);
    // A name that was never reported counts 0.
    return it == lib.impressionCounts.end() ? 0 : it->second;
}

Impression LastImpression() {
    std::lock_guard lock(Lib().mutex);
    return Lib().lastImpression;
}

}  // namespace Vomark
