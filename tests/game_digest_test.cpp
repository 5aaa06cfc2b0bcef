// The replay digest takes the game unit's variables whole: changing any one
// member of a hashed struct changes the digest, so a variable added to one
// of them later cannot slip past every replay check. The music and the
// run's options stay out on purpose: a live recording and its headless
// replay differ there and must still agree.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "run/each_member.h"
#include "run/game_digest.h"
#include "test_support.h"

namespace grostan {
namespace {

// Some other value of the member, whatever its kind.
template <class T>
void ChangeValue(T& value) {
    if constexpr (std::is_same_v<T, bool>)
        value = !value;
    else if constexpr (std::is_pointer_v<T>)
        value = value ? nullptr : reinterpret_cast<T>(&value);
    else if constexpr (std::is_arithmetic_v<T>)
        value = static_cast<T>(value + 1);
    else if constexpr (std::is_same_v<T, std::filesystem::path>)
        value += "-other";
    else if constexpr (std::is_same_v<T, std::optional<bool>>)
        value = value ? std::nullopt : std::optional<bool>(true);
    else if constexpr (std::is_same_v<T, std::function<void(const std::string&)>>)
        value = value ? T() : T([](const std::string&) {});
    else if constexpr (std::is_enum_v<T>)
        value = static_cast<T>(static_cast<std::underlying_type_t<T>>(value) + 1);
    else
        static_assert(sizeof(T) == 0, "give this kind of member another value here");
}

// Changes each member of `state` in turn (and puts it back); returns, per
// member, whether the digest of the whole form noticed.
template <class S>
std::vector<bool> DigestNoticesEachMember(TMainForm& form, S& state) {
    const S original = state;
    const uint64_t before = GameStateDigest(form);
    std::vector<bool> noticed;
    for (size_t i = 0; i < kMemberCount<S>; ++i) {
        size_t at = 0;
        ForEachMember(state, [&](auto& member) {
            if (at++ == i) ChangeValue(member);
        });
        noticed.push_back(GameStateDigest(form) != before);
        state = original;
    }
    EXPECT_EQ(GameStateDigest(form), before) << "the state was put back";
    return noticed;
}

TEST(GameDigest, EveryMemberOfTheGameUnitsVariablesCountsExceptMusicAndRunOptions) {
    test::HeadlessGame g;
    g.Run(12000);  // on the main menu, the frame loop running
    TMainForm& f = g.form;
    struct Case {
        const char* name;
        std::vector<bool> noticed;
        bool hashed;
    };
    const Case cases[] = {
        {"Shell", DigestNoticesEachMember(f, f.Shell), true},
        {"Menus", DigestNoticesEachMember(f, f.Menus), true},
        {"Play", DigestNoticesEachMember(f, f.Play), true},
        {"Ads", DigestNoticesEachMember(f, f.Ads), true},
        // The track follows the audio device; the options differ between a recording and its replay.
        {"Music", DigestNoticesEachMember(f, f.Music), false},
        {"ThisRun", DigestNoticesEachMember(f, f.ThisRun), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.noticed.empty());
        for (size_t i = 0; i < c.noticed.size(); ++i) EXPECT_EQ(c.noticed[i], c.hashed) << "member " << i;
    }
}

}  // namespace
}  // namespace grostan
