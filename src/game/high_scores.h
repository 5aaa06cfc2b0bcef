/*
 * Holds the starting rows of the local best-ten table: one name on every row and scores falling
 * from 3000 to 100. ResetHighScores copies them back, and InsertHighScore keeps the live table in
 * the same descending order.
 */
#pragma once
// The local table of the ten best results.

#include <array>
#include <cstdint>
#include <string>

namespace grostan {

struct TLocal_HighScores {
    std::string Name;  // Windows-1251
    int32_t Score = 0;
};

inline const std::string kDefaultName = "\xD2\xE0\xE2\xE8\xEA";  // "Тавик"
// Row 9 is the lowest, and a result must beat it to enter the table.
inline const std::array<TLocal_HighScores, 10> DefaultHighScores{{{kDefaultName, 3000},
                                                                   {kDefaultName, 2500},
                                                                   {kDefaultName, 2000},
                                                                   {kDefaultName, 1500},
                                                                   {kDefaultName, 1000},
                                                                   {kDefaultName, 500},
                                                                   {kDefaultName, 400},
                                                                   {kDefaultName, 300},
                                                                   {kDefaultName, 200},
                                                                   {kDefaultName, 100}}};

}  // namespace grostan
