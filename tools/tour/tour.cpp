// kestrel_tour: plays through every screen of the game in a real window and writes one
// contact sheet of them, each tile labelled. The game runs as a player meets it, from
// "Boot" on a fresh data folder, on fixed 1/60 s frames (a seed makes it repeatable);
// the screens a player reaches only after many levels are opened through the game's own
// entry points (the debug panel's level jump, each popup's Show).
//
//   SDL_VIDEODRIVER=offscreen kestrel_tour --out docs/screens.png [--keep DIR]
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/net/network_reachability.h"
#include "engine/platform/sdl/font_library.h"
#include "engine/platform/sdl/frame_image.h"
#include "engine/platform/sdl/gl_window.h"
#include "engine/platform/sdl/text_layout.h"
#include "engine/platform/sdl/window_renderer.h"
#include "engine/ui/ui_locator.h"
#include "game/audio/popup_setting.h"
#include "game/battle/game_controller.h"
#include "game/common/race.h"
#include "game/data/records/data_manager.h"
#include "game/debug/popup_debug.h"
#include "game/game_setup.h"
#include "game/rewards/offer_manager.h"
#include "game/rewards/popup_boss.h"
#include "game/rewards/popup_collection.h"
#include "game/rewards/popup_defeat.h"
#include "game/rewards/popup_free_unit.h"
#include "game/rewards/popup_lucky_reward.h"
#include "game/rewards/popup_offer.h"
#include "game/rewards/popup_offline_earning.h"
#include "game/rewards/popup_unlock_unit.h"
#include "game/rewards/popup_victory.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_controller.h"
#include "game/shell/popup_delete_show.h"
#include "game/shell/popup_fomation_show.h"
#include "game/shell/ui_game_controller.h"

namespace {

using Puzzle::Entity::Race;

constexpr int kPortraitWidth = 540;
constexpr int kPortraitHeight = 960;
constexpr int kWideWidth = 1280;
constexpr int kWideHeight = 720;
// The layout in Sheet::Write steps rows by this constant, not by the image's own height, so an
// image of another height would overlap its label or leave a gap.
constexpr int kTileHeight = 480;  // every tile is scaled to this height
constexpr int kLabelHeight = 40;
constexpr int kGap = 12;
// Room for six portrait tiles and the seven gaps around them: a 540x960 frame becomes 270x480, so
// 6 * 270 + 7 * 12 = 1704 pixels.
constexpr int kSheetWidth = 6 * (kPortraitWidth / 2) + 7 * kGap;

// Holds width * height * 4 bytes with no padding between rows; Blit copies whole rows on that
// assumption.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top first
};

struct Tile {
    std::string label;
    Image image;
};

// Area-averaged downscale to `height` rows, keeping the shape.
Image Scaled(const engine::sdl::FrameImage& frame, int height) {
    Image out;
    // Source pixels per output pixel, used for both axes. A 1280x720 frame at height 480 gives s =
    // 1.5 and a width of 1280 / 1.5, rounded to 853; a 540x960 frame gives s = 2 and 270.
    const float s = static_cast<float>(frame.height()) / static_cast<float>(height);
    out.height = height;
    out.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(frame.width()) / s)));
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Output column x averages the source columns from x0 up to but not including x1. With
            // s = 1.5, column 0 reads source column 0 and column 1 reads columns 1 and 2. Forcing
            // x1 to at least x0 + 1 keeps the block from being empty when s is below 1, so the
            // division by n below never meets zero.
            const int x0 = static_cast<int>(static_cast<float>(x) * s),
                      x1 = std::max(x0 + 1, static_cast<int>(static_cast<float>(x + 1) * s));
            const int y0 = static_cast<int>(static_cast<float>(y) * s),
                      y1 = std::max(y0 + 1, static_cast<int>(static_cast<float>(y + 1) * s));
            int sum[3] = {0, 0, 0}, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const engine::sdl::Rgba p = frame.At(sx, sy);
                    sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, ++n;
                }
            uint8_t* d =
                &out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 4];
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(sum[c] / n);
            // Alpha is not averaged: every tile pixel is opaque, whatever alpha the captured frame
            // had.
            d[3] = 255;
        }
    return out;
}

// Composes the contact sheet in one RGBA buffer: Write first places all tiles, then sizes the
// buffer, then paints background, images and labels in that order. The font library is borrowed
// and must outlive the sheet.
class Sheet {
public:
    explicit Sheet(engine::sdl::FontLibrary& fonts) : fonts_(fonts) {}

    // Lays the tiles out in rows and writes the PNG; an error text or empty.
    std::string Write(const std::vector<Tile>& tiles, const std::string& file) {
        struct Placed {
            const Tile* tile;
            int x, y;
        };
        // Positions are worked out before any painting because the sheet's height is known only
        // after the last tile is placed. The entries point into `tiles`, which must stay unchanged
        // until Write returns.
        std::vector<Placed> placed;
        int x = kGap, y = kGap;
        for (const Tile& t : tiles) {
            // Wraps when the tile and its right gap would pass the sheet's edge. The sixth
            // portrait tile starts at 12 + 5 * 282 = 1422 and ends with its gap exactly at 1704,
            // so it still fits; a seventh starts a new row. The x > kGap test keeps a wide first
            // tile from leaving an empty row above it.
            if (x + t.image.width + kGap > kSheetWidth && x > kGap) {
                x = kGap;
                y += kTileHeight + kLabelHeight + kGap;
            }
            placed.push_back({&t, x, y});
            x += t.image.width + kGap;
        }
        width_ = kSheetWidth;
        // y is the top of the last row, so one row gives 12 + 480 + 40 + 12 = 544. An empty tile
        // list gives the same height, with background only.
        height_ = y + kTileHeight + kLabelHeight + kGap;
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
        // Also sets alpha to 255 across the sheet; Label blends only the three colour channels and
        // relies on this.
        Fill(0, 0, width_, height_, {23, 28, 43});
        for (const Placed& p : placed) {
            Blit(p.tile->image, p.x, p.y);
            Label(p.tile->label, p.x, p.y + kTileHeight, p.tile->image.width);
        }
        // stbi_write_png returns 0 on failure; its last argument is the byte distance between
        // rows, here four bytes a pixel without padding.
        if (!stbi_write_png(file.c_str(), width_, height_, 4, pixels_.data(), width_ * 4))
            return "cannot write " + file;
        return {};
    }

private:
    struct Rgb {
        uint8_t r, g, b;
    };
    // Clips the rectangle to the sheet, so parts outside it are skipped.
    void Fill(int x0, int y0, int w, int h, Rgb c) {
        for (int y = std::max(0, y0); y < std::min(height_, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(width_, x0 + w); ++x) {
                uint8_t* d = Px(x, y);
                d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = 255;
            }
    }
    // Copies row by row without clipping: the whole image must lie inside the sheet, otherwise
    // memcpy would write into the next row or past the buffer. The placement in Write has to
    // ensure this.
    void Blit(const Image& image, int x0, int y0) {
        for (int y = 0; y < image.height; ++y)
            std::memcpy(Px(x0, y0 + y), &image.rgba[static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4],
                        static_cast<size_t>(image.width) * 4);
    }
    // Lays the text out in a box as wide as the tile and kLabelHeight high, then blends each glyph
    // into the sheet by hand. x0 and y0 are the box's top left corner on the sheet.
    void Label(const std::string& text, int x0, int y0, int width) {
        const engine::sdl::FaceKey face{true, 24};
        const engine::sdl::TextBox box{static_cast<float>(width), static_cast<float>(kLabelHeight), 0.5f, 0.5f};
        const engine::sdl::TextBlock block = engine::sdl::TextLayout::Lay(fonts_, text, face, 1, box);
        for (const engine::sdl::PlacedGlyph& g : block.glyphs) {
            const engine::sdl::GlyphBitmap bitmap = fonts_.Rasterize(face, g.codepoint);
            for (int by = 0; by < bitmap.height; ++by)
                for (int bx = 0; bx < bitmap.width; ++bx) {
                    const int px = x0 + static_cast<int>(g.x) + bitmap.offsetX + bx;
                    const int py = y0 + static_cast<int>(g.y) + bitmap.offsetY + by;
                    // A glyph's offsets can carry it beyond its box, so each pixel is checked
                    // against the sheet before Px is used.
                    if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
                    // The fourth byte of a glyph pixel serves as coverage from 0 to 1; the
                    // bitmap's own colour is ignored. At a = 0.5 a background red of 23 and an ink
                    // red of 250 mix to 136.5, stored as 136.
                    const float a =
                        static_cast<float>(bitmap.rgba[(static_cast<size_t>(by) * static_cast<size_t>(bitmap.width) +
                                                        static_cast<size_t>(bx)) *
                                                           4 +
                                                       3]) /
                        255.0f;
                    uint8_t* d = Px(px, py);
                    const uint8_t ink[3] = {250, 194, 46};
                    for (int c = 0; c < 3; ++c)
                        d[c] =
                            static_cast<uint8_t>(static_cast<float>(d[c]) * (1 - a) + static_cast<float>(ink[c]) * a);
                }
        }
    }
    // Does no bounds check: callers pass coordinates inside the sheet, after pixels_ has been
    // sized for width_ and height_.
    uint8_t* Px(int x, int y) {
        return &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    }

    engine::sdl::FontLibrary& fonts_;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

// Drives the game and collects the pictures. Time moves only through Frames, which Seconds,
// RunUntil, Tap and SetWindow all use, so what the game does between shots depends on frame counts
// and not on the clock. The engine, renderer and window are borrowed and must outlive the tour.
class Tour {
public:
    Tour(engine::Engine& eng, engine::sdl::WindowRenderer& renderer, engine::sdl::GlWindow& window)
        : eng_(eng), renderer_(renderer), window_(window) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Each step advances the game by a fixed 1/60 s, however long drawing takes.
            eng_.Frame(1.0 / 60.0);
            Draw();
            window_.Swap();
        }
    }
    // Rounds to whole frames: 1.2 seconds is 72 frames, 2.5 seconds is 150.
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }
    // Tests `done` before each step, so a condition that already holds costs no frame, and once
    // more after the last one. A limit of 3000 is 50 seconds of game time.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    bool Tap(const std::string& name) {
        const auto info = engine::ui::UiLocator::Find(name);
        if (!info || !info->visible) return false;
        // Press and release are reported on separate frames, so the game runs one frame with the
        // finger down and one with it lifted. Both use the position found before the press, even
        // if the element moves in between.
        eng_.input().ReportPointer(true, info->center);
        Frames(1);
        eng_.input().ReportPointer(false, info->center);
        Frames(1);
        return true;
    }

    // The window shape the next frames are drawn at.
    void SetWindow(int width, int height) {
        // The window itself keeps its size; only the drawn area and the screen size the game sees
        // change. Both must change together, or the game would lay out for a different shape than
        // the one rendered.
        width_ = width, height_ = height;
        const engine::sdl::PlayArea play = engine::sdl::WindowRenderer::PlayAreaFor(width, height);
        engine::Screen::SetSize(play.width, play.height);
        Frames(3);
    }

    void Shoot(const std::string& label) {
        // Draws the current state again without advancing the game: Frames ends with a buffer
        // swap, after which OpenGL does not promise what the back buffer holds.
        Draw();
        const engine::sdl::FrameImage frame = engine::sdl::FrameImage::Capture(width_, height_);
        // The number is taken before the tile is added, so the first picture is 1.png and each
        // file number matches the tile's place on the sheet. The kept file has the full frame
        // size, not the tile size.
        if (!keep_.empty()) frame.WritePng(keep_ + "/" + std::to_string(tiles_.size() + 1) + ".png");
        tiles_.push_back({label, Scaled(frame, kTileHeight)});
        std::cerr << "tour: " << label << "\n";
    }

    // Opens a popup through its own entry point, lets it settle, shoots it, closes it.
    template <class Popup>
    void ShootPopup(const std::string& label, Popup* popup, const std::function<void(Popup&)>& show) {
        // A popup that does not exist costs only its own tile; the tour goes on.
        if (!popup) {
            std::cerr << "tour: no " << label << " popup\n";
            return;
        }
        show(*popup);
        // Waits at most 120 frames, two seconds of game time, for the popup to report itself
        // showing; the 1.2 seconds after that let it settle.
        RunUntil([popup] { return popup->IsShowing(); }, 120);
        Seconds(1.2);
        Shoot(label);
        popup->Hide();
        Seconds(0.8);
    }

    std::vector<Tile>& tiles() { return tiles_; }
    // Folder for the full-size frames; empty means none are written. It must exist before the
    // first Shoot, which main sees to.
    std::string keep_;

private:
    void Draw() { renderer_.Render(width_, height_); }

    engine::Engine& eng_;
    engine::sdl::WindowRenderer& renderer_;
    engine::sdl::GlWindow& window_;
    int width_ = kPortraitWidth, height_ = kPortraitHeight;
    std::vector<Tile> tiles_;
};

// These helpers start again from the current MainController on every call and give null when a
// link is missing, so a result should not be kept across a scene load.
Controllers::MainController* Main() { return Controllers::MainController::Instance(); }
Puzzle::GameController* Game() { return Main() ? Main()->Game.get() : nullptr; }
Controllers::PopupController* Popups() { return Main() ? Main()->Popup.get() : nullptr; }
Controllers::UIGameController* Hud() { return Main() ? Main()->UIGame.get() : nullptr; }

// True once the level is ready, not yet settled, and the loading cover exists but is switched off.
// Without the last test the picture could show the cover instead of the board.
bool Arranging() {
    Puzzle::GameController* game = Game();
    return game && game->isReady() && !game->isSettled() && Hud() && Hud()->FakeLoading &&
           !Hud()->FakeLoading->activeSelf();
}

// Walks the screens in a fixed order: start and first level, a later level, its popups, a battle
// to its end, then a boss level. Returns 1 when the first level or the debug panel is not there;
// the tiles taken until then stay in the tour.
int Play(Tour& tour) {
    engine::SceneManager::LoadScene(FirstSceneName());
    tour.Frames(20);
    tour.Shoot("loading");
    if (!tour.RunUntil(Arranging, 3000)) {
        std::cerr << "tour: the first level never stood ready\n";
        return 1;
    }
    tour.Seconds(1);
    tour.Shoot("first level, arranging");

    // A player some levels in: the lessons seen, a few units on the grid.
    Controllers::PopupController* popups = Popups();
    Controllers::PopupDebug* debug = popups ? popups->PopupDebug.get() : nullptr;
    if (!debug) {
        std::cerr << "tour: the debug panel is not built\n";
        return 1;
    }
    auto& data = Puzzle::Data::DataManager::Instance();
    data.SaveGameData.tutorialComplete = {0, 1, 2, 3, 4, 5};
    const auto jump = [&](int level) {
        // The old level is still ready right after the jump is requested, so testing isReady alone
        // would end the wait at once. This reference turns false when the old controller is
        // destroyed, and only then does the wait look at the new one.
        const engine::Ref<Puzzle::GameController> before(Game());
        debug->JumpToLevel(level);
        tour.RunUntil([&] { return !before && Game() && Game()->isReady(); }, 3000);
        if (Popups()) Popups()->HideAll();
        tour.Seconds(2);
    };
    jump(6);
    debug->AddUnit(3, Race::Melee);
    debug->AddUnit(3, Race::Ranger);
    debug->AddUnit(2, Race::Melee);
    tour.Frames(30);
    tour.Shoot("arranging");

    tour.SetWindow(kWideWidth, kWideHeight);
    tour.Shoot("desktop window 16:9");
    // Back to portrait, since the shape stays set for every later shot.
    tour.SetWindow(kPortraitWidth, kPortraitHeight);

    popups = Popups();
    tour.ShootPopup<Controllers::PopupSetting>("settings", popups->PopupSetting.get(), [](auto& p) { p.Show(); });
    tour.ShootPopup<Controllers::PopupCollection>("collection", popups->PopupCollection.get(),
                                                  [](auto& p) { p.Show(); });
    tour.ShootPopup<Controllers::PopupOfflineEarning>("offline earnings", popups->PopupOfflineEarning.get(),
                                                      [](auto& p) { p.Show(1340); });
    tour.ShootPopup<Controllers::PopupLuckyReward>("lucky reward", popups->PopupLuckyReward.get(),
                                                   [](auto& p) { p.Show(341); });
    tour.ShootPopup<Controllers::PopupFreeUnit>("free unit", popups->PopupFreeUnit.get(), [](auto& p) { p.Show(); });
    // ShowFor is static and takes no popup, so the argument goes unused; ShootPopup still waits on
    // and hides the instance it was given.
    tour.ShootPopup<Controllers::PopupUnlockUnit>("new unit", popups->PopupUnlockUnit.get(), [](auto&) {
        Controllers::PopupUnlockUnit::ShowFor(3, Race::Ranger);
    });
    tour.ShootPopup<Controllers::PopupFomationShow>("formation introduction", popups->PopupFomationShow.get(),
                                                    [](auto& p) { p.Show(); });
    tour.ShootPopup<Controllers::PopupDeleteShow>("delete introduction", popups->PopupDeleteShow.get(),
                                                  [](auto& p) { p.Show(); });
    if (const Puzzle::OfferManager* offers = Puzzle::OfferManager::Instance()) {
        Puzzle::UnitOffer* offer = nullptr;
        // Takes the first level from 0 to 19 that has a melee offer; if none has one, the sheet
        // simply lacks this tile.
        for (int level = 0; level < 20 && !offer; ++level) offer = offers->GetOffer(level, Race::Melee);
        if (offer)
            tour.ShootPopup<Controllers::PopupOffer>("unit offer", popups->PopupOffer.get(),
                                                     [offer](auto& p) { p.Show(offer); });
    }

    if (!tour.Tap("fightButton")) std::cerr << "tour: no fight button\n";
    tour.Seconds(2.2);
    tour.Shoot("battle");
    // Up to 7200 frames, two minutes of game time, for the battle to settle; the victory popup
    // then gets up to 600 more to appear.
    tour.RunUntil([] { return Game() && Game()->isSettled(); }, 60 * 120);
    Controllers::PopupVictory* victory = Popups() ? Popups()->PopupVictory.get() : nullptr;
    tour.RunUntil([victory] { return victory && victory->IsShowing(); }, 600);
    tour.Seconds(2.5);
    tour.Shoot("victory");
    tour.ShootPopup<Controllers::PopupDefeat>("defeat", Popups()->PopupDefeat.get(), [](auto& p) { p.Show(false); });
    tour.Seconds(3);

    // Looks for the lowest level from 1 to 59 at which the boss popup is due. Reaching 60 means
    // none was found, and the boss screens are left out.
    int boss = 1;
    while (boss < 60 && !Controllers::PopupBoss::IsDue(boss)) ++boss;
    if (boss < 60) {
        jump(boss);
        tour.ShootPopup<Controllers::PopupBoss>("boss offer", Popups()->PopupBoss.get(), [](auto& p) { p.Show(); });
        // Same wait as in the jump above: Play leads to a new level, so the old controller must be
        // gone before readiness counts.
        const engine::Ref<Puzzle::GameController> level(Game());
        Popups()->PopupBoss->Play();
        tour.RunUntil([&] { return !level && Game() && Game()->isReady(); }, 3000);
        Popups()->HideAll();
        tour.Seconds(2);
        tour.Shoot("boss level");
        tour.Tap("fightButton");
        tour.Seconds(2.5);
        tour.Shoot("boss battle");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // An option given last without its value, such as a closing --out, fails the i + 1 < argc test
    // and ends in the usage text with status 2, before any folder is created.
    std::string out = "docs/screens.png", keep;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--keep" && i + 1 < argc) keep = argv[++i];
        else {
            std::cerr << "usage: kestrel_tour [--out FILE] [--keep DIR]\n";
            return 2;
        }
    }
    // The process id keeps tours running at the same time out of each other's data.
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("kestrel-tour-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);
    if (!keep.empty()) std::filesystem::create_directories(keep);

    // Declared outside the block so it outlives the engine. The block closes before the data
    // folder is removed, so the engine is destroyed while its folder still exists.
    int status = 0;
    {
        engine::EngineOptions options;
        options.seed = 7;
        options.dataDir = dataDir.string();
        engine::Engine eng(options);
        // Silences the engine's log on standard error; the tour's own progress lines go straight
        // to std::cerr and still appear.
        engine::Debug::SetStderrEnabled(false);
        // Online, so no connection prompt covers the screens.
        engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        RegisterGameScenes();

        engine::sdl::GlWindow window;
        engine::sdl::GlWindowOptions gl;
        // Wide enough for the 1280x720 shape and tall enough for the 540x960 one, so SetWindow can
        // switch between them without resizing the window.
        gl.width = kWideWidth;
        gl.height = kPortraitHeight;
        gl.hidden = true;
        gl.resizable = false;
        if (std::string error = window.Open(gl); !error.empty()) {
            std::cerr << "kestrel_tour: " << error << "\n";
            return 1;
        }
        // Created after the window has opened and declared after it, so it is destroyed before the
        // window.
        engine::sdl::WindowRenderer renderer;
        Tour tour(eng, renderer, window);
        tour.keep_ = keep;
        // Gives the game its portrait screen size before Play loads the first scene.
        tour.SetWindow(kPortraitWidth, kPortraitHeight);
        status = Play(tour);
        engine::sdl::FontLibrary fonts;
        Sheet sheet(fonts);
        // Written even when Play stopped early, so the sheet shows how far the tour came; the
        // status from Play is kept unless writing fails too.
        if (std::string error = sheet.Write(tour.tiles(), out); !error.empty()) {
            std::cerr << "kestrel_tour: " << error << "\n";
            status = 1;
        } else {
            std::cerr << "kestrel_tour: " << tour.tiles().size() << " screens in " << out << "\n";
        }
        // Sent while the engine and its scene still exist, so the game can react to the quit
        // before the block tears them down.
        eng.SendApplicationQuit();
        engine::Reachability::SetOverride(std::nullopt);
    }
    // With an error code remove_all reports a file system failure there instead of throwing, so a
    // folder that cannot be removed does not change the exit status.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return status;
}
