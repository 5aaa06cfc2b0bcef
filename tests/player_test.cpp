// The gun, its flash and recoil, the game crosshair and the fire-mode sign.

#include "assets/layout.h"
#include "game/player.h"
#include "gameplay_fixture.h"

namespace grostan {
namespace {

class Player : public test::Gameplay {
protected:
    void SetUp() override {
        UsePictures({{"ak47", {120, 50, 20, 50}}, {"pricel", {9, 9}}});
        RunningLevel();
        // The sprites must be created after the level is running and before FirstOf looks for
        // them.
        form.CreatePlayerSprites();
        gun = FirstOf<TPlayerSprite>();
        crosshair = FirstOf<Pricel_prosto>();
    }
    TPlayerSprite* gun = nullptr;
    Pricel_prosto* crosshair = nullptr;
};

TEST_F(Player, AimingZonesPickTheGunPatternAndTheFlash) {
    struct Row {
        int mouseX, zone;
    };
    // The zone changes at 134, 267, 534 and 667; pointer positions off the screen on either side
    // still give zone 0 or 5.
    const Row rows[] = {{-20, 0}, {133, 0}, {134, 1}, {266, 1}, {267, 2},
                        {533, 3}, {534, 4}, {666, 4}, {667, 5}, {900, 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mouseX);
        EXPECT_EQ(AimZone(row.mouseX), row.zone);
        form.Shell.MouseX = row.mouseX;
        TSplash* flash = NewSplash(&engine);
        // The flash takes its picture and position from layout::kFlash, indexed by the zone.
        const layout::Placement& want = layout::kFlash[static_cast<size_t>(row.zone)];
        EXPECT_EQ(flash->Image->Name(), want.picture);
        EXPECT_DOUBLE_EQ(flash->X, want.X);
        EXPECT_DOUBLE_EQ(flash->Y, want.Y);
        EXPECT_EQ(flash->Z(), 800);
    }
}

TEST_F(Player, TheGunDrawsThePatternOfItsZoneUnlessPaused) {
    Surface& surface = form.DXDraw.GetSurface();
    // The gun starts centred: (800 - 20) / 2 = 390, plus 60, gives 450, with Y at 550.
    EXPECT_DOUBLE_EQ(gun->X, (800 - 20) / 2.0 + 60);
    EXPECT_DOUBLE_EQ(gun->Y, 600 - 50);
    EXPECT_EQ(gun->Z(), 805);
    surface.Fill(0);
    gun->DrawSelf();
    EXPECT_NE(surface.PixelAt(450, 560), 0);  // X 450 rounds half to even
    EXPECT_EQ(surface.PixelAt(470, 560), 0);
    form.GamePause.Checked = true;
    surface.Fill(0);
    gun->DrawSelf();
    EXPECT_EQ(surface.PixelAt(450, 560), 0);
}

TEST_F(Player, ASingleShotJumpsTheGunForOneFrame) {
    Frame();
    // After one frame the gun rests 5 pixels lower than where it was created, at 555.
    const double rest = 600 + 5 - 50;
    EXPECT_DOUBLE_EQ(gun->Y, rest);
    form.Shoot(300, 300);
    form.Shoot(310, 300);  // two shots between frames: one flash, one jump
    Frame();
    EXPECT_DOUBLE_EQ(gun->Y, rest - 5);
    EXPECT_EQ(CountOf<TSplash>(), 1);
    Frame();
    EXPECT_DOUBLE_EQ(gun->Y, rest);
    EXPECT_EQ(CountOf<TSplash>(), 0);

    // Only single-shot mode moves the gun up on a shot.
    form.Play.SingleShotMode = false;  // burst fire: a flash but no jump
    form.Shoot(300, 300);
    Frame();
    EXPECT_DOUBLE_EQ(gun->Y, rest);
    EXPECT_EQ(CountOf<TSplash>(), 1);
}

TEST_F(Player, TheCrosshairFollowsThePointerWithinItsClamps) {
    struct Row {
        int mouseX, mouseY;
        double x, y;
    };
    // Each row expects the pointer minus 4.5, rounded half to even, then clamped: Y to at most 480
    // and at least 1, X to at most 791 and at least 1.
    const Row rows[] = {
        {100, 200, 96, 196},   // 95.5 and 195.5 round half to even
        {101, 201, 96, 196},   // 96.5 and 196.5 likewise
        {400, 590, 396, 480},  // never over the gun
        {4, 4, 1, 1},          // exactly 0 becomes 1
        {-30, -30, 1, 1},
        {799, 300, 791, 296},  // the right edge holds the whole crosshair
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.mouseX << "," << row.mouseY);
        form.Shell.MouseX = row.mouseX;
        form.Shell.MouseY = row.mouseY;
        // MoveStep reads the pointer from Shell, so the position must be set first.
        crosshair->MoveStep(16);
        EXPECT_DOUBLE_EQ(crosshair->X, row.x);
        EXPECT_DOUBLE_EQ(crosshair->Y, row.y);
    }
}

TEST_F(Player, WhilePausedOnlyTheCrosshairMoves) {
    form.Shell.MouseX = 300;
    form.Shell.MouseY = 300;
    Frame();
    form.Shoot(300, 300);
    form.GamePause.Checked = true;
    form.Shell.MouseX = 500;
    Frame();
    // 500 - 4.5 = 495.5, and the tie rounds to the even 496.
    EXPECT_DOUBLE_EQ(crosshair->X, 500 - 4);  // 495.5 rounds to 496
    EXPECT_EQ(CountOf<TSplash>(), 0);          // the gun did not move
    // The shot taken before the pause is still recorded, though no flash remains.
    EXPECT_TRUE(form.Play.ShotFired);
}

TEST_F(Player, TheFireModeSignShowsTheModeOfItsFrame) {
    // Calling it twice must still leave a single sign.
    form.ShowFireMode();
    form.ShowFireMode();
    ASSERT_EQ(CountOf<Patrontag>(), 1);
    EXPECT_EQ(FirstOf<Patrontag>()->Image->Name(), "odinoch");
    EXPECT_DOUBLE_EQ(FirstOf<Patrontag>()->X, 735);
    EXPECT_DOUBLE_EQ(FirstOf<Patrontag>()->Y, 543);
    form.Play.SingleShotMode = false;
    form.ShowFireMode();
    EXPECT_EQ(FirstOf<Patrontag>()->Image->Name(), "ochered");
}

}  // namespace
}  // namespace grostan
