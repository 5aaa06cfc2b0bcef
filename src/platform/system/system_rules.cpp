/*
 * Builds temporary names: leaf "save", process 42 and count 0 give ".save.42-0-", then a random
 * number and ".tmp". The atomic counter keeps calls on different threads apart.
 */
#include "platform/system/system_rules.h"

#include <atomic>
#include <random>

namespace grostan {

std::string TemporaryName(const std::string& leaf, unsigned long processId) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    return "." + leaf + "." + std::to_string(processId) + "-" + std::to_string(counter++) + "-" +
           std::to_string(random()) + ".tmp";
}

}  // namespace grostan
