// quorlind-balance: plays the towers' floors headless with the game's own code and reports how they play.
//
// Every floor of the chosen towers is fought a number of seeds by a new player (the starting book, level 1)
// in automatic mode, and the first floors of tower 1 by an idle player in manual mode (who never touches the
// screen: a standing target). For each floor it prints won / lost / undecided, the median game time to a
// decision and, for each side, how many attacks were made and the share that landed; --png draws the table as
// a chart, --check fails (exit 1) when a target is missed:
//  - no floor undecided after 180 s of game time in automatic mode;
//  - an idle player loses each of the first five floors of tower 1 within 120 s;
//  - at least half of the computer fighters' attacks on the idle player land;
//  - automatic mode wins the first floor of tower 1 in at least 8 of 10 seeds, and wins less as floors rise.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleLevelEntry.h"
#include "battle/GameScene.h"
#include "core/GameGlobals.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "fighter/MatchstickPlayer.h"
#include "records/BattleLevelInfo.h"
#include "records/PlayerInfo.h"
#include "records/SkillInfo.h"
#include "support/GameBoot.h"
#include "support/GameHarness.h"

namespace {

constexpr int kFps = 60;
constexpr int kTowerFloors[] = {0, 20, 10, 10, 10, 30};

struct Options {
    int seeds = 10;
    std::vector<int> towers = {1, 2, 3, 4, 5};
    int maxFloors = 0;      // 0: every floor
    int idleFloors = 5;     // first floors of tower 1 fought by an idle player
    bool autoFights = true; // --no-auto: only the idle player's fights
    double autoSeconds = 180.0;
    double idleSeconds = 120.0;
    std::string png;
    bool check = false;
};

struct Side {
    int attacks = 0;
    int landed = 0;
};

struct Fight {
    int result = 0; // 0 undecided, 1 won, 2 lost
    double seconds = 0.0;
    Side player, computer;
};

struct Row {
    int tower = 0, floor = 0;
    bool idle = false;
    std::vector<Fight> fights;
    int count(int result) const {
        return static_cast<int>(
            std::count_if(fights.begin(), fights.end(), [&](const Fight& f) { return f.result == result; }));
    }
    double medianSeconds() const {
        std::vector<double> t;
        for (const Fight& f : fights)
            if (f.result != 0) t.push_back(f.seconds);
        if (t.empty()) return 0.0;
        std::sort(t.begin(), t.end());
        return t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2.0;
    }
    Side total(bool player) const {
        Side s;
        for (const Fight& f : fights) {
            const Side& one = player ? f.player : f.computer;
            s.attacks += one.attacks;
            s.landed += one.landed;
        }
        return s;
    }
};

double share(const Side& s) {
    return s.attacks ? static_cast<double>(s.landed) / s.attacks : 0.0;
}

// One attack of a fighter from its first strike window to the next: whether one of its blows struck.
struct Watch {
    int lastIndex = -1;
    std::string skill;
    bool landed = false;
    bool open = false;
};

Fight fight(int tower, int floor, unsigned seed, int mode, double seconds) {
    support::GameHarness game;
    engine::FileUtils::getInstance()->setSearchPaths({"res", "res/towerGameScene"});
    PlayerInfo* profile = support::bootProfile();
    game.runScene();
    GM::AtkMode = mode;
    engine::Random::seed(seed);
    profile->curScene = (tower - 1) * 5;
    profile->curTower = tower;
    profile->isEnteringBattle = true;
    profile->contineSelectBattleFloor(floor);
    Fight out;
    BattleLevelInfo* level = profile->curBattleLevelInfo;
    if (!level) return out;
    // A duel floor fields the player's fighters from the two books the duel card chooses.
    readyDuelEntry(*profile, *level);
    if (engine::Scene* scene = profile->getSceneWithBattleLevelInfo(level))
        engine::Director::getInstance()->replaceScene(scene);
    std::map<std::string, Watch> watches;
    auto close = [&](Watch& w, bool player) {
        if (!w.open) return;
        Side& side = player ? out.player : out.computer;
        ++side.attacks;
        side.landed += w.landed ? 1 : 0;
        w.open = false;
    };
    const int frames = static_cast<int>(seconds * kFps);
    int frame = 0;
    for (; frame < frames && level->battleResult == 0; ++frame) {
        game.step();
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        GameScene* battle = running && !running->getChildren().empty()
                                ? dynamic_cast<GameScene*>(running->getChildren().at(0))
                                : nullptr;
        if (!battle) continue;
        const auto& fighters = battle->getPlayersArray();
        for (MatchstickPlayer* f : fighters) {
            if (!f) continue;
            Watch& w = watches[f->uniqueId];
            const bool player = f->teamId == 1;
            SkillInfo* skill = f->curSkillInfo;
            const bool attacking = skill && skill->type == 1 && f->curAttackIndex >= 0;
            // A new attack: a strike window opens on another skill, or the same skill starts over.
            if (attacking && (f->curAttackIndex < w.lastIndex || skill->name != w.skill || !w.open)) {
                if (!(w.open && skill->name == w.skill && f->curAttackIndex >= w.lastIndex)) {
                    close(w, player);
                    w.open = true;
                    w.landed = false;
                    w.skill = skill->name;
                }
            }
            if (!attacking && w.open && (!skill || skill->type != 1)) close(w, player);
            w.lastIndex = attacking ? f->curAttackIndex : -1;
            if (w.open && !w.landed)
                for (MatchstickPlayer* o : fighters)
                    if (o && o != f && o->teamId != f->teamId && f->hasHittedRole(o)) {
                        w.landed = true;
                        break;
                    }
        }
    }
    out.result = level->battleResult;
    out.seconds = static_cast<double>(frame) / kFps;
    // Attacks still open at the end are counted as they stand.
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene(); running) {
        GameScene* battle = !running->getChildren().empty()
                                ? dynamic_cast<GameScene*>(running->getChildren().at(0))
                                : nullptr;
        if (battle)
            for (MatchstickPlayer* f : battle->getPlayersArray())
                if (f) close(watches[f->uniqueId], f->teamId == 1);
    }
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    game.step(2);
    return out;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--check") {
            o.check = true;
        } else if (a == "--no-auto") {
            o.autoFights = false;
        } else if (a == "--seeds" && (v = next())) {
            o.seeds = std::max(1, std::atoi(v));
        } else if (a == "--floors" && (v = next())) {
            o.maxFloors = std::max(0, std::atoi(v));
        } else if (a == "--idle-floors" && (v = next())) {
            o.idleFloors = std::max(0, std::atoi(v));
        } else if (a == "--png" && (v = next())) {
            o.png = v;
        } else if (a == "--towers" && (v = next())) {
            o.towers.clear();
            for (const char* p = v; *p;) {
                const int t = std::atoi(p);
                if (t >= 1 && t <= 5) o.towers.push_back(t);
                const char* comma = std::strchr(p, ',');
                if (!comma) break;
                p = comma + 1;
            }
        } else {
            std::fprintf(
                stderr,
                "usage: quorlind-balance [--seeds N] [--towers 1,2,...] [--floors N] [--idle-floors N] "
                "[--png FILE] [--check] [--no-auto]\n");
            return false;
        }
    }
    return true;
}

void printTable(const std::vector<Row>& rows, const Options& o) {
    std::printf(
        "Seeds: %d. Automatic mode: the starting book at level 1, %.0f s at most; idle: manual mode, no "
        "touches, %.0f s at most.\n\n",
        o.seeds, o.autoSeconds, o.idleSeconds);
    std::printf("| tower | floor | player | won | lost | undecided | median s | player attacks (landed) | "
                "computer attacks (landed) |\n|---|---|---|---|---|---|---|---|---|\n");
    for (const Row& r : rows) {
        const Side p = r.total(true), c = r.total(false);
        std::printf("| %d | %d | %s | %d | %d | %d | %.1f | %d (%.0f %%) | %d (%.0f %%) |\n", r.tower,
                    r.floor, r.idle ? "idle" : "auto", r.count(1), r.count(2), r.count(0), r.medianSeconds(),
                    p.attacks, 100.0 * share(p), c.attacks, 100.0 * share(c));
    }
    std::fflush(stdout);
}

// The chart: one column per floor, its bar split into won (green), lost (red) and undecided (grey) shares,
// the computer fighters' landed share as a dark dot; idle rows after the automatic ones.
bool drawChart(const std::vector<Row>& rows, const std::string& path) {
    const int n = static_cast<int>(rows.size());
    const double col = 26.0, left = 60.0, top = 50.0, h = 300.0;
    const int width = static_cast<int>(left + col * n + 30), height = static_cast<int>(top + h + 90);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 14);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, left, 24);
    cairo_show_text(cr, "Floors: won (green) / lost (red) / undecided (grey); dot: computer blows landed");
    cairo_set_font_size(cr, 10);
    for (int k = 0; k <= 4; ++k) {
        const double y = top + h - h * k / 4.0;
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_move_to(cr, left, y);
        cairo_line_to(cr, left + col * n, y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        char label[16];
        std::snprintf(label, sizeof label, "%d %%", 25 * k);
        cairo_move_to(cr, 16, y + 4);
        cairo_show_text(cr, label);
    }
    for (int i = 0; i < n; ++i) {
        const Row& r = rows[static_cast<std::size_t>(i)];
        const double total = std::max<std::size_t>(1, r.fights.size());
        const double x = left + col * i + 3;
        double y = top + h;
        const double parts[3][4] = {{static_cast<double>(r.count(1)), 0.25, 0.65, 0.3},
                                    {static_cast<double>(r.count(2)), 0.8, 0.25, 0.2},
                                    {static_cast<double>(r.count(0)), 0.6, 0.6, 0.6}};
        for (const auto& part : parts) {
            const double bar = h * part[0] / total;
            cairo_set_source_rgb(cr, part[1], part[2], part[3]);
            cairo_rectangle(cr, x, y - bar, col - 6, bar);
            cairo_fill(cr);
            y -= bar;
        }
        const double landed = share(r.total(false));
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.3);
        cairo_arc(cr, x + (col - 6) / 2, top + h - h * landed, 3.5, 0, 6.2832);
        cairo_fill(cr);
        char label[16];
        std::snprintf(label, sizeof label, "%d-%d", r.tower, r.floor);
        cairo_save(cr);
        cairo_move_to(cr, x + 12, top + h + 8);
        cairo_rotate(cr, 1.2);
        cairo_set_source_rgb(cr, r.idle ? 0.6 : 0.1, 0.1, 0.1);
        cairo_show_text(cr, r.idle ? (std::string(label) + " idle").c_str() : label);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

int checkTargets(const std::vector<Row>& rows) {
    int missed = 0;
    auto miss = [&](const std::string& what) {
        std::printf("target missed: %s\n", what.c_str());
        ++missed;
    };
    std::map<int, double> winsByTower1;
    Side idleComputer;
    for (const Row& r : rows) {
        char where[48];
        std::snprintf(where, sizeof where, "tower %d floor %d", r.tower, r.floor);
        if (!r.idle) {
            if (r.count(0) > 0) miss(std::string(where) + " undecided after 180 s");
            if (r.tower == 1) winsByTower1[r.floor] = static_cast<double>(r.count(1)) / r.fights.size();
        } else {
            if (r.count(2) != static_cast<int>(r.fights.size()))
                miss(std::string(where) + ": an idle player is not beaten within 120 s every time");
            const Side c = r.total(false);
            idleComputer.attacks += c.attacks;
            idleComputer.landed += c.landed;
        }
    }
    if (idleComputer.attacks && share(idleComputer) < 0.5)
        miss("under half the computer blows land on a standing player");
    if (winsByTower1.count(1) && winsByTower1[1] < 0.8)
        miss("tower 1 floor 1 won in fewer than 8 of 10 seeds");
    if (winsByTower1.size() >= 2 && winsByTower1.rbegin()->second >= winsByTower1.begin()->second &&
        winsByTower1.begin()->second < 1.0)
        miss("tower 1's win share does not fall from its first floor to its last");
    std::printf(missed ? "%d target(s) missed\n" : "every target met\n", missed);
    return missed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    std::vector<Row> rows;
    for (int tower : o.towers) {
        const int floors = !o.autoFights ? 0
                           : o.maxFloors ? std::min(o.maxFloors, kTowerFloors[tower])
                                         : kTowerFloors[tower];
        for (int floor = 1; floor <= floors; ++floor) {
            Row row{tower, floor, false, {}};
            for (int s = 0; s < o.seeds; ++s)
                row.fights.push_back(fight(tower, floor, static_cast<unsigned>(1000 * tower + 37 * floor + s),
                                           0, o.autoSeconds));
            rows.push_back(std::move(row));
            std::fprintf(stderr, "tower %d floor %d: %d won of %d\n", tower, floor, rows.back().count(1),
                         o.seeds);
        }
    }
    if (std::find(o.towers.begin(), o.towers.end(), 1) != o.towers.end())
        for (int floor = 1; floor <= o.idleFloors; ++floor) {
            Row row{1, floor, true, {}};
            for (int s = 0; s < o.seeds; ++s)
                row.fights.push_back(
                    fight(1, floor, static_cast<unsigned>(500 + 37 * floor + s), 2, o.idleSeconds));
            rows.push_back(std::move(row));
            std::fprintf(stderr, "tower 1 floor %d idle: %d lost of %d\n", floor, rows.back().count(2),
                         o.seeds);
        }
    printTable(rows, o);
    if (!o.png.empty() && !drawChart(rows, o.png)) {
        std::fprintf(stderr, "could not write %s\n", o.png.c_str());
        return 1;
    }
    return o.check ? checkTargets(rows) : 0;
}
