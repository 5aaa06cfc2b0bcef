#pragma once
// The advertising library's seven calls and its two callbacks.
//
// Our own small library in place of the closed one:
// - InitParam1 names where advertisement pictures come from: an "http://"
//   base address or a local folder. Initialising fails (false) when it is
//   neither. InitParam2 is accepted and not used.
// - Entering a zone fetches "<base>/<zone>.jpg" on a worker thread: libcurl
//   for http (connect and overall time-outs, a size cap), a plain file read
//   for a folder. Zone names are limited to letters, digits, '_', '-' and
//   '.', so a name can never leave the base.
// - The callbacks are never called from the worker: a finished fetch waits
//   until the game thread calls Pump(), so game state changes only between
//   frames. A fetch delivers OnPreDownload(zone), then
//   OnDownloadComplete(zone, "<zone>.jpg", data, size); a failed fetch
//   delivers the same pair with null data and size 0.
// - Exiting a zone cancels whatever that zone has not delivered yet.
// - Impressions are counted here and sent nowhere.
// - The worker also decodes the fetched bytes as a JPEG picture (within the
//   platform's picture limits), so a slow or hostile picture never holds up
//   the game thread; during OnDownloadComplete the game may take the result
//   with TakeDeliveredPicture.
// Nothing downloaded is ever run.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/pixels/surface.h"

namespace Vomark {

using PreDownloadFunction = bool (*)(const char* zone);
using DownloadCompleteFunction = bool (*)(const char* zone, const char* name, const void* data, int32_t size);

inline constexpr long kConnectTimeoutMs = 3000;
inline constexpr long kTotalTimeoutMs = 10000;
inline constexpr size_t kMaxPictureBytes = 4 * 1024 * 1024;

// Restarts the library: pending fetches are cancelled, counters cleared.
bool DLLinitializeVomark(const char* initParam1, const char* initParam2);
// Null until an initialisation succeeded.
void* DLLgetVomarkService();
void DLLsetPreDownloadFunction(PreDownloadFunction callback);
void DLLsetDownloadCompleteFunction(DownloadCompleteFunction callback);
void DLLenterZone(const char* zone);
void DLLexitZone(const char* zone);
void DLLreportImpression(const char* name, int32_t leftTimesTop, float scale, int32_t width, int32_t height);

// Delivers the finished fetches through the callbacks, on the calling thread.
void Pump();

// Inside OnDownloadComplete called by Pump: the delivered bytes decoded as a
// picture, or nothing when they are not one we can read. Empty anywhere else.
std::optional<grostan::PixelBlock> TakeDeliveredPicture();
// True only inside a callback called by Pump.
bool Delivering();

// For tests: wait until no fetch is running (false when one still runs after
// `limit`); keep finished fetches queued (a library that never answers) or
// let Pump deliver them again.
[[nodiscard]] bool WaitIdle(std::chrono::milliseconds limit);
void HoldDeliveries(bool hold);

struct Impression {
    std::string name;
    int32_t leftTimesTop = 0;
    float scale = 0;
    int32_t width = 0, height = 0;
};
int ImpressionCount(const std::string& name);
Impression LastImpression();

}  // namespace Vomark
