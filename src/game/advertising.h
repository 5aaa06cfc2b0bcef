/*
 * Plain record of advertising parameters: wait, start, level and exit times in seconds, a level
 * rate, a reports-per-second count, zone and impression names for each phase, picture files, and
 * the ad area's size, border and centre. Every field stays zero or empty until filled in.
 */
#pragma once
// The advertising settings read from "game1.ini".

#include <cstdint>
#include <string>

namespace grostan {

struct TVomarkParams {
    int32_t WaitSeconds = 0;
    int32_t StartSeconds = 0;
    int32_t LevelSeconds = 0;
    int32_t ExitSeconds = 0;
    double LevelRate = 0;
    int32_t ReportsPerSecond = 0;
    std::string InitParam1, InitParam2;
    std::string StartZone, LevelZone, ExitZone;
    std::string StartImpression, LevelImpression, ExitImpression;
    std::string PictureFile;
    std::string BackgroundFile;
    int32_t AreaWidth = 0, AreaHeight = 0;
    int32_t BorderWidth = 0;
    int32_t BorderRed = 0, BorderGreen = 0, BorderBlue = 0;
    int32_t AreaCenterX = 0, AreaCenterY = 0;
};

inline constexpr const char* kAdSettingsFile = "game1.ini";

}  // namespace grostan
