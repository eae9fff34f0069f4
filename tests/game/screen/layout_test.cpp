// Every screen of the game at the window shapes players bring: a tall phone, a taller
// phone with a notch, a tablet and a landscape desktop window. On each, what the window
// renderer would draw is read from the UI render list and checked the way a player's eye
// does: no two controls (buttons, toggles, sliders, labels) overlap, no picture covers a
// part of a control, every text fits its box at the size it is drawn with (laid out with
// the renderer's own fonts), every control lies inside the safe area, and on the
// battlefield each unit stands inside the view and clear of the interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/pool/pool_manager.h"
#include "engine/platform/sdl/font_library.h"
#include "engine/platform/sdl/text_layout.h"
#include "engine/platform/sdl/window_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/health_bar.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_registry.h"
#include "engine/ui/ui_render_list.h"
#include "game/battlefield/place_box.h"
#include "game/battlefield/unit.h"
#include "game/common/race.h"
#include "game/debug/popup_debug.h"
#include "game/rewards/float_gem.h"
#include "game/rewards/popup_boss.h"
#include "game/rewards/popup_collection.h"
#include "game/rewards/popup_free_unit.h"
#include "game/rewards/popup_lucky_reward.h"
#include "game/rewards/popup_offer.h"
#include "game/rewards/popup_offline_earning.h"
#include "game/rewards/popup_unlock_unit.h"
#include "game/rewards/offer_manager.h"
#include "game/rewards/unit_offer.h"
#include "game/shell/popup_delete_show.h"
#include "game/shell/popup_fomation_show.h"
#include "game/audio/popup_setting.h"
#include "tests/game/shell/e2e_fixture.h"

namespace kestrel::test {
namespace {

using engine::Rect;
using engine::Vector2;
using engine::ui::UiDrawKind;
using engine::ui::UiRenderItem;
using Puzzle::Entity::Race;

struct Aspect {
    const char* name;
    int windowWidth;
    int windowHeight;
    float safeTop;     // pixels a notch or status bar takes
    float safeBottom;  // pixels a home indicator takes
};

// A phone of 9:16, a notched phone of 9:19.5, a tablet of 3:4 and a desktop window of
// 16:9 (where the game plays in the part of the window the renderer gives it).
constexpr Aspect kAspects[] = {
    {"9:16", 1080, 1920, 0, 0},
    {"9:19.5", 1080, 2340, 132, 102},
    {"3:4", 1536, 2048, 0, 0},
    {"16:9", 1920, 1080, 0, 0},
};

float Area(const Rect& r) { return std::max(0.0f, r.width) * std::max(0.0f, r.height); }
Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}
// Overlapping by more than a sliver: edges that touch, or antialiased edges a pixel into
// each other, do not count.
bool Overlap(const Rect& a, const Rect& b) {
    const Rect i = Intersection(a, b);
    return i.width > 1.5f && i.height > 1.5f;
}
bool Inside(const Rect& inner, const Rect& outer, float slack = 1.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}
std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.width) << "x"
      << std::lround(r.height) << "]";
    return s.str();
}

// One drawn thing, as the eye sees it.
struct Element {
    int order = 0;  // draw order, bottom first
    engine::GameObject* object = nullptr;
    std::string path;
    Rect rect;  // a text's is where its glyphs land, not its box
    bool control = false;
    bool pointer = false;  // a tutorial's pointing hand: it is meant to lie over what it shows
};

bool IsAncestor(const engine::GameObject* a, const engine::GameObject* b) {
    for (const engine::Transform* t = b ? &b->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == a) return true;
    return false;
}
bool Related(const Element& a, const Element& b) {
    return IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object);
}

// The selectable the object belongs to (its own or an ancestor's), or none.
const engine::GameObject* OwningControl(const engine::GameObject* go) {
    for (const engine::Transform* t = &go->transform(); t; t = t->parent())
        if (const auto* s = t->gameObject()->GetComponent<engine::ui::Selectable>(); s && s->enabled())
            return t->gameObject();
    return nullptr;
}
// A tutorial's hand and a wheel's needle are meant to lie over what they point at.
bool IsPointer(const std::string& path) {
    return path.find("TutorialHand") != std::string::npos || path.find("HandPoint") != std::string::npos ||
           path.find("fortuneWheel/arrow") != std::string::npos;
}

class LayoutTest : public LevelFlowFixture {
protected:
    LayoutTest() {
        // Best-fit texts choose their size with the same fonts the window draws them with.
        measureFonts = std::make_unique<engine::sdl::FontLibrary>();
        InstallMeasure();
    }

    void InstallMeasure() {
        engine::sdl::FontLibrary* fonts = measureFonts.get();
        if (!fonts->ok()) return;
        engine::ui::UiRegistry::Current().SetTextMeasure([fonts](std::string_view text, int size,
                                                                 engine::ui::FontStyle style, float spacing,
                                                                 engine::ui::TextFace face) {
            const bool bold = style == engine::ui::FontStyle::Bold || style == engine::ui::FontStyle::BoldAndItalic;
            return engine::sdl::TextLayout::Measure(*fonts, text, {bold, size, face == engine::ui::TextFace::Display},
                                                    spacing);
        });
    }

    // The game's screen at that shape: the window's play area, its safe area inset.
    static Rect SetAspect(const Aspect& a) {
        const engine::sdl::PlayArea play = engine::sdl::WindowRenderer::PlayAreaFor(a.windowWidth, a.windowHeight);
        engine::Screen::SetSize(play.width, play.height);
        const Rect safe{0, a.safeBottom, static_cast<float>(play.width),
                        static_cast<float>(play.height) - a.safeTop - a.safeBottom};
        engine::Screen::SetSafeArea(safe);
        return safe;
    }

    // What is wrong with the frame drawn now.
    std::vector<std::string> Inspect(const Rect& safe) {
        std::vector<std::string> faults;
        const std::vector<UiRenderItem> items = engine::ui::UiRenderList::Build();
        std::vector<Element> elements;
        int backdrop = -1;  // the last picture over the whole safe area: what lies under it is out of play
        for (size_t i = 0; i < items.size(); ++i) {
            const UiRenderItem& item = items[i];
            auto* go = dynamic_cast<engine::GameObject*>(engine::ObjectTable::Current().Find(item.object));
            if (!go) continue;
            Element e;
            e.order = static_cast<int>(i);
            e.object = go;
            e.path = engine::ui::UiLocator::PathOf(*go);
            e.rect = item.clipped ? Intersection(item.rect, item.clip) : item.rect;
            if (e.rect.width <= 0 || e.rect.height <= 0) continue;
            e.pointer = IsPointer(e.path);
            if (item.kind == UiDrawKind::Text) {
                if (!TextInk(item, e, faults)) continue;
                if (item.clipped) e.rect = Intersection(e.rect, item.clip);
                e.control = OwningControl(go) == nullptr;  // a caption goes with its button
            } else {
                e.control = OwningControl(go) == go;
                if (!e.control && Area(Intersection(item.rect, safe)) >= 0.98f * Area(safe)) backdrop = e.order;
            }
            elements.push_back(std::move(e));
        }
        std::erase_if(elements, [&](const Element& e) { return e.order < backdrop; });

        for (const Element& c : elements) {
            if (!c.control) continue;
            if (!Inside(c.rect, safe))
                faults.push_back(c.path + " " + Describe(c.rect) + " leaves the safe area " + Describe(safe));
            for (const Element& o : elements) {
                if (&o == &c || Related(c, o) || c.pointer || o.pointer || !Overlap(c.rect, o.rect)) continue;
                if (o.control) {
                    if (o.order > c.order)
                        faults.push_back(c.path + " " + Describe(c.rect) + " and " + o.path + " " + Describe(o.rect) +
                                         " overlap");
                } else if (o.order > c.order) {
                    faults.push_back(o.path + " " + Describe(o.rect) + " is drawn over " + c.path + " " +
                                     Describe(c.rect));
                } else if (!Inside(c.rect, o.rect)) {
                    faults.push_back(c.path + " " + Describe(c.rect) + " hangs over the edge of " + o.path + " " +
                                     Describe(o.rect));
                }
            }
        }
        return faults;
    }

    // Lays the text out as the renderer does; its element's rect becomes the glyphs'
    // extent. False for a text that is not upright (a curved or turned label).
    bool TextInk(const UiRenderItem& item, Element& e, std::vector<std::string>& faults) {
        const Vector2 edgeX = item.corners[3] - item.corners[0];
        const Vector2 edgeY = item.corners[1] - item.corners[0];
        if (std::fabs(edgeX.y) > 0.01f || std::fabs(edgeY.x) > 0.01f) return false;
        const float w = edgeX.x, h = edgeY.y;
        const bool bold =
            item.fontStyle == engine::ui::FontStyle::Bold || item.fontStyle == engine::ui::FontStyle::BoldAndItalic;
        const engine::sdl::FaceKey face{bold, std::max(1, static_cast<int>(std::lround(item.fontSize))),
                                        item.face == engine::ui::TextFace::Display};
        const int a = static_cast<int>(item.alignment);
        const int column = a % 3, row = a / 3;
        const engine::sdl::TextBox box{w, h, static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
        const engine::sdl::TextBlock block =
            engine::sdl::TextLayout::Lay(*measureFonts, item.text, face, item.lineSpacing, box);
        if (block.size.x > w + 1.5f || block.size.y > h + 1.5f) {
            std::ostringstream s;
            s << e.path << " \"" << item.text << "\" at " << face.pixelSize << " px needs " << std::lround(block.size.x)
              << "x" << std::lround(block.size.y) << ", its box is " << std::lround(w) << "x" << std::lround(h);
            faults.push_back(s.str());
        }
        const float left = item.corners[0].x + (w - block.size.x) * box.alignX;
        const float top = item.corners[1].y - (h - block.size.y) * box.alignY;
        e.rect = {left, top - block.size.y, block.size.x, block.size.y};
        return true;
    }

    // Units and grid cells on the battlefield: inside the view, under no control.
    std::vector<std::string> InspectField() {
        std::vector<std::string> faults;
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return {"no main camera"};
        const Rect screen{0, 0, static_cast<float>(engine::Screen::width()),
                          static_cast<float>(engine::Screen::height())};
        std::vector<Rect> controls;
        for (const UiRenderItem& item : engine::ui::UiRenderList::Build()) {
            auto* go = dynamic_cast<engine::GameObject*>(engine::ObjectTable::Current().Find(item.object));
            if (!go || IsPointer(engine::ui::UiLocator::PathOf(*go))) continue;
            const bool control = item.kind == UiDrawKind::Text ? OwningControl(go) == nullptr : OwningControl(go) == go;
            if (control || item.rect.height < 0.5f * screen.height) controls.push_back(item.rect);
        }
        const auto check = [&](const std::string& what, const engine::Vector3& foot, float height, float radius) {
            // The unit's outline as the camera sees it: its feet and head, a shoulder either side.
            Rect r{1e9f, 1e9f, -1e9f, -1e9f};
            for (const engine::Vector3& p :
                 {foot + engine::Vector3(-radius, 0, 0), foot + engine::Vector3(radius, 0, 0),
                  foot + engine::Vector3(-radius, height, 0), foot + engine::Vector3(radius, height, 0)}) {
                const engine::Vector3 s = camera->WorldToScreenPoint(p);
                r.x = std::min(r.x, s.x), r.y = std::min(r.y, s.y);
                r.width = std::max(r.width, s.x), r.height = std::max(r.height, s.y);
            }
            r.width -= r.x, r.height -= r.y;
            if (!Inside(r, screen, 0)) faults.push_back(what + " " + Describe(r) + " is cut by the screen's edge");
            for (const Rect& c : controls)
                if (Overlap(r, c) && Area(Intersection(r, c)) > 0.25f * Area(r))
                    faults.push_back(what + " " + Describe(r) + " lies under the interface at " + Describe(c));
        };
        for (Puzzle::Unit* unit : engine::FindObjectsOfType<Puzzle::Unit>())
            if (unit->gameObject()->activeInHierarchy())
                check(unit->gameObject()->name(), unit->transform().position(), 1.8f, 0.45f);
        for (engine::HealthBar* bar : engine::FindObjectsOfType<engine::HealthBar>()) {
            if (!bar->isVisible()) continue;
            const engine::Vector3 at = bar->transform().position();
            check("the health bar of " + bar->target()->gameObject()->name(),
                  at - engine::Vector3(0, bar->size.y * 0.5f, 0), bar->size.y, bar->size.x * 0.5f);
        }
        for (Puzzle::PlaceBox* box : engine::FindObjectsOfType<Puzzle::PlaceBox>())
            if (box->gameObject()->activeInHierarchy())
                check("cell " + box->gameObject()->name(), box->transform().position(), 0.1f, 0.5f);
        return faults;
    }

    // Checks the screen standing now at every shape; `field` adds the battlefield.
    void CheckScreen(const std::string& screen, bool field = false) {
        for (const Aspect& a : kAspects) {
            const Rect safe = SetAspect(a);
            Frames(3);
            std::vector<std::string> faults = Inspect(safe);
            if (field)
                for (std::string& f : InspectField()) faults.push_back(std::move(f));
            std::set<std::string> seen;
            for (const std::string& f : faults)
                if (seen.insert(f).second) ADD_FAILURE() << screen << " at " << a.name << ": " << f;
        }
        SetAspect(kAspects[0]);
        Frames(2);
    }

    // Shows a popup through its own entry point, lets it settle, checks it, closes it.
    template <class Popup, class ShowFn>
    void CheckPopup(const std::string& screen, Popup* popup, ShowFn show) {
        ASSERT_TRUE(popup) << screen << " popup is not built";
        show(*popup);
        ASSERT_TRUE(RunUntil([popup] { return popup->IsShowing(); }, 120)) << screen << " never opened";
        Seconds(1.5);
        CheckScreen(screen);
        popup->Hide();
        Seconds(1);
    }

    Controllers::PopupDebug* Debug() { return Popups() ? Popups()->PopupDebug.get() : nullptr; }

    // A level from later in the game: the shell's buttons show from there on.
    void ArrangeLevel(int levelIndex) {
        ASSERT_TRUE(BootToArranging());
        const engine::Ref<Puzzle::GameController> first(Game());
        ASSERT_TRUE(Debug());
        // A player this far has seen the first lessons: the shell's buttons show.
        Data().SaveGameData.tutorialComplete = {0, 1, 2, 3, 4, 5};
        Debug()->JumpToLevel(levelIndex);
        ASSERT_TRUE(WaitForLevelSceneAfter(first));
        Popups()->HideAll();
        Seconds(2);
    }

    std::unique_ptr<engine::sdl::FontLibrary> measureFonts;
};

TEST_F(LayoutTest, ArrangingTheBattleAndItsResults) {
    ArrangeLevel(6);
    ASSERT_NE(Debug()->AddUnit(3, Race::Melee), -1);
    ASSERT_NE(Debug()->AddUnit(3, Race::Ranger), -1);
    Frames(2);
    CheckScreen("arranging", true);

    ASSERT_TRUE(Tap("fightButton"));
    Seconds(2.5);
    CheckScreen("battle", true);

    ASSERT_TRUE(RunUntil([] { return Game() && Game()->isSettled(); }, 60 * 120));
    ASSERT_TRUE(WaitForPopup(Victory(), 600)) << "the strong army wins";
    Seconds(2.5);
    CheckScreen("victory");
}

// Quick hits: each number starts clear of the ones still rising, on every shape, whether
// the hits land on one unit or on a crowd of neighbours.
TEST_F(LayoutTest, TheDamageNumbersOfQuickHitsStandApart) {
    ArrangeLevel(6);
    ASSERT_TRUE(Tap("fightButton"));
    Frames(2);
    Puzzle::GameController* game = Game();
    ASSERT_TRUE(game && !game->_enemyTeam->empty() && !game->_playerTeam->empty());
    Puzzle::Unit* attacker = game->_playerTeam->front().get();
    ASSERT_TRUE(attacker);
    const auto numbers = [] {
        std::vector<engine::Vector3> at;
        for (engine::Transform* child : engine::PoolManager::Instance().root()->children())
            if (child->gameObject()->activeSelf() && child->gameObject()->GetComponent<Puzzle::FloatGem>())
                at.push_back(child->position());
        return at;
    };
    struct Case {
        const char* name;
        size_t targets;  // the first enemies of the formation, hit in turn
        int hits;
    };
    for (const Case& c : {Case{"one unit", 1, 6}, Case{"neighbours", 3, 6}}) {
        SCOPED_TRACE(c.name);
        // The numbers of the case before have faded.
        Seconds(1.5);
        std::vector<Puzzle::Unit*> targets;
        for (const auto& unit : *game->_enemyTeam)
            if (targets.size() < c.targets && unit) targets.push_back(unit.get());
        ASSERT_EQ(targets.size(), c.targets);
        const size_t before = numbers().size();
        for (int i = 0; i < c.hits; ++i)
            game->OnUnitHitHandle(targets[static_cast<size_t>(i) % targets.size()], attacker);
        const std::vector<engine::Vector3> at = numbers();
        ASSERT_EQ(at.size(), before + c.hits) << "every hit raises a number";
        for (const Aspect& a : kAspects) {
            SetAspect(a);
            Frames(1);
            engine::Camera* camera = engine::Camera::main();
            ASSERT_TRUE(camera);
            // A number's text is about 0.35 by 0.25 world units; on screen, none may sit on another.
            std::vector<engine::Vector3> fresh(at.end() - c.hits, at.end());
            for (size_t i = 0; i < fresh.size(); ++i)
                for (size_t j = i + 1; j < fresh.size(); ++j) {
                    const engine::Vector3 p = camera->WorldToScreenPoint(fresh[i]),
                                          q = camera->WorldToScreenPoint(fresh[j]);
                    const engine::Vector3 unit =
                        camera->WorldToScreenPoint(fresh[i] + engine::Vector3(0.35f, 0.25f, 0)) - p;
                    EXPECT_TRUE(std::fabs(p.x - q.x) > std::fabs(unit.x) || std::fabs(p.y - q.y) > std::fabs(unit.y))
                        << "numbers " << i << " and " << j << " start on top of each other at " << a.name;
                }
        }
        SetAspect(kAspects[0]);
    }
}

TEST_F(LayoutTest, ThePopupsOverTheArrangedLevel) {
    ArrangeLevel(6);
    CheckPopup("settings", Popups()->PopupSetting.get(), [](Controllers::PopupSetting& p) { p.Show(); });
    CheckPopup("collection", Popups()->PopupCollection.get(), [](Controllers::PopupCollection& p) { p.Show(); });
    CheckPopup("offline", Popups()->PopupOfflineEarning.get(),
               [](Controllers::PopupOfflineEarning& p) { p.Show(1340); });
    CheckPopup("lucky reward", Popups()->PopupLuckyReward.get(), [](Controllers::PopupLuckyReward& p) { p.Show(341); });
    CheckPopup("free unit", Popups()->PopupFreeUnit.get(), [](Controllers::PopupFreeUnit& p) { p.Show(); });
    CheckPopup("unlock", Popups()->PopupUnlockUnit.get(),
               [](Controllers::PopupUnlockUnit&) { Controllers::PopupUnlockUnit::ShowFor(3, Race::Ranger); });
    CheckPopup("formation introduction", Popups()->PopupFomationShow.get(),
               [](Controllers::PopupFomationShow& p) { p.Show(); });
    CheckPopup("delete introduction", Popups()->PopupDeleteShow.get(),
               [](Controllers::PopupDeleteShow& p) { p.Show(); });
    // The offer a defeat brings up: the game's own list of unit offers.
    const Puzzle::OfferManager* offers = Puzzle::OfferManager::Instance();
    ASSERT_TRUE(offers);
    Puzzle::UnitOffer* offer = nullptr;
    for (int level = 0; level < 20 && !offer; ++level) offer = offers->GetOffer(level, Race::Melee);
    ASSERT_TRUE(offer) << "units are offered";
    CheckPopup("offer", Popups()->PopupOffer.get(), [offer](Controllers::PopupOffer& p) { p.Show(offer); });
    // Last: closing a result popup moves the game on.
    CheckPopup("defeat", Defeat(), [](Controllers::PopupDefeat& p) { p.Show(false); });
}

TEST_F(LayoutTest, ABossLevel) {
    int boss = 1;
    while (boss < 60 && !Controllers::PopupBoss::IsDue(boss)) ++boss;
    ASSERT_LT(boss, 60) << "some level brings a boss";
    ArrangeLevel(boss);
    CheckPopup("boss", Popups()->PopupBoss.get(), [](Controllers::PopupBoss& p) { p.Show(); });

    const engine::Ref<Puzzle::GameController> level(Game());
    Popups()->PopupBoss->Play();
    ASSERT_TRUE(WaitForLevelSceneAfter(level));
    Popups()->HideAll();
    Seconds(2);
    EXPECT_EQ(TextOf("LevelTitle"), "LEVEL BOSS");
    CheckScreen("boss level", true);

    ASSERT_TRUE(Tap("fightButton"));
    Seconds(2.5);
    CheckScreen("boss battle", true);
}

}  // namespace
}  // namespace kestrel::test
