// Every sound effect of the collection with its playback settings.

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "assets/asset_names.h"
#include "gen.h"
#include "sfx_master.h"
#include "sfx_recipes.h"
#include "voice.h"

namespace grostan::gen {

namespace {

// Every sound is mastered to one loudness (sfx_master.h), so none needs a
// volume setting of its own: they all play at full volume.
struct Recipe {
    std::function<sfx::Signal()> make;
    int maxCopies;  // rapid fire overlaps, voices and chimes do not pile up
    bool looping = false;
    bool spoken = false;  // needs the announcer's speech
};

// The announcer's words, spoken in the order of this list.
const std::vector<std::string>& AnnouncerWords() {
    static const std::vector<std::string> words = {"Level", "one", "two", "three", "four", "five", "six",
                                                   "seven", "eight", "nine", "ten", "Fight"};
    return words;
}

// The announcer's recipes read `speech` when they run, after it has been filled.
std::map<std::string, Recipe> Recipes(const std::vector<sfx::Signal>& speech) {
    using namespace sfx;
    std::map<std::string, Recipe> recipes = {
        {"1", {PlayerShot, 6}},
        {"2", {MissRicochet, 4}},
        {"3", {SmgBurst, 3}},
        {"5", {HeavyMachineGun, 3}},
        {"6", {RocketLaunch, 2}},
        {"7", {VehicleCannon, 2}},
        {"14", {ShellImpact, 2}},
        {"popal_in_plot", {FleshHit, 4}},
        {"popal_in_gel", {MetalHit, 4}},
        {"terror1_dead", {[] { return DeathCry(1); }, 2}},
        {"terror2_dead", {[] { return DeathCry(2); }, 2}},
        {"terror3_dead", {[] { return DeathCry(3); }, 2}},
        {"terror4_dead", {[] { return DeathCry(4); }, 2}},
        {"8", {VehicleExplosion, 3}},
        {"15", {TankExplosion, 2}},
        {"bomb", {BombCascade, 1}},
        {"med", {HealingChime, 1}},
        {"life", {ExtraLife, 1}},
        {"dollar", {CashRegister, 2}},
        {"cherep", {SkullOmen, 1}},
        {"artobstrel", {ArtilleryWhistle, 2}},
        {"ocher", {Reload, 1}},
        {"shar_dead", {BalloonPop, 3}},
        {"plane", {JetFlyBy, 2}},
        {"tank_move", {TankEngine, 1, true}},
        {"truc_move", {TruckEngine, 1, true}},
        {"vert_move", {RotorChop, 1, true}},
        {"player_dead", {PlayerDeath, 1}},
        {"button_up", {ButtonHover, 1}},
        {"button_down", {ButtonClick, 2}},
        {"pause", {[] { return PauseChime(true); }, 1}},
        {"after_pause", {[] { return PauseChime(false); }, 1}},
    };
    const auto& words = AnnouncerWords();
    for (size_t i = 0; i < words.size(); ++i) {
        recipes[words[i]] = {[&speech, i] { return voice::Announce(speech.at(i)); }, 1, false, true};
    }
    return recipes;
}

// Runs work(0) .. work(count - 1) on the machine's cores. Each recipe owns its
// generator, so the order in which they run never changes a byte.
void ForEachInParallel(size_t count, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& thread : pool) thread.join();
    if (failure) std::rethrow_exception(failure);
}

// Makes every recipe whose `spoken` flag matches into `made`.
void MakeAll(const std::map<std::string, Recipe>& recipes, bool spoken, std::map<std::string, sfx::Signal>& made) {
    std::vector<std::pair<const std::string*, const Recipe*>> jobs;
    for (const auto& [name, recipe] : recipes)
        if (recipe.spoken == spoken) jobs.emplace_back(&name, &recipe);
    std::vector<sfx::Signal> results(jobs.size());
    ForEachInParallel(jobs.size(), [&](size_t i) {
        results[i] = jobs[i].second->make();
        if (jobs[i].second->looping)
            sfx::MasterLoop(results[i]);
        else
            sfx::MasterEffect(results[i]);
    });
    for (size_t i = 0; i < jobs.size(); ++i) made[*jobs[i].first] = std::move(results[i]);
}

}  // namespace

void AddSounds(std::vector<WaveItem>& items) {
    // espeak-ng speaks in the background while the effects are synthesized.
    auto speaking = std::async(std::launch::async, voice::SpeakWords, AnnouncerWords());
    std::vector<sfx::Signal> speech;
    const auto recipes = Recipes(speech);

    std::map<std::string, sfx::Signal> made;
    MakeAll(recipes, false, made);
    speech = speaking.get();
    MakeAll(recipes, true, made);

    for (const std::string& name : assets::RequiredSoundNames()) {
        const auto found = recipes.find(name);
        if (found == recipes.end()) throw std::logic_error("no recipe for sound '" + name + "'");
        const Recipe& recipe = found->second;
        WaveItem item;
        item.name = name;
        item.channels = 1;
        item.sampleRate = sfx::kRate;
        item.samples = sfx::ToPcm(made.at(name));
        item.looping = recipe.looping;
        item.maxCopies = recipe.maxCopies;
        items.push_back(std::move(item));
    }
}

}  // namespace grostan::gen
